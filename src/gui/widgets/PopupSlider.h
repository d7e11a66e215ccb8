#pragma once

#include "controls/values/PSSlider.h"
#include "gui/widgets/FloatingPlacement.h"

/** A horizontal slider that floats over the interface until the next click outside it.

    The owner sets the slider up, makes it a visible child, sizes both, adds the panel as the slider's listener and
    listens to the panel's change messages, one for each change of the value. Closing sends none.
*/
class PopupSlider final : public juce::Component, public juce::Slider::Listener, public juce::ChangeBroadcaster
{
public:
    explicit PopupSlider (PSCore* instance);

    /** Floats the panel over the interface, with its corner at a position in the anchor. */
    void ShowAt (juce::Component& anchor, juce::Point<int> position);

    void sliderValueChanged (juce::Slider*) override { sendChangeMessage(); }
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    PSSlider slider;

private:
    FloatingPlacement placement { *this };
};
