/*
 * Passes knob calls that arrive with a handle on to the PSKnob behind it. Creation makes the knob
 * and returns its handle; the other operations look the knob up with Find first, and when that
 * yields none, setters do nothing and getters return 0. The arithmetic of travel, sensitivity and
 * wrapping lies in PSKnob.
 */
#include "controls/framework/HostOperations.h"
#include "controls/values/PSKnob.h"

#include <controls/ModuleKnob.h>

Handle PSHost::ModuleKnob_CreateKnobGUIObject (ModuleKnob* object, double min, double max, double defaultValue)
{
    auto* knob = Create<PSKnob> (object);

    if (knob != nullptr)
        knob->SetRange (min, max, defaultValue, false, 0);

    return HandleOf (knob);
}

void PSHost::ModuleKnob_SetKnobParams (Handle handle, float startDegrees, float endDegrees)
{
    if (auto knob = Find<PSKnob> (handle))
        knob->SetTravel (startDegrees, endDegrees);
}

void PSHost::ModuleKnob_SetMouseSensitivity (Handle handle, double sensitivity)
{
    if (auto knob = Find<PSKnob> (handle))
        knob->SetMouseSensitivity (sensitivity);
}

void PSHost::ModuleKnob_SetKnobRange (Handle handle, double min, double max, double defaultValue, bool bipolar,
                                      int steps)
{
    if (auto knob = Find<PSKnob> (handle))
    {
        // The bipolar flag is shared with the ring skin, whose "panlike" property overwrites it on
        // loading, so the later of the two calls decides.
        knob->SetRange (min, max, defaultValue, bipolar, steps);
        knob->defaultValue = defaultValue;
    }
}

void PSHost::ModuleKnob_SetRingSkin (Handle handle, const char* skin)
{
    if (auto knob = Find<PSKnob> (handle))
        knob->SetRingSkin (FromLatin1 (skin));
}

void PSHost::ModuleKnob_SetKnobAdjustsRing (Handle handle, bool adjusts)
{
    if (auto knob = Find<PSKnob> (handle))
        knob->knobAdjustsRing = adjusts;
}

void PSHost::ModuleKnob_SetRingValue (Handle handle, double value)
{
    if (auto knob = Find<PSKnob> (handle))
        knob->SetRingValue (value);
}

void PSHost::ModuleKnob_SetRangeSkewValue (Handle handle, double skew, bool symmetric)
{
    if (auto knob = Find<PSKnob> (handle))
        knob->SetSkew (skew, symmetric);
}

void PSHost::ModuleKnob_SetMidpointValue (Handle handle, double mid)
{
    if (auto knob = Find<PSKnob> (handle))
        knob->SetMidpointValue (mid);
}

double PSHost::ModuleKnob_GetValueToProportionOfLength (Handle handle)
{
    auto knob = Find<PSKnob> (handle);
    // The 0.0 for a missing knob cannot be told from a real proportion of 0.
    return knob ? knob->GetComponentNormalizedValue() : 0.0;
}

double PSHost::ModuleKnob_GetValueToProportionOfLength (Handle handle, double value)
{
    auto knob = Find<PSKnob> (handle);
    return knob ? knob->GetComponentNormalizedValue (value) : 0.0;
}

double PSHost::ModuleKnob_GetProportionOfLengthToValue (Handle handle, double proportion)
{
    auto knob = Find<PSKnob> (handle);
    return knob ? knob->GetValueAtProportion (proportion) : 0.0;
}

void PSHost::ModuleKnob_SetLayersRotatable (Handle handle, bool back, bool top, bool toppermost)
{
    // In the order in which PSKnob::PaintLayers reads them; a layer set to false is still drawn,
    // but does not turn.
    if (auto knob = Find<PSKnob> (handle))
        knob->layersRotatable = { back, top, toppermost };
}

void PSHost::ModuleKnob_SetKnobWrapsAround (Handle handle, bool wraps)
{
    // Has an effect only while the range has an interval and a length above 0; otherwise
    // PSKnob::PassDragOn leaves the drag to ValueSlider.
    if (auto knob = Find<PSKnob> (handle))
        knob->wrapsAround = wraps;
}
