#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The field in a bubble that a value is typed into. */
class PSTooltipLabel final : public juce::Label
{
public:
    explicit PSTooltipLabel (const juce::String& text) : Label ("Edit Value", text) {}

    /** While a mouse button is held over the field, Return moves the caret there and commits nothing. */
    void textEditorReturnKeyPressed (juce::TextEditor& field) override
    {
        if (const auto* source = juce::Desktop::getInstance().getDraggingMouseSource (0))
        {
            if (const auto position = field.getLocalPoint (nullptr, source->getScreenPosition().roundToInt());
                field.getLocalBounds().contains (position))
            {
                field.setCaretPosition (field.getTextIndexAt (position.x, position.y));
                return;
            }
        }

        Label::textEditorReturnKeyPressed (field);
    }
};
