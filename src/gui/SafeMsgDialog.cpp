/*
 * Presents messages, questions and text requests through one reusable component. The public
 * functions reduce their arguments to a list of choices, and Show fills in the contents, measures
 * them, places the buttons and opens a new modal frame around the box. A click returns through
 * Answer, which passes the button's code and the stored user data to the listener and closes the
 * frame if the listener agrees.
 */
#include "gui/SafeMsgDialog.h"

#include "controls/framework/Picture.h"
#include "support/Log.h"

namespace
{
constexpr float maxTextWidth = 500.0f;
constexpr int margin = 10;
constexpr int buttonWidth = 70;
constexpr int buttonHeight = 24;
constexpr int fieldHeight = 24;
constexpr int iconSize = 46;

juce::String DefaultText (SafeMsgDialog::ButtonCode code)
{
    // The code is the index, so the order must follow ButtonCode: cancel is 0 and yes is 3.
    constexpr std::array texts { "Cancel", "OK", "No", "Yes" };
    return juce::translate (texts[(size_t) code]);
}
}

SafeMsgDialog::SafeMsgDialog (SafeDialogListener* owner, juce::Component* centredIn)
    : listener (owner), parent (centredIn)
{
    for (auto& button : buttons)
    {
        button.setWantsKeyboardFocus (true);
        // The answer code is read from the button's name at the click. PlaceButtons renames the
        // buttons for each box, so this handler needs binding only once.
        button.onClick = [this, &button] { Answer (button.getName().getTrailingIntValue()); };
        addChildComponent (button);
    }

    messageLabel.setJustificationType (juce::Justification::topLeft);
    messageLabel.setBorderSize ({});
    messageLabel.getProperties().set ("multiLine", "on");

    addAndMakeVisible (icon);
    addAndMakeVisible (messageLabel);
    addChildComponent (optionToggle);
}

SafeMsgDialog::~SafeMsgDialog() = default;

void SafeMsgDialog::showMessageBox (const juce::String& dialogId, AlertIconType iconType, const juce::String& title,
                                    const juce::String& message, const juce::String& buttonText, const juce::var& data)
{
    Show (dialogId, iconType, title, message, data, { { ok, buttonText, 'o' } });
}

void SafeMsgDialog::showOkCancelBox (const juce::String& dialogId, AlertIconType iconType, const juce::String& title,
                                     const juce::String& message, const juce::String& okText,
                                     const juce::String& cancelText, const juce::var& data)
{
    // Choices run from left to right, and the last one receives the focus, here cancel. The
    // shortcut letters stay the same when the caller supplies other texts.
    Show (dialogId, iconType, title, message, data, { { ok, okText, 'o' }, { cancel, cancelText, 'c' } });
}

void SafeMsgDialog::showYesNoBox (const juce::String& dialogId, AlertIconType iconType, const juce::String& title,
                                  const juce::String& message, const juce::String& yesText, const juce::String& noText,
                                  const juce::var& data)
{
    Show (dialogId, iconType, title, message, data, { { yes, yesText, 'y' }, { no, noText, 'n' } });
}

void SafeMsgDialog::showYesNoCancelBox (const juce::String& dialogId, AlertIconType iconType, const juce::String& title,
                                        const juce::String& message, const juce::String& yesText,
                                        const juce::String& noText, const juce::String& cancelText,
                                        const juce::var& data)
{
    Show (dialogId, iconType, title, message, data,
          { { yes, yesText, 'y' }, { no, noText, 'n' }, { cancel, cancelText, 'c' } });
}

void SafeMsgDialog::showGetTextBox (const juce::String& dialogId, AlertIconType iconType, const juce::String& title,
                                    const juce::String& message, const juce::String& initialText, const juce::var& data,
                                    const juce::String& okText, int maxLength, const juce::String& allowedCharacters)
{
    auto field = std::make_unique<juce::TextEditor> ("Text Input");
    // Left unconsumed by the field, Return can reach the shortcut of the ok button.
    field->setEscapeAndReturnKeysConsumed (false);
    field->setInputRestrictions (std::max (maxLength, 0), allowedCharacters);
    field->setText (initialText);
    field->selectAll();

    // The key 0 gives cancel no shortcut, and no letter serves as one in a box where the user
    // types.
    Show (dialogId, iconType, title, message, data, { { ok, okText, juce::KeyPress::returnKey }, { cancel, {}, 0 } },
          std::move (field));
}

