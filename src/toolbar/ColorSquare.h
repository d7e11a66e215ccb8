#pragma once

#include "gui/widgets/ColorPicker.h"

/** A swatch that shows a colour, or a symbol for a random colour each time. A click opens its picker, and every
    choice made there is reported as a change message. Message thread.
*/
class ColorSquare : public juce::Component, public juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    ColorSquare();
    ~ColorSquare() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Opens the picker with the swatch's choice, its corner at a point of the swatch. */
    void OpenPicker (juce::Point<int> position);

    juce::Colour colour { 0xffff0000 };
    bool isRandom = false;
    juce::Colour hoverBorderColour { 0xffffffff };
    bool mouseIsOver = false;
    juce::Colour borderColour { 0xff000000 };
    int borderWidth = 2; ///< Pixels; 0 draws no outline.
    ColorPicker picker;

protected:
    juce::Colour CurrentBorderColour() const { return mouseIsOver ? hoverBorderColour : borderColour; }
};
