#include "store/LoginWindow.h"

#include "controls/framework/Picture.h"
#include "gui/SafeDialogManager.h"
#include "online/PSInternet.h"
#include "platform/Opener.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"

namespace
{
constexpr auto loginDialogId = "login";
constexpr int shortestPassword = 5;
constexpr float fontHeight = 15.0f;

bool IsAcceptableEmail (const juce::String& text)
{
    const int at = text.indexOfChar ('@');
    return at > 0 && text.lastIndexOfChar ('.') >= at + 2 && ! text.endsWithChar ('.');
}

juce::String PasswordResetPage()
{
    return PSPrefs::get()->store.productionURL + "/password/reset";
}

void SetDimming (float alpha)
{
    if (auto* manager = SafeDialogManager::safeDialogMgrPtr)
        manager->SetBackgroundAlpha (alpha);
}
}

LoginWindow::LoginWindow (PSInternet& owner) : client (owner)
{
    // Twice the size, to stay sharp when the editor is zoomed.
    picture.setImage (Picture::FromAsset ("store/login.svg")->Render (1000, 452));
    picture.setBounds (16, 8, 368, 184);

    instructions.setFont (fontHeight);
    instructions.setJustificationType (juce::Justification::centred);
    instructions.setBounds (16, 197, 368, 32);

    AddField (emailLabel, emailEditor, 234);
    AddField (passwordLabel, passwordEditor, 266);

    // The link has no address of its own, which the framework would open through a shell.
    forgotPasswordLink.setColour (juce::HyperlinkButton::textColourId, { 232, 229, 50 });
    forgotPasswordLink.setTooltip (PasswordResetPage());
    forgotPasswordLink.setBounds (86, 295, 216, 20);
    forgotPasswordLink.onClick = [this]
    { OpenWebAddress (PasswordResetPage() + "?email=" + juce::URL::addEscapeChars (emailEditor.getText(), true)); };

    createAccountButton.setButtonText (juce::translate ("Create Account..."));
    createAccountButton.setBounds (16, 322, 150, 24);
    createAccountButton.onClick = [this] { OpenWebAddress (client.GetBaseURL() + "/register"); };

    logInButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    logInButton.setBounds (312, 322, 70, 24);
    logInButton.onClick = [this] { LogIn(); };

    for (auto* child : std::initializer_list<Component*> { &picture, &instructions, &forgotPasswordLink,
                                                           &createAccountButton, &logInButton })
        addAndMakeVisible (child);

    setSize (400, 360);
}

LoginWindow::~LoginWindow()
{
    StopFollowing();
}

void LoginWindow::AddField (juce::Label& label, juce::TextEditor& editor, int y)
{
    label.setFont ({ fontHeight, juce::Font::bold });
    label.setJustificationType (juce::Justification::centredRight);
    label.setBounds (16, y, 104, 24);
    addAndMakeVisible (label);

    editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    editor.setEscapeAndReturnKeysConsumed (false);
    editor.setBounds (128, y, 256, 24);
    editor.onTextChange = [this] { OnTextChanged(); };
    addAndMakeVisible (editor);
}

void LoginWindow::paint (juce::Graphics& g)
{
    g.fillAll ({ 40, 40, 40 });
}

void LoginWindow::ShowOver (juce::Component& parent)
{
    const auto session = client.GetWebVars();
    const auto& productName = PSPrefs::get()->identity.productName;

    client.addActionListener (this);
    emailEditor.setText (session.email, false);
    passwordEditor.setText (session.password, false);
    instructions.setText (client.bLoggedIn ? ""
                                           : "To use the " + productName + " please login to the Tamsel Audio server.",
                          juce::dontSendNotification);
    EnableControls (true);
    OnTextChanged();

    dialog = std::make_unique<SafeDialog> (true, false, false);
    dialog->listener = this;
    dialog->bScaleToFit = true;
    SetDimming (0.0f);
    dialog->ShowCentered (&parent, this, client.bUseStagingServer ? "Login (TEST SERVER)" : "Login", loginDialogId);
}

void LoginWindow::FocusField()
{
    if (isShowing() && isEnabled())
        (emailEditor.isEmpty() ? emailEditor : passwordEditor).grabKeyboardFocus();
}

void LoginWindow::OnSafeDialogShow()
{
    FocusField();
    Log ("Showing the login window");
}

void LoginWindow::OnTextChanged()
{
    logInButton.setEnabled (IsAcceptableEmail (emailEditor.getText())
                            && passwordEditor.getTotalNumChars() >= shortestPassword);
}

void LoginWindow::LogIn()
{
    client.LogIn (nullptr, emailEditor.getText().toLowerCase().trim(), passwordEditor.getText());
    EnableControls (false);
}

void LoginWindow::EnableControls (bool enabled)
{
    logInButton.setEnabled (enabled);
    emailEditor.setEnabled (enabled);
    passwordEditor.setEnabled (enabled);
}

void LoginWindow::actionListenerCallback (const juce::String& message)
{
    EnableControls (true);

    if (message == MSG_RESULT_LOGGED_IN)
    {
        dialog->CloseDialog();
        StopFollowing();
    }
    else if (message == MSG_RESULT_LOGIN_FAILED)
    {
        ShowFailure ("login-failed", "Login Failed",
                     "There was a problem logging in. Please double check your email and password and try again.");
    }
    else if (message == MSG_RESULT_NO_INTERNET)
    {
        ShowFailure ("no-internet", "Internet Issue",
                     "There was a problem logging in. Please make sure you have an internet connection and that there "
                     "aren't any firewalls blocking the software and try again.");
    }
}

void LoginWindow::ShowFailure (const char* dialogId, const char* title, const char* text)
{
    // The box hands the focus back to where it found it.
    FocusField();
    messageBox.showMessageBox (dialogId, SafeMsgDialog::warningIcon, juce::translate (title), juce::translate (text));
}

bool LoginWindow::OnDialogClose (const juce::String& dialogId)
{
    if (dialogId != loginDialogId)
        return false;

    StopFollowing();
    return true;
}

void LoginWindow::StopFollowing()
{
    client.removeActionListener (this);
    SetDimming (SafeDialogManager::defaultBackgroundAlpha);
}
