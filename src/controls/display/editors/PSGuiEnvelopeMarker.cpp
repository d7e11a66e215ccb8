/*
 * Moves the marker along a segment. SetAnimationPosition passes its arguments to the message
 * thread, where PlaceMarker finds the centre on the line from GetMarkerPathStart to the segment's
 * end. Segment and progress are remembered, so that UpdateSegments can put the marker back on the
 * line after a layout.
 */
#include "controls/display/editors/PSGuiEnvelope.h"

namespace
{
constexpr double verticalSlope = 1000.0;
constexpr double nearlyVerticalSlope = 10.0;
constexpr double nearlyLevelSlope = 0.1;

double SlopeOf (const LineSegment& segment)
{
    // Positive when the line rises to the right, as y counts downwards: a run of 50 and -100 gives
    // 2. A vertical line counts as very steep instead of dividing by 0.
    const auto run = segment.end - segment.start;
    return run.x != 0.0f ? (double) -run.y / run.x : verticalSlope;
}

/** On a slanting line, a step across its main direction alone would make the marker wobble. */
bool IsWorthAMove (juce::Point<int> step, double steepness)
{
    // At a steepness of 2 the marker waits until y changes, at 0.5 until x does. Nearly vertical
    // or level lines take every step.
    return steepness >= nearlyVerticalSlope || steepness <= nearlyLevelSlope
           || (steepness >= 1.0 ? step.y != 0 : step.x != 0);
}
}

void PSGuiEnvelope::SetAnimationPosition (bool show, int segmentIndex, double progress, bool force)
{
    RunOnMessageThread (TSType::appearance, [=] (PSComponent& control)
                        { static_cast<PSGuiEnvelope&> (control).PlaceMarker (show, segmentIndex, progress, force); });
}

juce::Point<double> PSGuiEnvelope::GetMarkerPathStart (int segmentIndex) const
{
    const auto& segment = *GetSegment (segmentIndex);

    if (segmentIndex > 0)
        return segment.start.toDouble();

    // The first segment starts on the bottom edge, where half of the marker would be cut off.
    const double y = segment.start.y - (float) insets.getBottom();
    // Follows the line up to the raised y. From (5, 110) to (55, 10) with a bottom inset of 5, y
    // is 105 and the slope 2, so x is 55 + (10 - 105) / 2 = 7.5. A level line has a slope of 0, by
    // which nothing can be divided.
    const bool isLevel = segment.start.y == segment.end.y;
    return { isLevel ? segment.start.x : segment.end.x + (segment.end.y - y) / SlopeOf (segment), y };
}

void PSGuiEnvelope::PlaceMarker (bool show, int segmentIndex, double progress, bool force)
{
    const auto* segment = GetSegment (segmentIndex);
    marker.setVisible (show && segment != nullptr);

    if (! marker.isVisible())
        return;

    // Written so that a NaN becomes 0.
    markerProgress = progress > 0.0 ? std::min (progress, 1.0) : 0.0;
    const bool isNewSegment = std::exchange (markerSegment, segmentIndex) != segmentIndex;
    const auto start = GetMarkerPathStart (segmentIndex);
    const auto centre = start + (segment->end.toDouble() - start) * markerProgress;
    const juce::Point half (marker.getWidth() / 2, marker.getHeight() / 2);

    // Both ends are always taken exactly, even if the last step would not be worth a move.
    if (markerProgress == 0.0 || markerProgress == 1.0)
    {
        marker.setTopLeftPosition ((centre - half.toDouble()).roundToInt());
    }
    else
    {
        const auto target = juce::Point (std::floor (centre.x + 0.5), std::floor (centre.y + 0.5)).toInt() - half;

        if (force || isNewSegment || IsWorthAMove (target - marker.getPosition(), std::abs (SlopeOf (*segment))))
            marker.setTopLeftPosition (target);
    }

    // Above the nodes, but without taking the keyboard focus.
    marker.toFront (false);
}
