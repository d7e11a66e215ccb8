#include "gui/GuiManager.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "app/PSStandaloneFilterApp.h"
#include "online/PSInternet.h"
#include "settings/PSPrefs.h"
#include "store/NotificationDialog.h"
#include "support/Log.h"

void GuiManager::OnModuleDownloaded()
{
    if (PSPrefs::get()->LoadPluginLocally || core.GetModule() != nullptr)
        return;

    if (! container->LoadExistingCodeRezFile())
        return Log ("Problem loading code rez " + container->GetCodeRezFile().getFullPathName());

    OnSuccessfulCodeRezLoad();
    ResizeWindowToFitOnscreen();

    if (auto* app = GetAppIfStandalone())
        app->UpdateWindowTitle();
}

void GuiManager::ShowAnyNotifications()
{
    const auto notifications = PSInternet::get()->GetNotifications();

    if (notifications.empty())
        return;

    if (notificationDialog == nullptr)
        notificationDialog = std::make_unique<NotificationDialog> (*this);

    notificationDialog->Show (notifications.front());
}
