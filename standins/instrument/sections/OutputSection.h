#pragma once

#include "Section.h"

#include <cmath>

/** The last stage before the scope and the host: a peak limiter that rides the level down when the voices and the
    effects together would pass full scale, and a soft ceiling for the first moment of a peak that the limiter is still
    catching. Playing at ordinary levels passes through untouched. It has no controls.
*/
class OutputSection final : public Section
{
public:
    /** Where the limiter holds peaks, and the level that the ceiling bends towards but never reaches (about -0.6 dB).
     */
    static constexpr float threshold = 0.85f;
    static constexpr float ceiling = 0.93f;

    explicit OutputSection (Context&) {}

    bool WantsAudio() const override { return true; }

    void Prepare (double sampleRate) override
    {
        constexpr double attackSeconds = 0.001, releaseSeconds = 0.25;
        attack = (float) (1.0 - std::exp (-1.0 / (attackSeconds * sampleRate)));
        release = (float) (1.0 - std::exp (-1.0 / (releaseSeconds * sampleRate)));
        envelope = 0.0f;
    }

    bool IsAtRest() const override { return envelope == 0.0f; }

    void Process (ModuleFrame& frame) override
    {
        const auto input = frame.output[0];

        // A sample that is not a number would hold the envelope there for good.
        const auto level = std::isfinite (input) ? std::abs (input) : 0.0f;
        envelope += (level > envelope ? attack : release) * (level - envelope);

        // Silence would leave it falling through ever smaller numbers, which cost more than the sound did.
        if (envelope < quietest)
            envelope = 0.0f;

        // Playing at ordinary levels, which is nearly always, asks no more than this.
        if (envelope <= threshold && std::abs (input) <= threshold)
        {
            frame.output[0] = frame.output[1] = input;
            return;
        }

        const auto limited = envelope > threshold ? input * threshold / envelope : input;
        frame.output[0] = frame.output[1] = std::isfinite (limited) ? SoftCeiling (limited) : 0.0f;
    }

    /** Unchanged up to the threshold, then bent smoothly towards the ceiling. */
    static float SoftCeiling (float sample)
    {
        const auto size = std::abs (sample);

        if (size <= threshold)
            return sample;

        constexpr float room = ceiling - threshold;
        return std::copysign (threshold + room * std::tanh ((size - threshold) / room), sample);
    }

private:
    static constexpr float quietest = 1.0e-9f;

    float attack = 1.0f, release = 1.0f;
    float envelope = 0.0f;
};
