#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PSKeyboard;

/** Holds a keyboard, and fills the room above it with the octaves' names and the range that the computer keys play. */
class SpecialMTKFrame final : public juce::Component
{
public:
    SpecialMTKFrame (PSKeyboard& shownKeyboard, const juce::Font& legendFont);

    void paint (juce::Graphics& g) override;

private:
    PSKeyboard& keyboard;
    const juce::Font font;
};
