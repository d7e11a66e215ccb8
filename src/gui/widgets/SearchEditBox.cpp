/*
 * Combines a text field, a prompt label lying over it and a clear button at its right edge.
 * Whether prompt or button shows depends on the text alone and is decided in
 * textEditorTextChanged. Changes that the editor announces reach it as a listener, and SetText
 * calls it directly.
 */
#include "gui/widgets/SearchEditBox.h"

#include "controls/framework/Picture.h"

namespace
{
constexpr int buttonSize = 15, buttonMargin = 4;

/** Twice the size, to stay sharp when the editor is zoomed. */
juce::Image ButtonImage (const char* path)
{
    return Picture::FromAsset (path)->Render (2 * buttonSize, 2 * buttonSize);
}
}

SearchEditBox::SearchEditBox()
{
    textEditor.setSelectAllWhenFocused (true);
    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xffbcbcbc));
    textEditor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    textEditor.addListener (this);
    addAndMakeVisible (textEditor);

    promptLabel.setFont (juce::Font (15.0f, juce::Font::italic));
    promptLabel.setColour (juce::Label::textColourId, juce::Colour (0xff7a7a7a));
    promptLabel.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    promptLabel.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    // The label covers the whole field, so clicks have to fall through to the editor.
    promptLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (promptLabel);

    clearButton.setImages (false, true, true, ButtonImage ("gui/clear-normal.svg"), 1.0f, {},
                           ButtonImage ("gui/clear-over.svg"), 1.0f, {}, ButtonImage ("gui/clear-down.svg"), 1.0f, {});
    clearButton.setTooltip (juce::translate ("Clear Search"));
    // Clearing the text leaves the keyboard focus where it was.
    clearButton.setWantsKeyboardFocus (false);
    // Sends the change, unlike SetText, so that the prompt returns and the owner hears of it.
    clearButton.onClick = [this] { textEditor.setText ({}, true); };
    addChildComponent (clearButton);

    setSize (150, 24);
}

void SearchEditBox::SetText (const juce::String& text)
{
    textEditor.setText (text, false);
    textEditorTextChanged (textEditor);
}

void SearchEditBox::textEditorTextChanged (juce::TextEditor&)
{
    promptLabel.setVisible (textEditor.isEmpty());
    clearButton.setVisible (! textEditor.isEmpty());
}

void SearchEditBox::resized()
{
    auto area = getLocalBounds();
    textEditor.setBounds (area);
    promptLabel.setBounds (area);

    // At a width of 150 the button spans x = 131 to 146.
    area.removeFromRight (buttonMargin);
    clearButton.setBounds (area.removeFromRight (buttonSize));
}

void SearchEditBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
}
