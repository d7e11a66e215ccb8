/*
 * Opens message boxes and acts on their answers. A box is opened under an id, and its answer
 * reaches OnSafeMsgButtonClicked with that id and the user data given at opening, so the id
 * strings must match on both sides. The quit question takes two rounds: MayQuit refuses and asks,
 * a Yes sets bQuitConfirmed and requests the quit again, and the next MayQuit uses the flag up. A
 * startup error waits in two strings until the window is showing.
 */
#include "gui/GuiManager.h"

#include "app/PSCore.h"
#include "app/PluginProcessor.h"
#include "mapping/ControlMappingManager.h"
#include "online/PSInternet.h"
#include "presets/PresetManager.h"
#include "settings/PSPrefs.h"
#include "store/SoftwareUpdater.h"
#include "support/Log.h"

#include <ModuleNotifications.h>

void GuiManager::DoMsgBox (const juce::String& dialogId, const juce::String& title, const juce::String& text,
                           SafeMsgDialog::AlertIconType icon, bool yesNo, const juce::String& userData, bool withOption,
                           bool, const juce::String& optionText)
{
    // Must come before the box is opened, as the option goes to the next box shown.
    if (withOption)
        msgBox->OfferOptionInNextBox (optionText);

    if (yesNo)
        msgBox->showYesNoBox (dialogId, icon, title, text, {}, {}, userData);
    else
        msgBox->showMessageBox (dialogId, icon, title, text, {}, userData);

    if (yesNo && withOption)
        msgBox->SetDefaultButton (SafeMsgDialog::yes);
}

// True lets the quit go ahead. The flag is tested first so that each call clears it, even with a
// clean preset. With LoadLastPresetStandalone on, a dirty preset passes if the session could be
// written; with it off, it passes unless a save has failed.
bool GuiManager::MayQuit()
{
    // A Yes counts for the request that it answered only, which another question may still stop.
    if (std::exchange (bQuitConfirmed, false) || ! bPresetDirty || core.GetModule() == nullptr)
        return true;

    // Written now as well as at the end, so that a disk that cannot take it is found while the user can still act.
    if (PSPrefs::get()->LoadLastPresetStandalone ? core.processor.WriteLastSession().isNotEmpty() : ! bSaveFailed)
        return true;

    Log ("Asking before quitting: the unsaved changes cannot be kept.");
    msgBox->showYesNoBox ("quitUnsaved", SafeMsgDialog::questionIcon, juce::translate ("Quit Without Your Changes?"),
                          juce::translate ("Your changes to this preset could not be saved, and quitting now would "
                                           "lose them. The disk may be full or read-only. Quit anyway?"));
    return false;
}

// For newDoc and the two questions about a dirty preset, a code that is neither yes nor no does
// nothing, so the edited sound stays. ModuleQuestion reports such a code as 0.0, like a No.
bool GuiManager::OnSafeMsgButtonClicked (const juce::String& dialogId, int code, const juce::var& userData)
{
    const bool yes = code == SafeMsgDialog::yes;
    const bool no = code == SafeMsgDialog::no;

    if (dialogId == "newDoc")
    {
        if (no)
            OnNewPresetClicked (true);
        else if (yes)
            presetManager->DoSaveWindow();
    }
    else if (dialogId == "programChangeSwitchDirty" || dialogId == "droppedPresetFile")
    {
        if (yes)
        {
            presetManager->DoSaveWindow();
        }
        else if (no && dialogId == "droppedPresetFile")
        {
            LoadDroppedPreset (userData.toString());
        }
        else if (no)
        {
            presetManager->ClearPreset();
            bIgnoreNextUndoChange = false;
            SetPresetDirty (false);
            presetManager->LoadPreset ((int) userData);
        }
    }
    else if (dialogId == "importPresetName")
    {
        if (code == SafeMsgDialog::ok)
            ImportDroppedCollection (msgBox->GetTextResult());
    }
    else if (dialogId == "unlearnall" && yes)
    {
        undoManager.BeginStep (juce::translate ("Unlearn MIDI"));
        core.mappingManager->UnlearnAll();
    }
    else if (dialogId == "quitUnsaved" && yes)
    {
        // Set before the request, as MayQuit would otherwise find the changes unsaved and ask
        // again.
        bQuitConfirmed = true;
        juce::JUCEApplicationBase::getInstance()->systemRequestedQuit();
    }
    else if (dialogId == "mpeWarning")
    {
        PSPrefs::get()->bDisplayMPEWarning = ! msgBox->IsOptionTicked();
    }
    else if (dialogId == "askToUpdate")
    {
        auto& catalog = PSInternet::get()->catalog;

        if (yes)
        {
            if (softwareUpdater != nullptr && softwareUpdater->HasUpdate())
                softwareUpdater->DownloadInstallerInWebBrowser();

            catalog.DownloadAllPurchasedProducts (false);
        }

        // Noted after a No as well, since OnUpdateFromServer compares these numbers before it asks
        // again.
        auto& prefs = *PSPrefs::get();
        prefs.lastPluginBuildNumWeAskedAbout = catalog.GetPluginModuleInfo().compatibleBuild;
        prefs.lastInstallerBuildWeAskedAbout = catalog.GetInstallerItem().revisionNumberOnServer;
    }
    else if (dialogId == "ModuleQuestion")
    {
        // The message carries a bare pointer into this string, which ends with the block, so a
        // receiver must copy what it wants to keep.
        auto questionID = userData.toString().toStdString();
        core.SendModuleMessage (ModuleNotifications::questionAnswered,
                                { .value = yes ? 1.0 : 0.0, .data = questionID.data() });
    }
    else if (dialogId == "ModuleText" && code == SafeMsgDialog::ok)
    {
        // The receiver gets two C strings, the request id first and the entered text second.
        auto requestID = userData.toString().toStdString();
        auto text = msgBox2->GetTextResult().toStdString();
        const char* texts[] = { requestID.c_str(), text.c_str() };
        core.SendModuleMessage (ModuleNotifications::textEntered, { .data = texts });
    }

    return true;
}

// Holds one error: a second one replaces a first that has not been shown yet.
void GuiManager::SetStartupError (const juce::String& title, const juce::String& text)
{
    startupErrorTitle = title;
    startupErrorText = text;
    Log ("Startup Error: title='" + title + "' body='" + text + "'");

    if (isShowing())
        triggerAsyncUpdate();
}

// Emptying both strings as they are passed on makes an error appear once. An empty title means
// that nothing is waiting.
void GuiManager::ShowStartupError()
{
    if (startupErrorTitle.isNotEmpty() && isShowing())
        DoMsgBox ("startupError", std::exchange (startupErrorTitle, {}), std::exchange (startupErrorText, {}),
                  SafeMsgDialog::warningIcon);
}