// The choices must number from one to three: the last is used as an index without a check, and
// there are three buttons.
void SafeMsgDialog::Show (const juce::String& dialogId, AlertIconType iconType, const juce::String& title,
                          const juce::String& message, const juce::var& data, const std::vector<Choice>& choices,
                          std::unique_ptr<juce::TextEditor> field)
{
    userData = data;
    SetIcon (iconType);
    messageLabel.setText (message, juce::dontSendNotification);

    textEditor = std::move (field);
    // Assigning the new field has already destroyed the previous box's one. A null pointer is
    // ignored here, so other kinds of box end up without a field.
    addAndMakeVisible (textEditor.get());

    // Visibility is set before the exchange empties the text, and before the layout, which
    // reserves room for the toggle only if it is visible. Emptying the text keeps the option out
    // of the following box.
    optionToggle.setVisible (nextOptionText.has_value());
    optionToggle.setButtonText (std::exchange (nextOptionText, {}).value_or (""));
    optionToggle.setToggleState (false, juce::dontSendNotification);

    // Measuring comes first, because PlaceButtons reads the width and nextY that are set here.
    UpdateCommonStuff ((int) choices.size());
    PlaceButtons (choices);

    // The last button is the safe choice.
    defaultComponent =
        textEditor != nullptr ? static_cast<juce::Component*> (textEditor.get()) : &buttons[choices.size() - 1];
    // This comes last because it gives the focus to defaultComponent, which must already belong to
    // this box.
    ShowInDialog (title, dialogId);
}

void SafeMsgDialog::SetIcon (AlertIconType iconType)
{
    const auto* path = iconType == questionIcon  ? "gui/question.svg"
                       : iconType == warningIcon ? "gui/warning.svg"
                       : iconType == infoIcon    ? "gui/information.svg"
                                                 : nullptr;

    // Twice the size, to stay sharp when the editor is zoomed.
    icon.setImage (path != nullptr ? Picture::FromAsset (path)->Render (2 * iconSize, 2 * iconSize) : juce::Image());
    // Without a picture the icon has no width, so the message starts at 10 + 0 + 10 = 20 instead
    // of 10 + 46 + 10 = 66.
    icon.setBounds (margin, margin, path != nullptr ? iconSize : 0, path != nullptr ? iconSize : 0);
}

// Sizes the box around its message. With an icon, two buttons and a layout of 200 by 20, the label
// is 204 by 60 at x 66, so it ends at x 270 and y 70. The width becomes max (120, 280, 170) = 280,
// nextY is 80, and the height is 80 + 20 + 24 = 124.
void SafeMsgDialog::UpdateCommonStuff (int numButtons)
{
    juce::AttributedString text;
    text.append (messageLabel.getText(), messageLabel.getFont());

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (text, maxTextWidth);

    // The label breaks its lines by another routine than the layout, and needs a little slack to find the same ones.
    constexpr int slack = 4;
    messageLabel.setBounds (icon.getRight() + margin, margin, (int) layout.getWidth() + slack,
                            std::max (40, (int) layout.getHeight() + 4 * margin));

    int width = std::max ({ textEditor != nullptr ? 250 : 120, messageLabel.getRight() + margin,
                            numButtons * (buttonWidth + margin) + margin });
    nextY = messageLabel.getBottom() + margin;

    if (optionToggle.isVisible())
    {
        // The height goes first, since the look and feel may derive the text size, and so the
        // fitted width, from it.
        optionToggle.setSize (0, buttonHeight);
        optionToggle.changeWidthToFitText();
        width = std::max (width, optionToggle.getWidth() + 2 * margin);
    }

    if (textEditor != nullptr)
    {
        textEditor->setBounds (messageLabel.getX(), nextY, width - margin - messageLabel.getX(), fieldHeight);
        nextY += fieldHeight;
    }

    // The toggle sits directly below the button row, which starts at nextY + margin.
    optionToggle.setTopLeftPosition (margin, nextY + margin + buttonHeight);
    setSize (width, std::max (80, nextY + 2 * margin + buttonHeight
                                      + (optionToggle.isVisible() ? optionToggle.getHeight() : 0)));
}

