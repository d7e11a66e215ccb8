#pragma once

#include "gui/SafeMsgDialog.h"

class PSInternet;

/** Asks for the store account's e-mail and password, and follows the outcome of the login. */
class LoginWindow final : public juce::Component, private SafeDialogListener, private juce::ActionListener
{
public:
    explicit LoginWindow (PSInternet& owner);
    ~LoginWindow() override;

    void ShowOver (juce::Component& parent);
    bool IsOpen() const { return dialog != nullptr && dialog->IsOpen(); }
    bool IsOpenOver (const juce::Component& parent) const { return IsOpen() && dialog->GetReference() == &parent; }

    void paint (juce::Graphics& g) override;

private:
    void AddField (juce::Label& label, juce::TextEditor& editor, int y);
    void OnTextChanged();
    void LogIn();
    void EnableControls (bool enabled);
    void FocusField();
    void ShowFailure (const char* dialogId, const char* title, const char* text);
    void StopFollowing();

    void actionListenerCallback (const juce::String& message) override;
    bool OnDialogClose (const juce::String& dialogId) override;
    void OnSafeDialogShow() override;

    PSInternet& client;

    juce::ImageComponent picture { "Image" };
    juce::TextButton createAccountButton { "Create Account Button" };
    juce::TextButton logInButton { "Login" };
    juce::Label emailLabel { "Email Label", juce::translate ("Email:") };
    juce::Label passwordLabel { "Password Label", juce::translate ("Password:") };
    juce::TextEditor emailEditor { "Email" };
    juce::TextEditor passwordEditor { "Password", '*' };
    juce::HyperlinkButton forgotPasswordLink { juce::translate ("Forgot your password?"), {} };
    juce::Label instructions { "Instructions" };

    std::unique_ptr<SafeDialog> dialog;
    SafeMsgDialog messageBox { this, this };
};
