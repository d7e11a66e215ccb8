#pragma once

#include "controls/values/PSKnob.h"

/** The small knob of the mapping tables. It belongs to no module, and its table records its undo steps. */
class ControllerMinMaxKnob final : public PSKnob
{
public:
    ControllerMinMaxKnob (PSCore* instance, bool tooltipHasName);

    /** Shows the mapping's value without reporting it, unless the user is holding the knob. */
    void Show (double value);

    juce::String GetTooltipText() override;
    void UserEditComponentValue (double percent, const juce::String&) override { SetByUser (percent * 0.01); }
    bool AllowPSComponentPopupMenuForThisControl() override { return false; }

    void mouseUp (const juce::MouseEvent& event) override;
    void startedDragging() override { dragStartValue = getValue(); }
    void stoppedDragging() override;

    double dragStartValue = 0.0;

private:
    void SetByUser (double value);

    const bool showNameInTooltip;
};