void SafeMsgDialog::PlaceButtons (const std::vector<Choice>& choices)
{
    const int count = (int) choices.size();

    // All the buttons are visited, not just those in use, so that one left over from a box with
    // more choices is hidden and loses its shortcuts.
    for (int i = 0; i < (int) buttons.size(); ++i)
    {
        auto& button = buttons[(size_t) i];
        button.clearShortcuts();
        button.setVisible (i < count);

        if (i >= count)
            continue;

        const auto& choice = choices[(size_t) i];
        // A single button is centred; several are aligned to the right. In a box 280 wide, two
        // start at 280 - 160 = 120 and 280 - 80 = 200, which leaves the margin of 10 at the right
        // edge.
        const int x = count == 1 ? getWidth() / 2 - buttonWidth / 2 : getWidth() - (count - i) * (margin + buttonWidth);

        button.setBounds (x, nextY + margin, buttonWidth, buttonHeight);
        // The click handler and SetDefaultButton both read the code back from this name.
        button.setName (juce::String ((int) choice.code));
        button.setButtonText (choice.text.isNotEmpty() ? choice.text : DefaultText (choice.code));

        if (choice.key != 0)
            button.addShortcut (juce::KeyPress (choice.key));
    }
}

void SafeMsgDialog::ShowInDialog (const juce::String& title, const juce::String& dialogId)
{
    Log ("MsgDlg: " + title + ". Body => " + messageLabel.getText());

    frame = std::make_unique<SafeDialog> (true, false, false);
    // Set before showing, so that the frame's calls reach this box from the start.
    frame->listener = this;
    frame->ShowCentered (parent, this, title, dialogId);
    FocusDefaultComponent();
}

void SafeMsgDialog::SetDefaultButton (ButtonCode code)
{
    // Hidden buttons keep the name from an earlier box, so visibility has to be tested as well. If
    // no button matches, the default stays as it was.
    for (auto& button : buttons)
        if (button.isVisible() && button.getName().getTrailingIntValue() == code)
            defaultComponent = &button;

    FocusDefaultComponent();
}

void SafeMsgDialog::FocusDefaultComponent()
{
    // A frame covered by a newer modal one is disabled by the manager, and isEnabled takes parents
    // into account, so a covered box does not pull the focus to itself.
    if (defaultComponent != nullptr && defaultComponent->isShowing() && isEnabled())
        defaultComponent->grabKeyboardFocus();
}

juce::String SafeMsgDialog::GetTextResult() const
{
    return textEditor != nullptr ? textEditor->getText() : juce::String();
}

void SafeMsgDialog::Answer (int code)
{
    if (listener == nullptr || ! IsOpen())
        return;

    // The listener may show the next question in this box, or delete it: only the frame that was answered closes.
    const juce::WeakReference<SafeDialog> answered (frame.get());

    // The id and the data are passed as copies, because the listener may destroy the originals
    // during the call. Afterwards only the local weak reference is used, since this box may be
    // gone too.
    if (listener->OnSafeMsgButtonClicked (juce::String (frame->dialogId), code, juce::var (userData))
        && answered != nullptr && answered->IsOpen())
        answered->CloseDialog();
}

bool SafeMsgDialog::OnDialogClose (const juce::String& dialogId)
{
    // Closing by the frame does not pass through Answer, so the owner gets this call instead of a
    // button code. Without an owner the frame may close.
    return listener == nullptr || listener->OnDialogClose (dialogId);
}
