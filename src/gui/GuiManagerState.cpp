#include "gui/GuiManager.h"

#include "app/PSContainer.h"
#include "app/PluginProcessor.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"

void GuiManager::SavePluginStateToValueTree (juce::ValueTree& state)
{
    if (core.GetModule() == nullptr)
    {
        state = deferredState;
        return;
    }

    state.setProperty ("bDirty", bPresetDirty, nullptr);
    state.setProperty ("zoom", (double) GetScale(), nullptr);

    if (PSPrefs::get()->identity.features.oversampling)
        state.setProperty ("quality", core.userOversampling.load(), nullptr);

    auto controls = state.getOrCreateChildWithName ("pt", nullptr).getOrCreateChildWithName ("pd", nullptr);
    container->SaveToPresetTree (controls);
}

void GuiManager::LoadPluginStateFromValueTree (const juce::ValueTree& state)
{
    if (core.GetModule() == nullptr)
    {
        deferredState = juce::ValueTree ("failedState");
        deferredState.copyPropertiesAndChildrenFrom (state, nullptr);
        Log ("GuiManager::LoadPluginStateFromValueTree: Failed to restore state as module is not loaded.  Saving for "
             "later.");
        return;
    }

    if (const int quality = state.getProperty ("quality", 1);
        quality > 0 && PSPrefs::get()->identity.features.oversampling)
        core.processor.SetUserOversampling (quality);

    zoom = state.getProperty ("zoom", 1.0);
    bHasRestoredZoom = true;

    if (const auto controls = state.getChildWithName ("pt").getChildWithName ("pd"); controls.isValid())
        container->LoadFromPresetTree (controls, true);

    SetPresetDirty (state["bDirty"]);
}
