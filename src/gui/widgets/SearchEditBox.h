#pragma once

#include "gui/widgets/QuietTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A search field with a prompt while it is empty, and a button that clears it while it is not. */
class SearchEditBox final : public juce::Component, private juce::TextEditor::Listener
{
public:
    SearchEditBox();

    /** Without telling the editor's listeners. */
    void SetText (const juce::String& text);

    void resized() override;
    void paint (juce::Graphics& g) override;

    /** The owner listens to this, and hears the clear button as a change of text. */
    QuietTextEditor textEditor { "Search Box" };

private:
    void textEditorTextChanged (juce::TextEditor&) override;

    juce::Label promptLabel { "Search Label", juce::translate ("Search...") };
    juce::ImageButton clearButton { "Stop Search" };
};
