#pragma once

#include "gui/widgets/PopupSlider.h"
#include "toolbar/CustomToolbarButton.h"

class PSCore;

/** The Transparency item: a click opens a slider below it, whose every move is reported to the toolbar. */
class CustomTransparencyButton final : public CustomToolbarButton, public juce::ChangeListener
{
public:
    explicit CustomTransparencyButton (PSCore* instance);
    ~CustomTransparencyButton() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    juce::String getTooltip() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { sendChangeMessage(); }

    bool IsPopupOpen() const { return popupSlider.getParentComponent() != nullptr; }

    PopupSlider popupSlider;

private:
    bool popupWasOpen = false;
};
