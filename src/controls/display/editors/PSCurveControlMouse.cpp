/*
 * Handles the mouse for the curve control: hit testing, cursors, dragging and double clicks. A
 * press fixes which part is grabbed and remembers its values, each drag recomputes the part from
 * those values and the whole distance moved, and the release compares with them to see whether an
 * edit took place. Listeners hear of changes during the drag, but the preset is marked as changed
 * only once an edit is finished. The handlers also pass their events on and tell the host when a
 * gesture starts and ends.
 */
#include "controls/display/editors/PSCurveControl.h"

#include "gui/GuiManager.h"
#include "settings/PSPrefs.h"

using Hit = TCurveHitType;

namespace
{
// Drag speed depends on neither the control's size nor its range: 50 pixels change a value by
// 0.25.
constexpr float pixelsPerUnit = 200.0f;
constexpr float flatteningTolerance = 2.0f;
}

// A first control point that is bent by the line has no handle, because the line itself is
// grabbed; the second exists only for a cubic curve.
bool PSCurveControl::HasHandle (Hit part) const
{
    return (part == Hit::controlPoint1 && ! IsBentByItsLine()) || (part == Hit::controlPoint2 && IsCubic())
           || (part == Hit::startPoint && startPointEditable) || (part == Hit::endPoint && endPointEditable);
}

bool PSCurveControl::ShowsHandles() const
{
    return editable && HasHandles() && (mouseState == TCurveMouseState::over || mouseState == TCurveMouseState::down);
}

// Scales by the size less the handle, so that fractions from 0 to 1 keep the whole box inside. At
// a width of 108 and a handle size of 8, the fraction 0.5 puts the left edge at 50 and the centre
// at 54.
juce::Rectangle<int> PSCurveControl::GetHandleBox (Hit part) const
{
    Point fractions;

    if (part == Hit::startPoint)
        fractions = horizontal ? Point (0.0f, startValue) : Point (startValue, 1.0f);
    else if (part == Hit::endPoint)
        fractions = horizontal ? Point (1.0f, endValue) : Point (endValue, 0.0f);
    else
        fractions = Orient (part == Hit::controlPoint1 ? controlPoint1 : controlPoint2);

    // Stored values are not clamped, and a preset can hold anything.
    const auto truncate = [] (float pixels) { return (int) std::fmin (std::fmax (pixels, -1.0e6f), 1.0e6f); };

    // The limits matter for the cast, as converting a float beyond the range of int is undefined.
    // A NaN comes out of fmax as the lower limit.
    return { truncate (fractions.x * (float) (getWidth() - handleSize)),
             truncate ((1.0f - fractions.y) * (float) (getHeight() - handleSize)), handleSize, handleSize };
}

// Tests a short diagonal centred on the position, as wide and high as the curve is thick, so the
// pointer needn't be exactly on the line.
bool PSCurveControl::HitsCurveLine (Point position) const
{
    const Point reach (curveThickness / 2.0f, curveThickness / 2.0f);
    return MakeCurvePath().intersectsLine ({ position - reach, position + reach }, flatteningTolerance);
}

// Where handles overlap, the one listed first wins, and handles win over the line. The line itself
// can be hit only when it bends the curve.
Hit PSCurveControl::GetHitType (Point position) const
{
    for (const auto part : { Hit::controlPoint1, Hit::controlPoint2, Hit::startPoint, Hit::endPoint })
        if (HasHandle (part) && GetHandleBox (part).contains (position.toInt()))
            return part;

    return IsBentByItsLine() && HitsCurveLine (position) ? Hit::curveLine : Hit::nothing;
}

juce::MouseCursor::StandardCursorType PSCurveControl::GetCursorFor (Hit part) const
{
    if (part == Hit::nothing)
        return juce::MouseCursor::NormalCursor;

    if (part != Hit::curveLine || editType == TCurveEditType::free)
        return juce::MouseCursor::DraggingHandCursor;

    // In a horizontal curve y values run up and down; a vertical one is turned, so the same edit
    // type needs the other cursor.
    return (editType == TCurveEditType::bendByY) == horizontal ? juce::MouseCursor::UpDownResizeCursor
                                                               : juce::MouseCursor::LeftRightResizeCursor;
}

void PSCurveControl::mouseEnter (const juce::MouseEvent& event)
{
    // Has to be set before ShowsHandles is asked, since handles show only in the over and down
    // states.
    mouseState = TCurveMouseState::over;
    hoveredPart = ShowsHandles() ? GetHitType (event.position) : Hit::curveLine;
    repaint();
    setMouseCursor (GetCursorFor (Hit::curveLine));
}

void PSCurveControl::mouseExit (const juce::MouseEvent& event)
{
    mouseState = TCurveMouseState::normal;
    repaint();
    ForwardMouseExit (event);
}

void PSCurveControl::mouseMove (const juce::MouseEvent& event)
{
    if (ShowsHandles())
    {
        const auto part = editType == TCurveEditType::free ? GetHitType (event.position) : Hit::curveLine;
        setMouseCursor (GetCursorFor (part));

        // Repaints only when the pointer reaches another part, not on every move.
        if (std::exchange (hoveredPart, part) != part)
            repaint();
    }
    else if (editable && IsBentByItsLine())
    {
        setMouseCursor (GetCursorFor (Hit::curveLine));
    }

    ForwardMouseMove (event);
}

