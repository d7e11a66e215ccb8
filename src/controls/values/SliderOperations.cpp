/*
 * Forwards a module's calls to the PSSlider behind a handle, and an unknown handle changes nothing
 * or reads as 0.0. Creation goes through the same range call that modules use later, so both set
 * up range, value and default alike. The setters that shape the hit area store their numbers first
 * and then have the slider rebuild its hit-test path.
 */
#include "controls/framework/HostOperations.h"
#include "controls/values/PSSlider.h"

#include <controls/ModuleSlider.h>

Handle PSHost::ModuleSlider_CreateSliderGUIObject (ModuleSlider* object, bool vertical, double min, double max,
                                                   double value, int steps)
{
    const auto handle = HandleOf (Create<PSSlider> (object, vertical));
    // The range goes in by handle before the module gets that handle, so the module does not meet
    // a slider without its range.
    ModuleSlider_SetSliderRange (handle, min, max, value, steps);
    return handle;
}

void PSHost::ModuleSlider_SetRangeSkewValue (Handle handle, double skew, bool symmetric)
{
    if (auto slider = Find<PSSlider> (handle))
        slider->SetSkew (skew, symmetric);
}

void PSHost::ModuleSlider_SetMidpointValue (Handle handle, double mid)
{
    if (auto slider = Find<PSSlider> (handle))
        slider->SetMidpointValue (mid);
}

void PSHost::ModuleSlider_SetSliderRange (Handle handle, double min, double max, double value, int steps)
{
    if (auto slider = Find<PSSlider> (handle))
    {
        slider->SetSteppedRange (min, max, value, steps);
        // The value given with the range also becomes the default, so each later change of range
        // replaces the default too.
        slider->defaultValue = value;
    }
}

void PSHost::ModuleSlider_SetMouseSensitivity (Handle handle, double factor)
{
    if (auto slider = Find<PSSlider> (handle))
        slider->SetMouseSensitivity (factor);
}

void PSHost::ModuleSlider_SetSliderSize (Handle handle, int width, int height)
{
    if (auto slider = Find<PSSlider> (handle))
        slider->SetThumbSize (width, height);
}

void PSHost::ModuleSlider_SetTrackSize (Handle handle, int thickness)
{
    if (auto slider = Find<PSSlider> (handle))
        slider->SetTrackThickness (thickness);
}

void PSHost::ModuleSlider_SetMouseDownRelativeDragMode (Handle handle, bool relative)
{
    // The two flags are opposites: a relative drag must not make the thumb jump to the mouse.
    if (auto slider = Find<PSSlider> (handle))
        slider->setSliderSnapsToMousePosition (! relative);
}

void PSHost::ModuleSlider_SetRangeMinBlankPixels (Handle handle, int pixels)
{
    if (auto slider = Find<PSSlider> (handle))
        slider->minBlankPixels = std::max (pixels, 0);
}

void PSHost::ModuleSlider_SetRangeMaxBlankPixels (Handle handle, int pixels)
{
    if (auto slider = Find<PSSlider> (handle))
        slider->maxBlankPixels = std::max (pixels, 0);
}

double PSHost::ModuleSlider_GetValueToProportionOfLength (Handle handle)
{
    auto slider = Find<PSSlider> (handle);
    // Converts the slider's current value, whereas the overload below converts any value the
    // caller names without setting it.
    return slider ? slider->GetComponentNormalizedValue() : 0.0;
}

double PSHost::ModuleSlider_GetValueToProportionOfLength (Handle handle, double value)
{
    auto slider = Find<PSSlider> (handle);
    return slider ? slider->GetComponentNormalizedValue (value) : 0.0;
}

double PSHost::ModuleSlider_GetProportionOfLengthToValue (Handle handle, double proportion)
{
    auto slider = Find<PSSlider> (handle);
    // Goes the other way, from a proportion to a value, and leaves the slider where it is.
    return slider ? slider->GetValueAtProportion (proportion) : 0.0;
}

void PSHost::ModuleSlider_SetVerticalSliderThumbOffsets (Handle handle, int atMin, int atMax)
{
    if (auto slider = Find<PSSlider> (handle))
    {
        slider->thumbOffsetAtMin = atMin;
        slider->thumbOffsetAtMax = atMax;
        // Rebuilt after both offsets are stored, since a path made between the two would mix an
        // old offset with a new one.
        slider->UpdateThumbHitTestPath();
    }
}

void PSHost::ModuleSlider_SetVerticalSliderThumbMargins (Handle handle, int top, int bottom)
{
    if (auto slider = Find<PSSlider> (handle))
    {
        slider->thumbMarginTop = top;
        slider->thumbMarginBottom = bottom;
    }
}

void PSHost::ModuleSlider_SetRestrictHitTestToThumbTrack (Handle handle, bool restricted)
{
    if (auto slider = Find<PSSlider> (handle))
    {
        slider->restrictHitTestToThumbTrack = restricted;
        // The path has to be rebuilt when the restriction is lifted as well as when it is set.
        slider->UpdateThumbHitTestPath();
    }
}

void PSHost::ModuleSlider_SetHitTestAreaMargins (Handle handle, int left, int right, int top, int bottom)
{
    if (auto slider = Find<PSSlider> (handle))
    {
        // The order changes here: the arguments come as left, right, top, bottom, and the margins
        // take top, left, bottom, right. Arguments 1, 2, 3, 4 are stored as 3, 1, 4, 2.
        slider->hitTestAreaMargins = { top, left, bottom, right };
        slider->UpdateThumbHitTestPath();
    }
}

void PSHost::ModuleSlider_SetSlidingDoorThumb (Handle handle, bool on, int margin1, int margin2)
{
    if (auto slider = Find<PSSlider> (handle))
    {
        slider->slidingDoorThumb = on;
        // Switching the mode off clears both margins whatever was passed, so old ones cannot
        // linger.
        slider->slidingDoorMargin1 = on ? margin1 : 0;
        slider->slidingDoorMargin2 = on ? margin2 : 0;
        // The fields are assigned directly, so the repaint has to be asked for.
        slider->repaint();
    }
}
