/*
 * Brings a loaded module into the window, swaps it for another build while the program runs, and
 * takes it down. A first load ends in OnSuccessfulCodeRezLoad, which sets flags and leaves further
 * work to the asynchronous update. ReloadPlugin carries the sound, dirty mark, parameter links,
 * theme and scale across the swap: it reads them before the old panel is shut down and applies
 * them to the new one. Both ReloadPlugin and UnloadPlugin hold a loading mark on core.hostState
 * around the shutdown.
 */
#include "gui/GuiManager.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "app/PSStandaloneFilterApp.h"
#include "app/PluginProcessor.h"
#include "cables/CableMgr.h"
#include "controls/framework/AutoParameter.h"
#include "controls/framework/PSLayout.h"
#include "gui/SafeDialogManager.h"
#include "mapping/ControlMappingManager.h"
#include "mapping/MPEManager.h"
#include "online/PSInternet.h"
#include "presets/PresetManager.h"
#include "settings/PSPrefs.h"
#include "store/SoftwareUpdater.h"
#include "store/WebStatusNoticeWindow.h"
#include "support/Log.h"
#include "toolbar/PSToolbar.h"

namespace
{
constexpr int deferredReloadMs = 1000;
constexpr int updateNoticeMs = 10000;
}

// Needs a module that has just loaded, because switching the MPE mode sends messages to it.
void GuiManager::OnSuccessfulCodeRezLoad()
{
    const auto& prefs = *PSPrefs::get();

    toolbar->setVisible (true);
    OnEnableMPEMode (MPEManager::IsModeOn());

    if (core.IsStandalone() && ! prefs.bWriteSharedLogin)
        bCommandLinePending = true;

    // A valid deferredState means that a state arrived while no module was loaded. The flags are
    // set before the update is triggered, so that it finds them in place.
    bLoadFailedState = deferredState.isValid();
    bLoadNewPluginMappings = ! core.IsStandalone();
    triggerAsyncUpdate();

    OfferAnyNewerRelease();

    if (container->GetThemes().size() > 1 && prefs.activeTheme.isNotEmpty())
        container->SetActiveTheme (prefs.activeTheme);

    if (auto* cables = container->GetCableMgr())
        cables->OnPrefsChanged();

    core.mpeManager->NotifyPluginMPESettings();
    OnPanelSizeChanged();

    // A run that only finishes an installation ends once nothing is left to fetch. The cache file says what this
    // machine lacks before the store can, once it is in.
    if (prefs.bFinishInstall)
        PSInternet::get()->catalog.OnceCacheIsIn (
            [gui = juce::Component::SafePointer<GuiManager> (this)]
            {
                // This can run long after the load, so the window may be gone by now. In a plug-in
                // there is no application to quit, and the call below is skipped.
                auto& client = *PSInternet::get();

                if (gui == nullptr || client.HasActiveDownloads() || client.catalog.NumUpdatesToDownload (true) != 0)
                    return;

                Log ("Quitting After getting all machine level stuff 1");

                if (auto* app = gui->GetAppIfStandalone())
                    app->systemRequestedQuit();
            });
}

void GuiManager::OfferAnyNewerRelease()
{
    if (softwareUpdater != nullptr && softwareUpdater->HasUpdate())
    {
        // Raised first, because in ask mode OnUpdateFromServer returns without a question when
        // this flag is down.
        PSInternet::get()->catalog.bUpdatesToOffer = true;
        OnUpdateFromServer();
    }
}

void GuiManager::ResetMPE()
{
    if (core.mpeManager != nullptr)
        core.mpeManager->Clear (false);
}

