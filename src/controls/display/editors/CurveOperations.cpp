/*
 * Lets a module create a curve control and then set and query it through a handle. Setters look
 * the control up and do nothing if there is none; getters then return a fallback or leave their
 * output arguments as they were. Many setters write straight into the control's public fields and
 * repaint, so they neither clamp the value nor notify change listeners. Range and editability go
 * through methods instead, because other state has to follow them.
 */
#include "controls/display/editors/PSCurveControl.h"
#include "controls/framework/HostOperations.h"

#include <controls/ModuleCurve.h>

Handle PSHost::ModuleCurve_CreateCurveGUIObject (ModuleCurve* object)
{
    return HandleOf (Create<PSCurveControl> (object));
}

// Also pulls the start value, the end value and both control points into the new range, so values
// set earlier may change. Values set afterwards are not clamped on storing.
void PSHost::ModuleCurve_SetRange (Handle handle, float a, float b)
{
    if (auto curve = Find<PSCurveControl> (handle))
        curve->SetRange (a, b);
}

// The value is stored as given, even outside the range; drawing clamps it later, when it is
// normalized.
void PSHost::ModuleCurve_SetStartValue (Handle handle, float value)
{
    if (auto curve = Find<PSCurveControl> (handle))
    {
        curve->startValue = value;
        curve->repaint();
    }
}

void PSHost::ModuleCurve_SetEndValue (Handle handle, float value)
{
    if (auto curve = Find<PSCurveControl> (handle))
    {
        curve->endValue = value;
        curve->repaint();
    }
}

// The coordinates are curve values in the control's range, not pixels. The trailing flag is
// ignored.
void PSHost::ModuleCurve_SetControlPoint1 (Handle handle, float x, float y, bool)
{
    if (auto curve = Find<PSCurveControl> (handle))
    {
        curve->controlPoint1 = juce::Point (x, y);
        curve->repaint();
    }
}

void PSHost::ModuleCurve_SetControlPoint2 (Handle handle, float x, float y, bool)
{
    if (auto curve = Find<PSCurveControl> (handle))
    {
        curve->controlPoint2 = juce::Point (x, y);
        curve->repaint();
    }
}

void PSHost::ModuleCurve_SetCurveThickness (Handle handle, float pixels)
{
    if (auto curve = Find<PSCurveControl> (handle))
    {
        curve->curveThickness = pixels;
        curve->repaint();
    }
}

void PSHost::ModuleCurve_SetBorderSize (Handle handle, float pixels)
{
    if (auto curve = Find<PSCurveControl> (handle))
    {
        curve->borderSize = pixels;
        curve->repaint();
    }
}

void PSHost::ModuleCurve_SetHasRoundedCorners (Handle handle, bool rounded)
{
    if (auto curve = Find<PSCurveControl> (handle))
    {
        curve->roundedCorners = rounded;
        curve->repaint();
    }
}

// Goes through the method rather than the field, since the control must also start or stop
// intercepting mouse clicks.
void PSHost::ModuleCurve_SetEditable (Handle handle, bool editable)
{
    if (auto curve = Find<PSCurveControl> (handle))
        curve->SetEditable (editable);
}

void PSHost::ModuleCurve_SetHorizontal (Handle handle, bool horizontal)
{
    if (auto curve = Find<PSCurveControl> (handle))
    {
        curve->horizontal = horizontal;
        curve->repaint();
    }
}

// A state of TCurveMouseState::all writes the colour for every mouse state at once.
void PSHost::ModuleCurve_SetBackgroundColor (Handle handle, juce::Colour colour, TCurveMouseState state)
{
    if (auto curve = Find<PSCurveControl> (handle))
        curve->backgroundColours.Set (colour, state);
}

void PSHost::ModuleCurve_SetCurveColor (Handle handle, juce::Colour colour, TCurveMouseState state)
{
    if (auto curve = Find<PSCurveControl> (handle))
        curve->curveColours.Set (colour, state);
}

