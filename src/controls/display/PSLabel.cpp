/*
 * Carries a text between the module, the user and the preset. Texts set from code travel as a
 * TSSetLabelText to the message thread, where setText puts them in the label; unless they are
 * silent, labelTextChanged then stores them in the module's object and reports them. With the
 * number editor on, drags and the wheel go to it, and its values come back through SetZeText. A
 * preset's text waits in pendingPresetText until handleAsyncUpdate sets it silently.
 */
#include "controls/display/PSLabel.h"

#include "controls/display/StyledTypeface.h"
#include "support/Text.h"

#include <controls/ModuleLabel.h>

PSLabel::PSLabel (PSCore* instance, const juce::String& initialText)
    : PanelControl (instance, juce::String(), initialText)
{
    saveToPresetTree = true;
    setFont (juce::Font());
    setMinimumHorizontalScale (0.0f);
    setColour (textColourId, normalTextColour);
    getProperties().set ("allowHorizontalCompression", "1");
    // The label is its own listener, which is how labelTextChanged and editorShown come to be
    // called.
    addListener (this);
}

void PSLabel::SetZeText (const juce::String& text, bool silent)
{
    RunOnMessageThread (TSType::labelText, TSSetLabelText { .text = text, .silent = silent });
}

void PSLabel::SetNativeText (const char* text)
{
    TSSetLabelText action;

    // Up to 127 bytes fit, as the last place must keep its zero. A null counts as empty and takes
    // this way too, so it does not reach FromLatin1.
    if (const std::string_view bytes (text != nullptr ? text : ""); bytes.size() < action.shortLatin1.size())
        std::ranges::copy (bytes, action.shortLatin1.begin());
    else
        action.text = FromLatin1 (text);

    RunOnMessageThread (TSType::labelText, action);
}

void PSLabel::TSSetLabelText::operator() (PSComponent& control) const
{
    // The module may free the label when it hears of the text.
    const auto keepAlive = control.GetObject();
    auto& label = static_cast<PSLabel&> (control);

    // At most one of the two forms is filled, so joining them gives the whole text. The
    // synchronous notification runs labelTextChanged before this call returns.
    label.setText (text + FromLatin1 (shortLatin1.data()),
                   silent ? juce::dontSendNotification : juce::sendNotificationSync);

    if (label.numberEditorOn)
        label.SetNumberEditorValue (label.getText());
}

void PSLabel::labelTextChanged (juce::Label*)
{
    const auto object = GetObject<ModuleLabel>();
    char cut[ModuleLabel::textCapacity];
    // Cut before it is compared, so that a text too long for the module is not taken for a new one
    // each time.
    CopyUtf8 (getText(), cut, ModuleLabel::textCapacity);

    if (! object || std::strncmp (cut, object->text, sizeof (cut)) == 0)
        return;

    // Stored before the module is told. If it sets the same text again from its handler, the
    // comparison above ends the round.
    std::memcpy (object->text, cut, std::strlen (cut) + 1);
    object->OnTextChanged (object->text);

    // Asked for again, since that call may have freed it.
    if (GetObject())
        object->OnEvent (ModuleEvents::labelTextChanged, 0, 0, 0, object->text, 0.0);
}

void PSLabel::SetFont (const juce::String& typefaceName, float height, bool bold, bool italic)
{
    if (typefaceName.equalsIgnoreCase ("Arial Black"))
        bold = italic = false;

    if (const auto typeface = typefaceName.isNotEmpty() ? ResourceManager::FindFont (typefaceName) : nullptr)
    {
        setFont (StyledTypeface::MakeFont (typeface, bold, italic).withHeight (height));
        return;
    }

    // Starts from the present font, so what is not set here, such as the kerning, stays.
    auto systemFont = getFont().withHeight (height);

    if (typefaceName.isEmpty())
        systemFont.setTypefaceName (juce::Font::getDefaultSansSerifFontName());
    else
        systemFont.setTypefaceName (typefaceName.equalsIgnoreCase ("Trebuchet MS") ? "Trebuchet" : typefaceName);

    systemFont.setBold (bold);
    systemFont.setItalic (italic);
    setFont (systemFont);
}

void PSLabel::SetTextColor (juce::Colour colour)
{
    // Kept apart from the label's own colour, so that mouseExit can put it back after a hover.
    normalTextColour = colour;
    setColour (textColourId, colour);
}

void PSLabel::SetHasCustomTextHoverColor (bool on)
{
    hasCustomHoverColour = on;
    // A label with no use for the mouse lets clicks through to what lies behind it.
    TakeClicks (NeedsMouseEvents());
}

void PSLabel::SetColorsForTheme (const TThemeColors& colours)
{
    // Replaces the set of the same name, whatever its case, so a theme has one set at most.
    std::erase_if (themeColours, [&] (const auto& other) { return other.theme.equalsIgnoreCase (colours.theme); });
    themeColours.push_back (colours);
}

