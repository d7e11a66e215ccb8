#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Dims the editor behind modal dialogs, and keeps clicks and keys from it. */
class SafeBackground final : public juce::Component
{
public:
    explicit SafeBackground (float opacity) : alpha (opacity) { setWantsKeyboardFocus (false); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey.withAlpha (alpha)); }

    /** Tab is left to the framework, which moves the focus within the dialog. */
    bool keyPressed (const juce::KeyPress& key) override { return ! key.isKeyCode (juce::KeyPress::tabKey); }

    float alpha;
};