void PSHost::ModuleCurve_SetBorderColor (Handle handle, juce::Colour colour, TCurveMouseState state)
{
    if (auto curve = Find<PSCurveControl> (handle))
        curve->borderColours.Set (colour, state);
}

void PSHost::ModuleCurve_SetDottedLineColor (Handle handle, juce::Colour colour, TCurveMouseState state)
{
    if (auto curve = Find<PSCurveControl> (handle))
        curve->dottedLineColours.Set (colour, state);
}

void PSHost::ModuleCurve_SetCurveType (Handle handle, TCurveType type)
{
    if (auto curve = Find<PSCurveControl> (handle))
        curve->curveType = type;
}

// Decides which coordinate of the first control point counts: with bendByX or bendByY the other
// one is derived as its mirror image, and the curve is dragged by its line instead of a handle,
// unless it is cubic.
void PSHost::ModuleCurve_SetControlPoint1EditType (Handle handle, TCurveEditType type)
{
    if (auto curve = Find<PSCurveControl> (handle))
        curve->editType = type;
}

// An unknown handle counts as not editable, although a new control starts out editable.
bool PSHost::ModuleCurve_IsEditable (Handle handle)
{
    const auto curve = Find<PSCurveControl> (handle);
    return curve && curve->editable;
}

// An unknown handle reports true, which is also what a new control holds. The two getters that
// follow fall back on the initial values in the same way.
bool PSHost::ModuleCurve_IsHorizontal (Handle handle)
{
    const auto curve = Find<PSCurveControl> (handle);
    return ! curve || curve->horizontal;
}

TCurveEditType PSHost::ModuleCurve_GetControlPt1EditType (Handle handle)
{
    const auto curve = Find<PSCurveControl> (handle);
    return curve ? curve->editType : TCurveEditType::free;
}

TCurveType PSHost::ModuleCurve_GetCurveType (Handle handle)
{
    const auto curve = Find<PSCurveControl> (handle);
    return curve ? curve->curveType : TCurveType::quadratic;
}

// Gives pixel positions inside the control. The second point is written only for a cubic curve, so
// callers should initialise both arguments; for an unknown handle neither is touched.
void PSHost::ModuleCurve_GetControlPoints (Handle handle, juce::Point<float>& first, juce::Point<float>& second)
{
    if (auto curve = Find<PSCurveControl> (handle))
    {
        first = curve->GetDrawnControlPoint1();

        if (curve->curveType == TCurveType::cubic)
            second = curve->GetDrawnControlPoint2();
    }
}

void PSHost::ModuleCurve_GetStartAndEndPoints (Handle handle, juce::Point<float>& start, juce::Point<float>& end)
{
    if (auto curve = Find<PSCurveControl> (handle))
    {
        start = curve->GetDrawnStart();
        end = curve->GetDrawnEnd();
    }
}

// Gives fractions of the area inside the margin, measured from its bottom left. Unlike the pixel
// getter above, this fills in the second point for a quadratic curve too.
void PSHost::ModuleCurve_GetNormalizedControlPts (Handle handle, float& x1, float& y1, float& x2, float& y2)
{
    if (auto curve = Find<PSCurveControl> (handle))
    {
        const auto first = curve->GetControlPoint1Fractions(), second = curve->GetControlPoint2Fractions();
        std::tie (x1, y1, x2, y2) = std::tuple (first.x, first.y, second.x, second.y);
    }
}

// An unknown handle yields the point (0, 0), which a caller can't tell from a real position on a
// curve that starts at 0.
juce::Point<float> PSHost::ModuleCurve_GetCurvePositionNormalized (Handle handle, float t)
{
    const auto curve = Find<PSCurveControl> (handle);
    return curve ? curve->GetCurvePositionNormalized (t) : juce::Point<float>();
}

juce::Point<float> PSHost::ModuleCurve_GetCurvePosition (Handle handle, float t)
{
    return ModuleCurve_GetCurvePositionNormalized (handle, t);
}
