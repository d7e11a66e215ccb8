#include "app/OutputFilter.h"

void OutputFilter::Prepare (double deviceRate, int oversampling)
{
    const auto cutoff = 0.42 * deviceRate;

    for (size_t i = 0; i < stages.size(); ++i)
    {
        const auto poleAngle =
            juce::MathConstants<double>::pi * (2.0 * (double) i + 1.0) / (4.0 * (double) stages.size());
        stages[i].setCoefficients (
            juce::IIRCoefficients::makeLowPass (deviceRate * oversampling, cutoff, 0.5 / std::cos (poleAngle)));
        stages[i].reset();
    }
}
