/*
 * Sets up a knob from 0 to 1 that is shown as a percentage, and marks the preset as changed when
 * the user alters it.
 */
#include "mapping/ControllerMinMaxKnob.h"

#include "mapping/CellMenu.h"

ControllerMinMaxKnob::ControllerMinMaxKnob (PSCore* instance, bool tooltipHasName)
    : PSKnob (instance), showNameInTooltip (tooltipHasName)
{
    knobBack.LoadAsset (StateImage::normal, "mapping/knob-back.svg");
    knobTop.LoadAsset (StateImage::normal, "mapping/knob-top.svg");
    dialOff.LoadAsset (StateImage::normal, "mapping/dial-off.svg");
    dialOn.LoadAsset (StateImage::normal, "mapping/dial-on.svg");
    dialSize = 5.0f;

    canBeMidiLearned = false;
    allowUndo = false;
    defaultValue = 0.0;
    SetValueRange (0.0, 1.0, 0.0);
    setSize (33, 33);
}

void ControllerMinMaxKnob::Show (double value)
{
    // A refresh in the middle of a drag would otherwise pull the knob away from the mouse.
    if (! mouseIsDown)
        SetValueSilently (value);
}

juce::String ControllerMinMaxKnob::GetTooltipText()
{
    // A value of 0.255 reads "25.5%".
    return (showNameInTooltip ? getName() + ": " : juce::String())
           + juce::String::formatted ("%.01f%%", getValue() * 100.0);
}

void ControllerMinMaxKnob::SetByUser (double value)
{
    SetComponentValue (value, true, true, true, true);
    GetGui()->MarkPresetChanged();
}

void ControllerMinMaxKnob::stoppedDragging()
{
    // A press without movement leaves the preset unmarked.
    if (getValue() != dragStartValue)
        GetGui()->MarkPresetChanged();
}

void ControllerMinMaxKnob::mouseUp (const juce::MouseEvent& event)
{
    // The base class finishes its handling of the release before a menu can open.
    PSKnob::mouseUp (event);
    ShowCellMenu (*this, event, getValue() == *defaultValue, [this] { SetByUser (*defaultValue); });
}
