/*
 * Turns mouse events into hover reports, drags and range changes. Moving without a button sets the
 * location, and that location decides what a later drag moves. While dragging, only dragValue
 * changes and the module is told the proposed range; the release hands the result to
 * SetCurrentRange. A Ctrl-click without a drag moves the nearer handle instead.
 */
#include "controls/values/PSRangeControl.h"

#include <ModuleNotifications.h>

using enum TRangeMouseSpot;

namespace
{
bool CanBeDragged (TRangeMouseSpot spot)
{
    return spot != track && spot != none;
}
}

TRangeMouseSpot PSRangeControl::GetMouseSpotForPosition (const juce::MouseEvent& event) const
{
    const auto point = event.getPosition();
    const auto left = GetHandleRectangle (leftHandle);
    const auto right = GetHandleRectangle (rightHandle);

    // The handles are tested before the bar, whose area reaches from the outer edge of one to the
    // outer edge of the other. Where they overlap, the left one wins.
    if (hasLeftHandle && left.contains (point))
        return leftHandle;

    if (hasRightHandle && right.contains (point))
        return rightHandle;

    if (GetTrackRectangle().withX (left.getX()).withWidth (right.getRight() - left.getX()).contains (point))
        return rangeBar;

    return GetTrackRectangle().contains (point) ? track : none;
}

int PSRangeControl::GetDraggingLogicalValue (const juce::MouseEvent& event) const
{
    // The distance counts from the press and is added to the current range, which a drag leaves
    // alone, so rounding does not build up from event to event.
    const auto movedFrom = [&] (int value)
    { return LimitValue (OffsetToValue (ValueToX (value) - trackPadding + event.getDistanceFromDragStartX())); };

    switch (location)
    {
        case leftHandle: return std::min (movedFrom (current.start), current.end);
        case rightHandle: return std::max (movedFrom (current.end), current.start);
        // Stops the start early enough for the whole width to fit: 20 to 50 within 0 to 127 can
        // start at 97 at most.
        case rangeBar: return std::min (movedFrom (current.start), (int) (limits.end - current.GetWidth()));
        case track:
        case none: break;
    }

    return -1;
}

void PSRangeControl::SetLocation (TRangeMouseSpot spot)
{
    if (std::exchange (location, spot) != spot)
        repaint();

    // Sent on each call, even when the spot is the same; only the repaint depends on a change.
    ReportHover (spot);
}

void PSRangeControl::ReportHover (TRangeMouseSpot spot) const
{
    if (CanBeDragged (spot))
        SendModuleMessage (ModuleNotifications::rangeHovered, 1, (int) spot, 0, 1.0);
    else
        SendModuleMessage (ModuleNotifications::rangeHovered);
}

void PSRangeControl::mouseEnter (const juce::MouseEvent& event)
{
    if (const auto spot = GetMouseSpotForPosition (event); CanBeDragged (spot))
        ReportHover (spot);

    ForwardMouseMove (event);
}

void PSRangeControl::mouseMove (const juce::MouseEvent& event)
{
    // With a button down the location stays frozen, so a drag keeps its handle when the pointer
    // leaves it.
    if (! event.mods.isAnyMouseButtonDown())
        SetLocation (GetMouseSpotForPosition (event));

    ForwardMouseMove (event);
}

void PSRangeControl::mouseExit (const juce::MouseEvent& event)
{
    SetLocation (none);
    ForwardMouseExit (event);
}

void PSRangeControl::mouseDown (const juce::MouseEvent& event)
{
    const auto spot = GetMouseSpotForPosition (event);

    if (spot == leftHandle)
        SendModuleMessage (ModuleNotifications::rangeLeftHandlePressed);
    else if (spot == rightHandle)
        SendModuleMessage (ModuleNotifications::rangeRightHandlePressed);

    ForwardMouseDown (event);
}

void PSRangeControl::mouseDrag (const juce::MouseEvent& event)
{
    // A drag that began on the track or beside it counts too, but GetShownRange then answers the
    // current range, so the release changes nothing.
    dragging = location != rangeBar || allowDragByClickingOnRangeBar;

    if (! dragging)
        return;

    Show (dragValue, GetDraggingLogicalValue (event));

    if (CanBeDragged (location))
    {
        // GetShownRange reads dragValue, which therefore has to be set before this.
        std::int32_t proposed[] { GetShownRange().start, GetShownRange().end };
        SendModuleMessage (ModuleNotifications::rangeDragged, 0, 0, 0, 0.0, proposed);
    }

    ForwardMouseMove (event);
}

void PSRangeControl::MoveNearerHandleTo (int x)
{
    const auto left = GetHandleRectangle (leftHandle);
    const auto right = GetHandleRectangle (rightHandle);
    const auto valueFor = [&] (juce::Rectangle<int> handleArea)
    { return LimitValue (OffsetToValue (x - handleArea.getWidth() / 2 - trackPadding)); };

    // At equal distance the right handle moves.
    if (std::abs (left.getCentreX() - x) < std::abs (right.getCentreX() - x))
        SetCurrentRange (valueFor (left), current.end);
    else
        SetCurrentRange (current.start, valueFor (right));
}

void PSRangeControl::mouseUp (const juce::MouseEvent& event)
{
    if (dragging)
    {
        dragValue = GetDraggingLogicalValue (event);
        // Read while dragging is still set; afterwards GetShownRange would answer the unchanged
        // current range.
        const auto range = GetShownRange();
        Show (dragging, false);
        SetCurrentRange (range.start, range.end);
    }
    else if (event.mods.isCtrlDown())
    {
        MoveNearerHandleTo (event.x);
    }

    ForwardMouseUp (event);
}