// With deferred set, this only clears menus, dialogs, toolbar items and drop extensions, then
// starts a one-second timer. The swap itself needs a call without it, which clears them again in
// case something was opened during the wait.
void GuiManager::ReloadPlugin (bool deferred)
{
    if (PSPrefs::get()->LoadPluginLocally)
        return;

    juce::PopupMenu::dismissAllActiveMenus();
    SafeDialogManager::get()->CloseModalDialogs();
    toolbar->RemoveAllCustomToolbarItems();
    dropFileExtensions.clear();

    if (deferred)
        return startTimer (deferredReloadTimer, deferredReloadMs);

    Log ("GuiManager::ReloadPlugin() ENTER");
    // Read while the old panel still stands; it sizes the new one further down.
    const double scale = GetTransformScale();

    // Found again by name: the new panel's controls have new handles.
    std::vector<std::pair<juce::String, AutoParameter*>> parameters;

    if (! core.IsStandalone())
    {
        // Parameters let go of their controls before the shutdown, so that none is left pointing
        // into the old panel. Controls without a parameter are passed over.
        container->ForEachControl (
            [&] (PSComponent& control)
            {
                if (auto* parameter = core.processor.GetAutoParameter (control.GetControllerID()))
                {
                    parameter->SetComponent (nullptr);
                    parameters.emplace_back (control.GetName(), parameter);
                }
            });
    }

    // Saving the sound marks it clean; the mark that it had comes back with it.
    const bool wasDirty = bPresetDirty;
    const auto record = presetManager->curPreset;
    juce::ValueTree sound ("curState");
    presetManager->SavePreset (sound, record, true, false);
    const auto theme = container->GetActiveTheme();

    ResetMPE();
    // Held off during the load and put back below whether or not the load succeeds.
    container->bAllowInitialSize = false;
    bool loaded = false;

    {
        // The audio blocks leave the module alone from here until the new one has its sound.
        const ScopedLoadingMark loading (core.hostState);
        // The order counts: the old panel goes down, a waiting update is made ready, and only then
        // does the load look for a file. Images are released after the shutdown because the cache
        // keeps those still in use.
        container->OnShutDown();
        PSInternet::get()->catalog.ReadyUpdatedPluginForLoadingIfAvailable();
        juce::ImageCache::releaseUnusedImages();

        loaded = container->LoadExistingCodeRezFile();

        if (loaded)
        {
            // The sound comes from a temporary tree, so the record of the real preset is put back
            // once it has loaded.
            if (presetManager->LoadPreset (sound, false))
                presetManager->curPreset = record;

            // The messages of the load must not decide the mark after it is put back.
            undoManager.dispatchPendingMessages();
            presetManager->dispatchPendingMessages();
            bIgnoreNextUndoChange = false;
            SetPresetDirty (wasDirty);
            UpdateToolbar();
            core.mpeManager->NotifyPluginMPESettings();

            if (! core.IsStandalone())
            {
                // A control that the new build no longer has leaves its parameter without a
                // component.
                for (const auto& [name, parameter] : parameters)
                    if (auto control = container->GetPSComponentByName (name))
                        parameter->SetComponent (control.get());

                core.processor.NotifyHostOfNewParameters();
            }

            if (auto* app = GetAppIfStandalone())
                app->UpdateWindowTitle();

            // The build that played before is no news.
            if (! container->restoredPreviousBuild)
                statusNotice->ShowCustomMessage (
                    "A new update of " + PSPrefs::get()->identity.productName + " has been installed.", updateNoticeMs);
        }
    }

    container->bAllowInitialSize = true;

    // The new build's layout may have other dimensions, so its default size is set before the old
    // scale is applied to it.
    if (auto* layout = container->GetLayout (core.hostState.currentLayoutName))
    {
        if (scale > 0.0)
        {
            container->SetDefaultSize (layout->width, layout->height);
            ResizeEditor (scale);

            if (! core.IsStandalone())
                PSPrefs::get()->lastPluginZoom = scale;
        }

        layout->ShowLayout();
    }

    if (loaded)
    {
        if (theme.isNotEmpty())
            container->SetActiveTheme (theme);

        // Mappings still hold the handles of the old panel's controls until this call.
        core.mappingManager->RefreshControlHandles();
        // The user may have asked for the toolbar to keep quiet about updates.
        toolbar->ShowUpdateItem (HasUpdatesAvailable() && PSPrefs::get()->bShouldShowUpdatesOnToolbar);

        // As after any load: a newer application is offered at the next look at the user's products.
        if (softwareUpdater != nullptr && softwareUpdater->HasUpdate())
            PSInternet::get()->catalog.bUpdatesToOffer = true;
    }

    Log ("GuiManager::ReloadPlugin() EXIT");
}

// Works without a module too: clearing the preset and MPE is then skipped, while the panel,
// toolbar and side panel are still taken down.
void GuiManager::UnloadPlugin()
{
    Log ("GuiManager::Unload Plugin enter");
    SafeDialogManager::get()->CloseModalDialogs();

    {
        const ScopedLoadingMark loading (core.hostState);

        // Done before the shutdown, while there is still a module to clear.
        if (core.GetModule() != nullptr)
        {
            presetManager->ClearPreset();
            ResetMPE();
        }

        container->OnShutDown();
        dropFileExtensions.clear();
        toolbar->RemoveAllCustomToolbarItems();
        toolbar->setVisible (false);
    }

    // Listeners are told only if the side panel was open. The resize comes last, when both the
    // toolbar and the side panel are gone.
    ShowTabWindow (false, PSTabPages::none, true);
    TriggerResize();
    Log ("GuiManager::Unload Plugin exit");
}
