#pragma once

#include <array>
#include <cmath>

/** The low-pass that one oversampled channel goes through before samples are dropped: eighth-order Butterworth. */
class OutputFilter
{
public:
    void Prepare (int oversampling);

    float Process (float input) noexcept
    {
        // One sample that is not a number would stay in the filter for good.
        double sample = std::isfinite (input) ? input : 0.0;

        for (auto& stage : stages)
        {
            const auto scaled = stage.gain * sample;
            sample = scaled + stage.state1;
            stage.state1 = 2.0 * scaled - stage.feedback1 * sample + stage.state2;
            stage.state2 = scaled - stage.feedback2 * sample;
        }

        return (float) sample;
    }

private:
    /** In double precision: the framework's filter is noisy with a cutoff this far below its rate. */
    struct Stage
    {
        double gain = 0.0, feedback1 = 0.0, feedback2 = 0.0;
        double state1 = 0.0, state2 = 0.0;
    };

    std::array<Stage, 4> stages;
};
