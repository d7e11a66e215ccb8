#pragma once

#include "controls/display/editors/PSCurveControl.h"

/** The small editor of a mapping's curve, which runs from -1 (exponential) to 1 (logarithmic). */
class MyCurveControl final : public PSCurveControl, private juce::ChangeListener
{
public:
    explicit MyCurveControl (PSCore* instance);

    /** Shows the mapping's curve without reporting it, unless the user is holding the editor. */
    void Show (float curve);

    /** Each step of an edit. The last one comes with the curve that the edit started from. */
    std::function<void (float curve, std::optional<float> curveBefore)> onEdit;

    juce::String GetTooltipText() override;
    void UserEditComponentValue (double percent, const juce::String& text) override;
    bool AllowPSComponentPopupMenuForThisControl() override { return false; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    float GetCurve() { return juce::jlimit (-1.0f, 1.0f, 2.0f * (float) GetComponentValue() - 1.0f); }
    void Place (float curve);
    void SetByUser (float curve);
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    float settledCurve = 0.0f;
    bool isHeld = false;
};
