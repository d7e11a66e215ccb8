#include "gui/GuiManager.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "gui/SafeDialogManager.h"
#include "mapping/ControlMappingManager.h"
#include "online/StoreMessages.h"
#include "presets/PresetManager.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"
#include "toolbar/MIDIButton.h"
#include "toolbar/PSToolbar.h"
#include "toolbar/ToolbarItemIDs.h"

void GuiManager::actionListenerCallback (const juce::String& message)
{
    if (bShuttingDown)
        return;

    if (message == SDM_SHOWING_MODAL || message == SDM_CLOSING_MODAL)
    {
        sendActionMessage (message);
    }
    else if (message == CATALOG_PLUGIN_DOWNLOADED)
    {
        OnModuleDownloaded();
    }
    else if (message == MSG_NOTIFICATION_RECEIVED && isShowing())
    {
        ShowAnyNotifications();
    }
    else if (message == PREFS_CHANGED_MESSAGE)
    {
        container->OnPrefsChanged();
        UpdateToolbar();
    }
}

void GuiManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &undoManager && ! std::exchange (bIgnoreNextUndoChange, false))
        SetPresetDirty (true);

    // The preset's messages coalesce, and most only say that its lists changed: the loads, saves and blank presets
    // that make it clean drop the mark themselves.
    if (presetManager != nullptr && source == static_cast<juce::ChangeBroadcaster*> (presetManager.get()))
        bIgnoreNextPresetChange = false;

    UpdateToolbar();
}

void GuiManager::handleAsyncUpdate()
{
    if (bShuttingDown)
        return;

    if (std::exchange (bFirstPaint, false))
    {
        if (isShowing() && ! hasKeyboardFocus (true))
            grabKeyboardFocus();
    }

    if (std::exchange (bDelayedZoom, false))
    {
        Log ("Doing delayed zoom of " + juce::String (zoom));
        SetZoom (zoom, false);
    }

    ShowStartupError();

    if (std::exchange (bLoadFailedState, false))
    {
        Log ("Loading Failed Plugin State");
        LoadPluginStateFromValueTree (std::exchange (deferredState, {}));
    }

    if (core.GetModule() != nullptr && std::exchange (bLoadGlobalMappings, false))
        core.mappingManager->LoadGlobalMappings (true);

    if (core.GetModule() != nullptr && std::exchange (bLoadNewPluginMappings, false))
        core.mappingManager->LoadGlobalMappings (false);

    if (bMidiActivity.exchange (false) && toolbar != nullptr)
        if (auto* light = toolbar->FindItemAs<MIDIButton> (ToolbarItemIDs::midiLearn))
            light->Blink();

    if (std::exchange (bZoomFromSettingsPending, false))
        SetZoom (PSPrefs::get()->WindowZoom, true);
}

void GuiManager::timerCallback (int timerID)
{
    switch (timerID)
    {
        case smoothScrollTimer: StepSmoothScroll(); break;
        case autoScrollTimer: AutoScroll(); break;
    }
}
