/*
 * Turns an oversampling factor into the coefficients of four second-order low-pass stages, which
 * Process then applies one after another.
 */
#include "app/OutputFilter.h"

#include <numbers>

void OutputFilter::Prepare (int oversampling)
{
    constexpr double cutoff = 0.42; // Of the device's rate.
    // At a factor of 4 this is tan (0.105 pi), about 0.342.
    const auto warped = std::tan (std::numbers::pi * cutoff / oversampling);
    const auto squared = warped * warped;

    for (size_t i = 0; i < stages.size(); ++i)
    {
        const auto poleAngle = std::numbers::pi * (2.0 * (double) i + 1.0) / (4.0 * (double) stages.size());
        const auto damping = 2.0 * std::cos (poleAngle) * warped;
        const auto scale = 1.0 / (1.0 + damping + squared);

        // The assignment also sets state1 and state2 back to zero, so the filter starts from
        // silence.
        stages[i] = { .gain = squared * scale,
                      .feedback1 = 2.0 * (squared - 1.0) * scale,
                      .feedback2 = (1.0 - damping + squared) * scale };
    }
}