void PSLabel::SetTheme (const juce::String& theme)
{
    const auto found =
        std::ranges::find_if (themeColours, [&] (const auto& set) { return set.theme.equalsIgnoreCase (theme); });

    // A theme without a set leaves the colours as they are.
    if (found == themeColours.end())
        return;

    SetTextColor (found->text);
    setColour (backgroundColourId, found->background);
    setColour (outlineColourId, found->outline);

    // Taken only while the custom hover colour is on, so that has to be switched on before the
    // theme is set.
    if (hasCustomHoverColour)
        hoverTextColour = found->hover;
}

void PSLabel::SetEditable (bool onSingleClick, bool onDoubleClick)
{
    // The last argument keeps what was typed when the editor loses the focus.
    setEditable (onSingleClick, onDoubleClick, false);
    TakeClicks (isEditable() || GetWantsMouseNotifications());
}

void PSLabel::SetMultiLineEdit (bool on)
{
    multiLineEditing = on;
    SetDrawingProperty ("multiLine", on ? "on" : "");
}

void PSLabel::SetDrawingProperty (const juce::Identifier& property, const juce::var& newValue)
{
    // The set call returns true only for a changed value, which saves needless repaints.
    if (getProperties().set (property, newValue))
        repaint();
}

void PSLabel::SetEditorFunctionEnabled (bool on)
{
    numberEditorOn = on;
    TakeClicks (NeedsMouseEvents());
}

void PSLabel::OnNumberEditorValueChanged (int newValue)
{
    if (numberEditorOn)
        SetZeText (juce::String (newValue), false);
}

bool PSLabel::NeedsMouseEvents()
{
    return GetWantsMouseNotifications() || isEditable() || numberEditorOn || hasCustomHoverColour;
}

bool PSLabel::ShouldSaveToPresetTree()
{
    // A text that the user cannot change is not part of a preset.
    return saveToPresetTree && (isEditable() || numberEditorOn);
}

void PSLabel::SaveToPresetTree (juce::ValueTree& tree)
{
    // A preset saved before the loaded text has been set must still get the loaded one, not the
    // text it is about to replace.
    if (ShouldSaveToPresetTree())
        SetPresetProperty (tree, pendingPresetText.value_or (getText()));
}

void PSLabel::LoadFromPresetTree (const juce::ValueTree& tree)
{
    if (! ShouldSaveToPresetTree())
        return;

    pendingPresetText = GetPresetProperty (tree).toString();
    triggerAsyncUpdate();
}

void PSLabel::handleAsyncUpdate()
{
    const auto keepAlive = GetObject();

    // Emptied as it is read, so that a later update for another reason does not set the old text
    // again.
    if (const auto text = std::exchange (pendingPresetText, std::nullopt))
        SetZeText (*text, true);

    PanelControl::handleAsyncUpdate();
}

juce::TextEditor* PSLabel::createEditorComponent()
{
    auto* textEditor = Label::createEditorComponent();

    if (numberEditorOn)
        RestrictToNumbers (*textEditor);

    return textEditor;
}

void PSLabel::editorShown (juce::Label*, juce::TextEditor& textEditor)
{
    // Read when an editor opens, so a change of the setting reaches the next editor and not an
    // open one.
    textEditor.setMultiLine (multiLineEditing, multiLineEditing);
    textEditor.setReturnKeyStartsNewLine (multiLineEditing);
    textEditor.setJustification (getJustificationType());
    textEditor.setFont (getFont());
    textEditor.setScrollToShowCursor (true);
}

void PSLabel::textWasEdited()
{
    // Without this, the next drag would go on from the number before the typing.
    if (numberEditorOn)
        SetNumberEditorValue (getText());
}

void PSLabel::mouseMove (const juce::MouseEvent& event)
{
    // The exchange lets the colour be set once on entry and not at each move.
    if (hasCustomHoverColour && ! std::exchange (hovering, true))
        setColour (textColourId, hoverTextColour);

    if (numberEditorOn && isEnabled())
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    ForwardMouseMove (event);
}

void PSLabel::mouseExit (const juce::MouseEvent& event)
{
    if (std::exchange (hovering, false))
        setColour (textColourId, normalTextColour);

    setMouseCursor ({});
    ForwardMouseExit (event);
}

void PSLabel::mouseDown (const juce::MouseEvent& event)
{
    StartNumberDrag (event);
    ForwardMouseDown (event);
}

void PSLabel::mouseDrag (const juce::MouseEvent& event)
{
    if (isEnabled())
        ContinueNumberDrag (event);

    // Passed on as a move, also when the label is disabled and the number stays put.
    ForwardMouseMove (event);
}

void PSLabel::mouseUp (const juce::MouseEvent& event)
{
    EndNumberDrag();
    // The base class opens the editor on a single click here, so it has to be called.
    Label::mouseUp (event);
    ForwardMouseUp (event);
}

void PSLabel::mouseDoubleClick (const juce::MouseEvent& event)
{
    Label::mouseDoubleClick (event);
    ForwardMouseDoubleClick (event);
}

void PSLabel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (isEnabled())
        WheelNumber (wheel);
}
