#include "gui/GuiManager.h"

#include "app/PSCore.h"
#include "mapping/ControlMappingManager.h"
#include "presets/PresetManager.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"

void GuiManager::DoMsgBox (const juce::String& dialogId, const juce::String& title, const juce::String& text,
                           SafeMsgDialog::AlertIconType icon, bool yesNo, const juce::String& userData, bool withOption,
                           bool, const juce::String& optionText)
{
    if (withOption)
        msgBox->OfferOptionInNextBox (optionText);

    if (yesNo)
        msgBox->showYesNoBox (dialogId, icon, title, text, {}, {}, userData);
    else
        msgBox->showMessageBox (dialogId, icon, title, text, {}, userData);

    if (yesNo && withOption)
        msgBox->SetDefaultButton (SafeMsgDialog::yes);
}

bool GuiManager::OnSafeMsgButtonClicked (const juce::String& dialogId, int code, const juce::var&)
{
    if (dialogId == "unlearnall" && code == SafeMsgDialog::yes)
    {
        undoManager.BeginStep (juce::translate ("Unlearn MIDI"));
        core.mappingManager->UnlearnAll();
    }
    else if (dialogId == "newDoc" && code == SafeMsgDialog::yes && presetManager != nullptr)
    {
        presetManager->DoSaveWindow();
    }
    else if (dialogId == "newDoc" && code == SafeMsgDialog::no)
    {
        OnNewPresetClicked (true);
    }
    else if (dialogId == "mpeWarning")
    {
        PSPrefs::get()->bDisplayMPEWarning = ! msgBox->IsOptionTicked();
    }

    return true;
}

void GuiManager::SetStartupError (const juce::String& title, const juce::String& text)
{
    startupErrorTitle = title;
    startupErrorText = text;
    Log ("Startup Error: title='" + title + "' body='" + text + "'");

    if (isShowing())
        triggerAsyncUpdate();
}

void GuiManager::ShowStartupError()
{
    if (startupErrorTitle.isNotEmpty() && isShowing())
        DoMsgBox ("startupError", std::exchange (startupErrorTitle, {}), std::exchange (startupErrorText, {}),
                  SafeMsgDialog::warningIcon);
}