// A start or end value travels in x with y at 0, so that it can be remembered and compared like a
// control point.
PSCurveControl::Point PSCurveControl::GetGrabbedValues() const
{
    if (pressedPart == Hit::startPoint || pressedPart == Hit::endPoint)
        return { pressedPart == Hit::startPoint ? startValue : endValue, 0.0f };

    return pressedPart == Hit::controlPoint2 ? controlPoint2 : controlPoint1;
}

// For the line only the edited coordinate counts. The drag rewrites the other as its mirror, which
// could differ from the stored one without any change to the curve.
bool PSCurveControl::DiffersInGrabbedPart (Point a, Point b) const
{
    if (pressedPart == Hit::curveLine)
        return editType == TCurveEditType::bendByY ? a.y != b.y : a.x != b.x;

    return pressedPart != Hit::nothing && a != b;
}

void PSCurveControl::mouseDown (const juce::MouseEvent& event)
{
    NotifyHostOfParameterStartMouseChange();

    if (editable)
        pressedPart = HasHandles() ? GetHitType (event.position) : Hit::curveLine;
    else
        pressedPart = Hit::nothing;

    // Must follow the choice of pressedPart, which decides what is read here.
    dragStart = GetGrabbedValues();
    mouseState = TCurveMouseState::down;
    repaint();
    setMouseCursor (GetCursorFor (Hit::curveLine));
    ForwardMouseDown (event);
}

// Works from the values at the press, so steps don't add up and an overshoot is undone on the way
// back: a start value of 0.9 moved by 0.3 stops at 1 in a range of 0 to 1, and gives 0.95 once the
// offset is 0.05. Start and end values take offset.y because dragStart keeps them in x while they
// move along the value axis.
void PSCurveControl::MoveGrabbedPart (Point offset)
{
    const Point moved (Clamp (dragStart.x + offset.x), Clamp (dragStart.y + offset.y));

    if (pressedPart == Hit::controlPoint1)
        controlPoint1 = moved;
    else if (pressedPart == Hit::controlPoint2)
        controlPoint2 = moved;
    else if (pressedPart == Hit::startPoint)
        startValue = Clamp (dragStart.x + offset.y);
    else if (pressedPart == Hit::endPoint)
        endValue = Clamp (dragStart.x + offset.y);
    else if (pressedPart == Hit::curveLine && editType == TCurveEditType::bendByY)
        controlPoint1 = moved.withX (Mirror (moved.y));
    else if (pressedPart == Hit::curveLine && editType == TCurveEditType::bendByX)
        controlPoint1 = moved.withY (Mirror (moved.x));
}

void PSCurveControl::mouseDrag (const juce::MouseEvent& event)
{
    const auto distance = event.getOffsetFromDragStart().toFloat() / pixelsPerUnit;
    const auto before = GetGrabbedValues();
    // The offset is in curve axes. Horizontally, 100 pixels upward add 0.5 to y; in a vertical
    // curve, moving right raises y and moving down raises x.
    MoveGrabbedPart (horizontal ? Point (distance.x, -distance.y) : Point (distance.y, distance.x));

    if (pressedPart != Hit::nothing)
        setMouseCursor (GetCursorFor (pressedPart));

    if (DiffersInGrabbedPart (before, GetGrabbedValues()))
        sendChangeMessage();

    repaint();
    ForwardMouseMove (event);
}

void PSCurveControl::mouseUp (const juce::MouseEvent& event)
{
    const bool wasDown = std::exchange (mouseState, TCurveMouseState::over) == TCurveMouseState::down;
    repaint();

    // Compares with the press and not with the last drag step, so dragging away and back again is
    // no edit.
    if (wasDown && DiffersInGrabbedPart (dragStart, GetGrabbedValues()))
    {
        AnnounceFinishedEdit();
        OnValueChangedViaDrag (pressedPart);
    }

    // Closes the gesture that mouseDown opened, after the edit has been announced.
    NotifyHostOfParameterEndMouseChange();
    ForwardMouseUp (event);
}

void PSCurveControl::AnnounceFinishedEdit()
{
    sendChangeMessage();

    // A module's curve is part of the preset, and its edits leave no undo step that would mark that as changed.
    if (auto* gui = GetGui(); gui != nullptr && GetObject() && ShouldSaveToPresetTree())
        gui->MarkPresetChanged();
}

void PSCurveControl::ResetControlPoints()
{
    const Point reset (resetValue, resetValue);
    // Compared before the points are overwritten; otherwise no change could be found. Resetting a
    // curve that is already reset stays silent.
    const bool changes = controlPoint1.load() != reset || controlPoint2.load() != reset;
    controlPoint1 = reset;
    controlPoint2 = reset;

    if (changes)
        AnnounceFinishedEdit();
}

// A preference decides whether a double click opens the value for editing or resets the control
// points. Without a GUI neither happens, but the event is still passed on.
void PSCurveControl::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (auto* gui = GetGui())
    {
        if (PSPrefs::get()->DoubleClickToEdit)
        {
            gui->EditPopupTip (this);
        }
        else
        {
            ResetControlPoints();
            gui->ShowPopupTip (this, false, true);
        }
    }

    repaint();
    ForwardMouseDoubleClick (event);
}
