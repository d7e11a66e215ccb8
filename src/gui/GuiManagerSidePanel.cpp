/*
 * Opens, switches and closes the side panel and passes the MPE mode on to the interface and the
 * module. The panel exists only while it is shown, so the sidePanel pointer tells whether it is
 * open. A change of MPE mode rebuilds the pages of an open panel.
 */
#include "gui/GuiManager.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "mapping/MPEManager.h"
#include "mapping/TabbedPanel.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"
#include "toolbar/PSToolbar.h"

#include <ModuleNotifications.h>

void GuiManager::ShowTabWindow (bool show, PSTabPages tab, bool notify)
{
    // True only when the panel has to be created or destroyed; a switch between pages of an open
    // panel sends no message.
    const bool changes = show != (sidePanel != nullptr);

    if (show && changes)
    {
        Log ("Showing Tab Window + tab =" + juce::String ((int) tab));
        sidePanel = std::make_unique<TabbedPanel> (core, MPEManager::IsModeOn());

        // At the back, where it covers neither a dialog nor its dimming.
        addAndMakeVisible (*sidePanel, 0);

        if (tab != PSTabPages::none)
            PSPrefs::get()->lastTabShowing = (int) tab;
    }
    else if (changes)
    {
        Log ("Hiding Tab Window");
        sidePanel.reset();
    }
    else if (show)
    {
        Log ("Switching to tab " + juce::String ((int) tab));
    }

    if (show)
        sidePanel->SelectPage (tab);

    if (changes && notify)
        sendActionMessage (show ? TAB_PANEL_SHOWN : TAB_PANEL_HIDDEN);

    bShowingTab = show;
    currentTab = tab;
}

void GuiManager::ToggleTabWindow (PSTabPages tab)
{
    // Asking for the page already in front closes the panel; asking for another one brings that
    // page forward.
    ShowTabWindow (sidePanel == nullptr || ! sidePanel->IsPageInFront (tab), tab, true);
}

void GuiManager::OnEnableMPEMode (bool on)
{
    Log (juce::String ("MPE Mode = ") + (on ? "true" : "false"));
    bUsingMPE = on;

    if (toolbar != nullptr)
        toolbar->ShowMPEItem (on);

    if (sidePanel != nullptr)
    {
        // The pages depend on the mode, so they are rebuilt before one is selected.
        sidePanel->BuildPages (on);
        sidePanel->SelectPage (PSTabPages::mpe);
    }

    // The module learns the mode first, then is told to apply the settings.
    core.SendModuleMessage (ModuleNotifications::mpeMode, { .value = on ? 1.0 : 0.0 });
    core.SendModuleMessage (ModuleNotifications::applyMPESettings);
    container->RepaintAll();
}
