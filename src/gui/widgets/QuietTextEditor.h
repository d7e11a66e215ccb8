#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text field whose caret exists only while the field has the keyboard focus. The framework's caret blinks on a timer
    from the moment it is first placed, whether its field is focused, shown or neither, and wakes an idle application
    three times a second for nothing.
*/
class QuietTextEditor final : public juce::TextEditor
{
public:
    explicit QuietTextEditor (const juce::String& name = {}, juce::juce_wchar passwordCharacter = 0)
        : TextEditor (name, passwordCharacter)
    {
        setCaretVisible (false);
    }

    void focusGained (FocusChangeType cause) override
    {
        setCaretVisible (true);
        TextEditor::focusGained (cause);
    }

    void focusLost (FocusChangeType cause) override
    {
        TextEditor::focusLost (cause);
        setCaretVisible (false);
    }
};
