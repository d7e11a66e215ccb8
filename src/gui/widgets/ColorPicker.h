#pragma once

#include "gui/widgets/FloatingPlacement.h"

/** A palette that closes at the next click, wherever that is, and then sends a change message.
    Its owner writes colour and bRandom before it opens, and reads them afterwards.
*/
class ColorPicker final : public juce::ImageComponent, public juce::ChangeBroadcaster
{
public:
    ColorPicker();

    /** Floats the picker over the interface, with its corner at a position in the anchor. */
    void DoColorPicker (juce::Component* anchor, juce::Point<int> position);

    void mouseDown (const juce::MouseEvent& event) override;

    juce::Colour colour = juce::Colours::orange;
    bool bRandom = false;

private:
    void Close();

    juce::DrawableButton randomButton { juce::translate ("Random"), juce::DrawableButton::ImageStretched };
    FloatingPlacement placement { *this };
};
