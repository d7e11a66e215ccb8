#pragma once

#include "gui/SafeDialog.h"

/** A modal message, question or one-line text request. The answer comes later, to the listener.

    An owner keeps one box and shows it again for each question. Empty button texts take the usual ones.
*/
class SafeMsgDialog final : public juce::Component, private SafeDialogListener
{
public:
    enum AlertIconType
    {
        noIcon,
        questionIcon,
        warningIcon,
        infoIcon
    };

    enum ButtonCode
    {
        cancel = 0,
        ok = 1,
        no = 2,
        yes = 3
    };

    SafeMsgDialog (SafeDialogListener* owner, juce::Component* centredIn);
    ~SafeMsgDialog() override;

    void showMessageBox (const juce::String& dialogId, AlertIconType iconType, const juce::String& title,
                         const juce::String& message, const juce::String& buttonText = {}, const juce::var& data = {});

    void showOkCancelBox (const juce::String& dialogId, AlertIconType iconType, const juce::String& title,
                          const juce::String& message, const juce::String& okText = {},
                          const juce::String& cancelText = {}, const juce::var& data = {});

    void showYesNoBox (const juce::String& dialogId, AlertIconType iconType, const juce::String& title,
                       const juce::String& message, const juce::String& yesText = {}, const juce::String& noText = {},
                       const juce::var& data = {});

    void showYesNoCancelBox (const juce::String& dialogId, AlertIconType iconType, const juce::String& title,
                             const juce::String& message, const juce::String& yesText = {},
                             const juce::String& noText = {}, const juce::String& cancelText = {},
                             const juce::var& data = {});

    /** A length below 1 and no allowed characters mean no restriction. */
    void showGetTextBox (const juce::String& dialogId, AlertIconType iconType, const juce::String& title,
                         const juce::String& message, const juce::String& initialText, const juce::var& data = {},
                         const juce::String& okText = {}, int maxLength = 0,
                         const juce::String& allowedCharacters = {});

    /** Empty unless the latest box asked for text. */
    juce::String GetTextResult() const;

    /** Puts an unticked option under the buttons of the next box only. */
    void OfferOptionInNextBox (const juce::String& text) { nextOptionText = text; }
    bool IsOptionTicked() const { return optionToggle.getToggleState(); }

    /** Moves the focus, and so what Return answers, away from the safe choice. */
    void SetDefaultButton (ButtonCode code);

    bool IsOpen() const { return frame != nullptr && frame->IsOpen(); }

    /** The open box's id, or the empty text. */
    juce::String GetDialogId() const { return IsOpen() ? frame->dialogId : juce::String(); }
    juce::String GetMessage() const { return messageLabel.getText(); }

private:
    struct Choice
    {
        ButtonCode code;
        juce::String text;
        int key;
    };

    void Show (const juce::String& dialogId, AlertIconType iconType, const juce::String& title,
               const juce::String& message, const juce::var& data, const std::vector<Choice>& choices,
               std::unique_ptr<juce::TextEditor> field = nullptr);
    void SetIcon (AlertIconType iconType);
    void UpdateCommonStuff (int numButtons);
    void PlaceButtons (const std::vector<Choice>& choices);
    void ShowInDialog (const juce::String& title, const juce::String& dialogId);
    void Answer (int code);
    void FocusDefaultComponent();

    bool OnDialogClose (const juce::String& dialogId) override;
    void OnSafeDialogShow() override { FocusDefaultComponent(); }

    SafeDialogListener* const listener;
    juce::Component* const parent;

    juce::ImageComponent icon;
    juce::Label messageLabel;
    std::unique_ptr<juce::TextEditor> textEditor;
    std::array<juce::TextButton, 3> buttons;
    juce::ToggleButton optionToggle;
    std::optional<juce::String> nextOptionText;

    int nextY = 0; ///< Below the message and the text field.
    juce::var userData;
    juce::WeakReference<juce::Component> defaultComponent;
    std::unique_ptr<SafeDialog> frame;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SafeMsgDialog)
};
