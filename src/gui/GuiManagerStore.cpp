/*
 * Puts downloaded modules to use and decides whether to offer, fetch or ignore updates. UpdateMode
 * steers it: never stops at once, ask puts a question, and other modes start downloads directly.
 * Answers to the askToUpdate box are handled in OnSafeMsgButtonClicked, which records the builds
 * asked about. Notifications from the server are shown here as well.
 */
#include "gui/GuiManager.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "app/PSStandaloneFilterApp.h"
#include "online/PSInternet.h"
#include "settings/PSPrefs.h"
#include "store/NotificationDialog.h"
#include "store/SoftwareUpdater.h"
#include "support/Log.h"
#include "toolbar/PSToolbar.h"

void GuiManager::OnModuleDownloaded()
{
    if (PSPrefs::get()->LoadPluginLocally)
        return;

    const auto file = container->GetCodeRezFile();

    if (file == juce::File())
        return;

    // A running module is swapped through the deferred reload; with none loaded, the file is
    // loaded at once and set up as a first load.
    if (core.GetModule() != nullptr)
    {
        ReloadPlugin (true);
    }
    else if (container->LoadExistingCodeRezFile())
    {
        OnSuccessfulCodeRezLoad();
        ResizeWindowToFitOnscreen();

        if (auto* app = GetAppIfStandalone())
            app->UpdateWindowTitle();
    }
    else
    {
        Log ("Problem loading code rez " + file.getFullPathName());
    }

    if (PSInternet::get()->catalog.NumUpdatesToDownload (false) == 0)
        toolbar->ShowUpdateItem (false);
}

bool GuiManager::HasUpdatesAvailable() const
{
    const auto& catalog = PSInternet::get()->catalog;
    const auto module = catalog.GetPluginModuleInfo();

    // The module test is for inequality, not for a higher number: with a compatible build of 42,
    // both 41 and 43 count as an update.
    return catalog.NumUpdatesToDownload (false) > 0 || (softwareUpdater != nullptr && softwareUpdater->HasUpdate())
           || module.revisionNumber != module.compatibleBuild;
}

void GuiManager::OnUpdateFromServer()
{
    auto& prefs = *PSPrefs::get();
    const int mode = prefs.UpdateMode;

    if (mode == UpdateModes::never)
        return;

    const bool available = HasUpdatesAvailable();
    toolbar->ShowUpdateItem (available && prefs.bShouldShowUpdatesOnToolbar);

    if (! available)
        return;

    auto& catalog = PSInternet::get()->catalog;
    const auto module = catalog.GetPluginModuleInfo();
    const auto installer = catalog.GetInstallerItem();

    // One question at a time.
    if (msgBox->getParentComponent() != nullptr && msgBox->isShowing())
        return;

    if (mode == UpdateModes::ask)
    {
        // Taking the flag down here allows one question per offer, even if the next test then
        // finds nothing new to ask about.
        if (! catalog.bUpdatesToOffer.exchange (false))
            return;

        // Both numbers must match the recorded ones to keep quiet; a change in either brings the
        // question back.
        if (module.compatibleBuild == prefs.lastPluginBuildNumWeAskedAbout
            && installer.compatibleBuild == prefs.lastInstallerBuildWeAskedAbout)
            return;

        msgBox->showYesNoBox ("askToUpdate", SafeMsgDialog::questionIcon, juce::translate ("Install updates?"),
                              juce::translate ("Updates are available. Would you like to install them?"));
        return;
    }

    prefs.lastPluginBuildNumWeAskedAbout = module.compatibleBuild;
    prefs.lastInstallerBuildWeAskedAbout = installer.revisionNumberOnServer;

    // The installer is fetched through the web browser, so it needs a Yes even in this mode. The
    // product downloads below start without waiting for that answer.
    if (installer.compatibleBuild != installer.revisionNumberOnServer)
        msgBox->showYesNoBox ("askToUpdate", SafeMsgDialog::questionIcon, juce::translate ("Download software update?"),
                              juce::translate ("A software update is available. Would you like to visit the Tamsel "
                                               "Audio website to download it?"));

    catalog.DownloadAllPurchasedProducts (false);
}

void GuiManager::OnUpdateModeChanged()
{
    if (! HasUpdatesAvailable())
        return;

    auto& client = *PSInternet::get();

    switch (PSPrefs::get()->UpdateMode)
    {
        case UpdateModes::automatic: client.catalog.DownloadAllPurchasedProducts (false); break;

        case UpdateModes::ask:
            // Files fetched under the earlier mode are dropped before the products are requested
            // again.
            client.catalog.DeleteAnyUpdateFiles();
            HideUpdateItemUnlessWanted();
            client.GetUserProducts (this, false, {}, {});
            break;

        default:
            client.catalog.DeleteAnyUpdateFiles();
            HideUpdateItemUnlessWanted();
            break;
    }
}

// Only hides the item; showing it is left to OnUpdateFromServer and ReloadPlugin.
void GuiManager::HideUpdateItemUnlessWanted()
{
    if (! PSPrefs::get()->bShouldShowUpdatesOnToolbar)
        toolbar->ShowUpdateItem (false);
}

// Shows the first notification only, in a dialog that is created once and reused.
void GuiManager::ShowAnyNotifications()
{
    const auto notifications = PSInternet::get()->GetNotifications();

    if (notifications.empty())
        return;

    if (notificationDialog == nullptr)
        notificationDialog = std::make_unique<NotificationDialog> (*this);

    notificationDialog->Show (notifications.front());
}
