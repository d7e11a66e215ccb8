#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The low-pass that one oversampled channel goes through before samples are dropped: eighth-order Butterworth. */
class OutputFilter
{
public:
    void Prepare (double deviceRate, int oversampling);

    float Process (float sample) noexcept
    {
        // One sample that is not a number would stay in the filter for good.
        if (! std::isfinite (sample))
            sample = 0.0f;

        for (auto& stage : stages)
            sample = stage.processSingleSampleRaw (sample);

        return sample;
    }

private:
    std::array<juce::SingleThreadedIIRFilter, 4> stages;
};
