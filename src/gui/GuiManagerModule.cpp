#include "gui/GuiManager.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "mapping/MPEManager.h"
#include "settings/PSPrefs.h"
#include "toolbar/PSToolbar.h"

void GuiManager::OnSuccessfulCodeRezLoad()
{
    const auto& prefs = *PSPrefs::get();

    toolbar->setVisible (true);
    OnEnableMPEMode (MPEManager::IsModeOn());

    bLoadFailedState = deferredState.isValid();
    bLoadNewPluginMappings = ! core.IsStandalone();
    triggerAsyncUpdate();

    if (container->GetThemes().size() > 1 && prefs.activeTheme.isNotEmpty())
        container->SetActiveTheme (prefs.activeTheme);

    core.mpeManager->NotifyPluginMPESettings();
    OnPanelSizeChanged();
}
