#include "gui/GuiManager.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "app/PSStandaloneFilterApp.h"
#include "cables/CableMgr.h"
#include "gui/PresetRecordState.h"
#include "gui/SafeDialogManager.h"
#include "mapping/ControlMappingManager.h"
#include "online/PSInternet.h"
#include "online/StoreMessages.h"
#include "presets/PresetDB.h"
#include "presets/PresetFiles.h"
#include "presets/PresetManager.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"
#include "support/SafeFile.h"
#include "toolbar/MIDIButton.h"
#include "toolbar/PSToolbar.h"
#include "toolbar/ToolbarItemIDs.h"

namespace
{
constexpr int quitAfterInstallMs = 10000;
constexpr auto lastSessionFileName = "LastSession.preset";
}

void GuiManager::actionListenerCallback (const juce::String& message)
{
    if (bShuttingDown)
        return;

    if (message == SDM_SHOWING_MODAL || message == SDM_CLOSING_MODAL)
    {
        sendActionMessage (message);

        if (message == SDM_CLOSING_MODAL)
            GiveWaitingImportAnswers();
    }
    else if (message == CATALOG_PLUGIN_DOWNLOADED)
    {
        OnModuleDownloaded();
    }
    else if (message == MSG_ALL_PRODUCTS_DOWNLOADED)
    {
        OnAllProductsDownloaded();
    }
    else if (message == PREFS_CHANGED_MESSAGE)
    {
        if (auto* cables = container->GetCableMgr())
            cables->OnPrefsChanged();

        container->OnPrefsChanged();
        UpdateToolbar();
    }
    else if (message == MSG_NOTIFICATION_RECEIVED)
    {
        if (isShowing())
            ShowAnyNotifications();
    }
    else if (message == FULL_USER_CATALOG_RECEIVED)
    {
        OnUpdateFromServer();
    }
    else if (message == CATALOG_READ_FROM_DISK)
    {
        // The cache file is read beside the start, and may only now say that a newer release exists.
        if (core.GetModule() != nullptr)
            OfferAnyNewerRelease();
    }
    else if (message == CATALOG_PLUGIN_UPDATED)
    {
        ReloadPlugin (true);
    }
    else if (message == APP_NEW_COMMAND_LINE)
    {
        if (PSPrefs::get()->bWriteSharedLogin)
            return;

        if (auto* app = GetAppIfStandalone())
            commandLineFile = app->GetLatestLaunch().file;

        bCommandLinePending = true;
        triggerAsyncUpdate();
    }
}

void GuiManager::SetCommandLineFile (const juce::File& file)
{
    commandLineFile = file;
}

void GuiManager::OnAllProductsDownloaded()
{
    if (PSInternet::get()->catalog.NumUpdatesToDownload (false) == 0)
        toolbar->ShowUpdateItem (false);

    if (PSPrefs::get()->bFinishInstall && container->CodeRezFileExists())
    {
        Log ("Setting 10 second timer...then quitting");
        startTimer (quitAfterInstallTimer, quitAfterInstallMs);
    }
}

void GuiManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &undoManager)
    {
        // The history's message after a load or a blank preset, which must not mark the new sound as modified.
        if (std::exchange (bIgnoreNextUndoChange, false))
            return;

        SetPresetDirty (true);
        UpdateToolbar();
    }
    else if (presetManager != nullptr && source == static_cast<juce::ChangeBroadcaster*> (presetManager.get()))
    {
        // A new current preset is a clean one, unless it was asked to skip this message: a restored session that
        // still counts as unsaved, or lists that changed under the same sound.
        if (! std::exchange (bIgnoreNextPresetChange, false))
        {
            bIgnoreNextUndoChange = false;
            SetPresetDirty (false);
        }

        UpdateToolbar();

        // A program change that came while a preset was still loading waits for that load to settle.
        if (bProgramChangePending)
            triggerAsyncUpdate();
    }
}

