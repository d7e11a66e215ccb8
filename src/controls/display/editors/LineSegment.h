#pragma once

#include "controls/display/editors/SegmentBase.h"

/** A straight stretch of an envelope, whose time and level decide where it ends. */
class LineSegment final : public SegmentBase
{
public:
    /** The time or the level. */
    struct Axis
    {
        double min = 0.0;
        double max = 1.0;
        double value = 0.0;
        double skew = 1.0;         ///< A fraction f of the range is drawn at f to the power of 1 / skew.
        juce::Range<float> limits; ///< The pixels between which the end may be dragged; the layout writes them.

        bool IsEmpty() const { return ! (max > min); }
        bool IsSkewed() const { return skew > 0.0 && skew != 1.0; }
        double GetFraction() const { return (value - min) / (max - min); }
        double GetSkewedFraction() const { return std::pow (std::clamp (GetFraction(), 0.0, 1.0), 1.0 / skew); }

        double GetValueDrawnAt (double fraction) const
        {
            return min + (max - min) * (IsSkewed() ? std::pow (std::clamp (fraction, 0.0, 1.0), skew) : fraction);
        }

        /** Ranges are kept as they are given, so their ends may be in the wrong order. */
        void SetClamped (double newValue) { value = newValue < min ? min : std::min (max, newValue); }
    };

    void paint (juce::Graphics& g, TSegmentColorStates state) override
    {
        g.setColour (colours[state]);
        g.drawLine ({ start, end }, thicknesses[state]);
    }

    juce::Uuid identifier;
    Axis time, level;
    bool flat = false;  ///< Ends at the level at which it starts.
    int widthShare = 0; ///< The most that it spans, in percent of the envelope's inner width.

    juce::Point<float> start, end; ///< Pixels; the layout writes them.
    std::array<juce::Colour, numSegmentColorStates> colours;
    std::array<float, numSegmentColorStates> thicknesses {};
};
