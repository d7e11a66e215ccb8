#include "gui/GuiManager.h"

#include "app/PSContainer.h"
#include "settings/PSPrefs.h"

void GuiManager::OnSuccessfulCodeRezLoad()
{
    const auto& prefs = *PSPrefs::get();

    bLoadFailedState = deferredState.isValid();
    triggerAsyncUpdate();

    if (container->GetThemes().size() > 1 && prefs.activeTheme.isNotEmpty())
        container->SetActiveTheme (prefs.activeTheme);

    OnPanelSizeChanged();
}