void GuiManager::handleAsyncUpdate()
{
    if (bShuttingDown)
        return;

    const bool hasModule = core.GetModule() != nullptr;

    if (std::exchange (bFirstPaint, false))
    {
        // For notifications that came before there was a window; one that is shown already stays.
        if (notificationDialog == nullptr)
            ShowAnyNotifications();

        if (isShowing() && ! hasKeyboardFocus (true))
            grabKeyboardFocus();
    }

    if (std::exchange (bDelayedZoom, false))
    {
        Log ("Doing delayed zoom of " + juce::String (zoom));
        ShowTabWindow (bShowingTab, currentTab, true);
        SetZoom (zoom, false);
    }

    if (bCommandLinePending.exchange (false))
        LoadCommandLineFile();

    // Taken before it is served, so that a change that comes in meanwhile is served by the next update. One that
    // comes while a preset is still loading would be refused by the preset manager, so it waits for the load's end.
    if (bProgramChangePending.exchange (false))
    {
        if (presetManager != nullptr && presetManager->bLoadingPreset)
            bProgramChangePending = true;
        else
            OnProgramChange (pendingProgram, false);
    }

    if (bMidiActivity.exchange (false) && toolbar != nullptr)
        if (auto* light = toolbar->FindItemAs<MIDIButton> (ToolbarItemIDs::midiLearn))
            light->Blink();

    ShowStartupError();

    if (hasModule && bRestoreLastPreset.exchange (false))
        RestoreLastPreset();

    if (std::exchange (bLoadFailedState, false))
    {
        Log ("Loading Failed Plugin State");
        LoadPluginStateFromValueTree (std::exchange (deferredState, {}));
    }

    if (hasModule && bLoadGlobalMappings.exchange (false))
        core.mappingManager->LoadGlobalMappings (true);

    if (hasModule && std::exchange (bLoadNewPluginMappings, false))
        core.mappingManager->LoadGlobalMappings (false);

    if (std::exchange (bZoomFromSettingsPending, false))
        SetZoom (PSPrefs::get()->WindowZoom, true);
}

void GuiManager::LoadCommandLineFile()
{
    if (core.GetModule() == nullptr || ! core.IsStandalone())
        return;

    const auto path = commandLineFile.getFullPathName().removeCharacters ("\"");

    if (! IsExistingFile (path))
        return;

    // A file opened from outside replaces the sound as a dropped one does, so an edit is asked about the same way.
    if (bPresetDirty && PSPrefs::get()->bAskToSave)
    {
        bRestoreLastPreset = false;
        return msgBox->showYesNoCancelBox (
            "droppedPresetFile", SafeMsgDialog::questionIcon, juce::translate ("Save Your Changes?"),
            juce::translate ("Would you like to save your changes before proceeding?"), {}, {}, {}, path);
    }

    if (! presetManager->LoadPreset (path, true))
        return;

    // The last session's sound is restored after this, unless the launch's own file took its place.
    bRestoreLastPreset = false;

    if (! path.contains (presetManager->presetDB.GetUserPresetRoot()))
        presetManager->DoSaveWindow();
}

void GuiManager::RestoreLastPreset()
{
    auto& prefs = *PSPrefs::get();
    const auto path = prefs.LastPresetLoadedForStandalone;
    bool restored = false;

    if (path.isNotEmpty())
    {
        if (IsExistingFile (path))
        {
            presetManager->bRestoring = true;
            restored = presetManager->LoadPreset (path, false);
            presetManager->bRestoring = false;
        }

        if (! restored)
            prefs.LastPresetLoadedForStandalone = {};
    }

    const auto lastSession =
        juce::File (PSInternet::get()->catalog.GetProductCacheFolder ({})).getChildFile (lastSessionFileName);

    if (! restored)
    {
        // The sound that was never saved is in no other file, and the next quit would write over it.
        if (path.isNotEmpty() && juce::File (path) == lastSession)
            if (const auto kept = KeepAside (lastSession); kept != juce::File())
                Log ("The last session could not be loaded, and is kept as " + kept.getFullPathName());

        bIgnoreNextUndoChange = false;
        SetPresetDirty (false);
        return;
    }

    // The history that the load cleared sends its message later, and must not decide the mark.
    undoManager.dispatchPendingMessages();
    bIgnoreNextUndoChange = false;

    // The last session's sound was never saved, so it still counts as unsaved.
    if (juce::File (path) == lastSession)
    {
        bIgnoreNextPresetChange = true;
        SetPresetDirty (true);
    }
    else
    {
        SetPresetDirty (false);
    }

    if (const auto record = juce::ValueTree::fromXml (prefs.LastPresetRecordForStandalone); record.isValid())
        ReadPresetRecord (record, presetManager->curPreset);

    UpdateToolbar();
}

void GuiManager::timerCallback (int timerID)
{
    switch (timerID)
    {
        case smoothScrollTimer: StepSmoothScroll(); break;
        case autoScrollTimer: AutoScroll(); break;

        case quitAfterInstallTimer:
            // Not stopped: a quit that was refused is asked for again.
            Log ("Quitting After getting Delayed Timer");

            if (auto* app = GetAppIfStandalone())
                app->systemRequestedQuit();

            break;

        case deferredReloadTimer:
            stopTimer (deferredReloadTimer);
            ReloadPlugin (false);
            break;
    }
}
