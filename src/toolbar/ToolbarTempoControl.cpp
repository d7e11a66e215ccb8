/*
 * Lets a tempo be dragged or typed, and keeps the number and the text in the label in step. The
 * control listens to the mouse on its own label, so the mouse handlers serve both and tell them
 * apart by eventComponent. A press stores the starting tempo, a drag counts from it, and the
 * release either ends the drag or opens the editor. Drags and typed text send a change message;
 * SetTempo does not.
 */
#include "toolbar/ToolbarTempoControl.h"

#include "toolbar/ToolbarItemIDs.h"

namespace
{
/** Up to six significant digits and no trailing zeros, as a musician types it: "120", "120.5", "133.333". */
juce::String ShortForm (float value)
{
    std::ostringstream text;
    text << std::setprecision (6) << value;
    return text.str();
}

/** The leading number of a text, or nothing: "nan", "inf" and text that begins with no number are refused. */
std::optional<float> ReadTempo (const juce::String& text)
{
    // Scanning stops at the first character that cannot belong to a plain number, so "120 bpm"
    // gives 120 and "1e5" gives 1. A sign counts only in first place.
    const auto trimmed = text.trim();
    int length = 0;

    while (length < trimmed.length()
           && (juce::CharacterFunctions::isDigit (trimmed[length]) || trimmed[length] == '.'
               || (length == 0 && (trimmed[0] == '-' || trimmed[0] == '+'))))
        ++length;

    const auto number = trimmed.substring (0, length);

    if (! number.containsAnyOf ("0123456789"))
        return 0.0f;

    const auto value = number.getFloatValue();
    return std::isfinite (value) ? std::optional (value) : std::nullopt;
}
}

ToolbarTempoControl::ToolbarTempoControl()
    : MyBorderToolbarItem (ToolbarItemIDs::tempo, juce::translate ("TempoControl"))
{
    addAndMakeVisible (tempoLabel);
    tempoLabel.addListener (this);
    // One click opens the editor, and losing the focus keeps what was typed.
    tempoLabel.setEditable (true, false, false);
    tempoLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    tempoLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    tempoLabel.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    tempoLabel.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    tempoLabel.addMouseListener (this, false);

    images.LoadAsset (StateImage::normal, "toolbar/tempo-normal.svg");
    images.LoadAsset (StateImage::hover, "toolbar/tempo-over.svg");

    const auto art = images.GetBounds();
    // The label takes the right half of the artwork, less a margin: art 100 by 36 at the origin
    // puts it at x 54, y 8, 42 wide and 20 high.
    const int half = art.getWidth() / 2;
    tempoLabel.setBounds (art.getX() + art.getWidth() - half + 4, art.getY() + 8, std::max (half - 8, 0),
                          std::max (art.getHeight() - 16, 0));
    ShowTempo();
}

ToolbarTempoControl::~ToolbarTempoControl()
{
    tempoLabel.removeMouseListener (this);
    tempoLabel.removeListener (this);
}

void ToolbarTempoControl::SetTempo (float newTempo)
{
    // NaN fails both comparisons, so it is dropped as well.
    if (IsInRange (newTempo))
    {
        tempo = newTempo;
        ShowTempo();
    }
}

void ToolbarTempoControl::ShowTempo()
{
    if (IsInRange (tempo))
        tempoLabel.setText (juce::String (tempo, 2), juce::dontSendNotification);
}

void ToolbarTempoControl::mouseEnter (const juce::MouseEvent& event)
{
    if (event.eventComponent != &tempoLabel)
        return;

    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    // Kept apart from the button's own hover state, which does not cover the label lying on top of
    // it.
    labelHovered = true;
    repaint();
    updateMouseCursor();
}

void ToolbarTempoControl::mouseExit (const juce::MouseEvent& event)
{
    if (event.eventComponent != &tempoLabel)
        return;

    labelHovered = false;
    repaint();
}

void ToolbarTempoControl::mouseDown (const juce::MouseEvent& event)
{
    tempoAtPress = tempo;

    if (event.eventComponent == this)
        ToolbarItemComponent::mouseDown (event);
}

void ToolbarTempoControl::mouseDrag (const juce::MouseEvent& event)
{
    // Stays set until the release, so a drag that returns to its start still does not count as a
    // click.
    if (event.getDistanceFromDragStart() != 0)
        wasDragged = true;

    // Counted from the press, not from the last event, so rounding and clamping never add up. Up
    // is negative: from 120, 30 pixels up gives 150, and 200 down stops at 1.
    const auto value = juce::jlimit (minTempo, maxTempo, tempoAtPress - (float) event.getDistanceFromDragStartY());

    if (wasDragged && value != tempo)
    {
        tempo = value;
        ShowTempo();
        sendChangeMessage();
    }

    if (wasDragged)
    {
        setMouseCursor (juce::MouseCursor::NoCursor);
        updateMouseCursor();
    }

    if (event.eventComponent == this)
        ToolbarItemComponent::mouseDrag (event);
}

void ToolbarTempoControl::mouseUp (const juce::MouseEvent& event)
{
    if (wasDragged)
        sendChangeMessage();
    else if (event.eventComponent == this)
        tempoLabel.showEditor(); // A click on the label opens it by itself.

    wasDragged = false;
    // Brings back the pointer that the drag hid.
    setMouseCursor (juce::MouseCursor::ParentCursor);
    updateMouseCursor();

    if (event.eventComponent == this)
        ToolbarItemComponent::mouseUp (event);
}

bool ToolbarTempoControl::getToolbarItemSizes (int, bool vertical, int& preferred, int& minimum, int& maximum)
{
    if (vertical)
        return false;

    // Equal sizes keep the toolbar from stretching or squeezing the item.
    preferred = minimum = maximum = images.GetWidth() + 5;
    return true;
}

void ToolbarTempoControl::paintButtonArea (juce::Graphics& g, int, int, bool isMouseOver, bool isMouseDown)
{
    images.Paint (g, isMouseDown                   ? StateImage::pushed
                     : isMouseOver || labelHovered ? StateImage::hover
                                                   : StateImage::normal);
}

void ToolbarTempoControl::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    editor.setIndents (0, 0);
    editor.setBorder (label->getBorderSize());
    editor.setJustification (label->getJustificationType());
    // The label shows two decimals, so editing starts from the tempo itself: 133.333 is offered
    // whole, not as 133.33.
    editor.setText (ShortForm (tempo), false);
    editor.selectAll();
}

void ToolbarTempoControl::labelTextChanged (juce::Label* label)
{
    if (label != &tempoLabel)
        return;

    const auto value = ReadTempo (tempoLabel.getText());

    if (! value.has_value() || ! IsInRange (*value))
    {
        // Puts the last good tempo back over the refused text.
        ShowTempo();
    }
    else
    {
        tempo = *value;
        ShowTempo();
        sendChangeMessage();
    }

    repaint();
}
