/*
 * Writes the plug-in's state into a tree for the host and restores it from one. Besides the sound,
 * the tree carries the dirty mark, MPE mode, zoom, side panel, oversampling and cable settings.
 * While no module is loaded, an incoming state is kept in deferredState and handed back unchanged
 * if the host asks for it. Property and child names must agree between the two methods.
 */
#include "gui/GuiManager.h"

#include "app/PSContainer.h"
#include "app/PluginProcessor.h"
#include "cables/CableMgr.h"
#include "cables/CableMgrCableDrawer.h"
#include "gui/PresetRecordState.h"
#include "mapping/ControlMappingManager.h"
#include "presets/PresetManager.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"

namespace
{
// Reads ARGB hex, the form in which the cable colour is saved: "ffffff00" is opaque yellow. Other
// characters are dropped first, and text without hex digits gives transparent black.
juce::Colour ParseColour (const juce::String& text)
{
    return juce::Colour ((juce::uint32) text.retainCharacters ("0123456789abcdefABCDEF").getHexValue64());
}
}

double GuiManager::GetTransformScale() const
{
    return isTransformed() ? (double) GetScale() : 1.0;
}

void GuiManager::SavePluginStateToValueTree (juce::ValueTree& state)
{
    Log ("GuiManager::SavePluginStateToValueTree() Enter");

    if (core.GetModule() == nullptr)
    {
        // Handing back the kept state prevents a host from saving an empty one over the user's
        // work. If none was kept, the result is an invalid tree.
        state = deferredState;
        Log ("GuiManager::SavePluginStateToValueTree -> Module was not loaded.");

        if (deferredState.isValid() && deferredState.getNumChildren() > 0)
            Log ("GuiManager::SavePluginStateToValueTree -> Restored the previous plugin state data back to host.");

        Log ("GuiManager::SavePluginStateToValueTree() Exit");
        return;
    }

    const auto& prefs = *PSPrefs::get();
    const double scale = GetTransformScale();

    // These two come from the preferences, whereas showtab and lasttab below hold what this window
    // shows.
    state.setProperty ("showingTab", prefs.bShowingTab, nullptr);
    state.setProperty ("currentTab", prefs.lastTabShowing, nullptr);
    state.setProperty ("bDirty", bPresetDirty, nullptr);
    state.setProperty ("bUsingMPEInPreset", bUsingMPE, nullptr);
    state.setProperty ("zoom", scale, nullptr);
    Log ("GuiManager::SavePluginStateToValueTree() Saving Zoom of " + juce::String (scale));

    state.setProperty ("showtab", bShowingTab, nullptr);
    state.setProperty ("lasttab", (int) currentTab, nullptr);

    if (prefs.identity.features.oversampling)
        state.setProperty ("quality", core.userOversampling.load(), nullptr);

    if (const auto* cables = container->GetCableMgr())
    {
        juce::ValueTree settings ("cableMgr");
        settings.setProperty ("TransparencyLevel", (double) cables->transparencyLevel, nullptr);
        settings.setProperty ("RandomCableColor", cables->randomCableColour, nullptr);
        settings.setProperty ("CableColor", juce::String::toHexString ((juce::int64) cables->cableColour.getARGB()),
                              nullptr);
        settings.setProperty ("ShowCables", cables->showingCables, nullptr);
        state.appendChild (settings, nullptr);
    }

    state.appendChild (PresetRecordToTree (presetManager->curPreset), nullptr);

    juce::ValueTree sound ("pt");
    // A host asks for the state whenever it likes, for its undo, its autosave or to see whether anything changed, and
    // none of that saves the preset. Were the mark dropped here, the next preset or program change would replace
    // the edited sound without asking.
    presetManager->SavePreset (sound, presetManager->curPreset, false, true);
    state.appendChild (sound, nullptr);

    Log ("GuiManager::SavePluginStateToValueTree() Exit");
}

// Restores settings first, then the sound, then the preset record, and the dirty mark last,
// because the steps in between can change it.
void GuiManager::LoadPluginStateFromValueTree (const juce::ValueTree& state)
{
    // OnSuccessfulCodeRezLoad raises this flag in a plug-in; a state from the host takes it back.
    bLoadNewPluginMappings = false;
    Log ("GuiManager::LoadPluginStateFromValueTree() Enter");

    if (core.GetModule() == nullptr)
    {
        // A deep copy, so later changes to the caller's tree do not reach it. A second state that
        // arrives before the module replaces the first.
        deferredState = juce::ValueTree ("failedState");
        deferredState.copyPropertiesAndChildrenFrom (state, nullptr);
        Log ("GuiManager::LoadPluginStateFromValueTree: Failed to restore state as module is not loaded.  Saving for "
             "later.");
        Log ("GuiManager::LoadPluginStateFromValueTree() Exit");
        return;
    }

    auto& prefs = *PSPrefs::get();
    // A property that is absent leaves the preference as it is.
    prefs.bShowingTab = state.getProperty ("showingTab", prefs.bShowingTab);
    prefs.lastTabShowing = state.getProperty ("currentTab", prefs.lastTabShowing);

    const bool dirty = state.getProperty ("bDirty", false);
    const double savedZoom = state.getProperty ("zoom", 1.0);
    const bool showTab = state.getProperty ("showtab", false);
    const int lastTab = state.getProperty ("lasttab", (int) PSTabPages::none);

    // A state without a quality counts as 1. Zero and negative values are ignored, and the current
    // value is not set again.
    if (prefs.identity.features.oversampling)
        if (const int quality = state.getProperty ("quality", 1); quality > 0 && quality != core.userOversampling)
            core.processor.SetUserOversampling (quality);

    if (auto* cables = container->GetCableMgr(); cables != nullptr && state.getChildWithName ("cableMgr").isValid())
    {
        const auto settings = state.getChildWithName ("cableMgr");
        // Clamped, as the number comes from outside: 1.7 becomes 1.0.
        cables->transparencyLevel =
            juce::jlimit (0.0f, 1.0f, (float) settings.getProperty ("TransparencyLevel", cables->transparencyLevel));
        cables->cableColour =
            settings.hasProperty ("CableColor") ? ParseColour (settings["CableColor"]) : juce::Colours::yellow;
        cables->randomCableColour = settings.getProperty ("RandomCableColor", cables->randomCableColour);
        cables->showingCables = settings.getProperty ("ShowCables", cables->showingCables);
        cables->GetCableDrawer().RenewBuffer();
        cables->repaint();
    }

    Log ("GuiManager::LoadPluginStateFromValueTree() Loading Zoom of " + juce::String (savedZoom));
    // Only noted here; nothing in this method opens the side panel or resizes the window.
    bShowingTab = showTab;
    currentTab = (PSTabPages) lastTab;
    zoom = savedZoom;
    bHasRestoredZoom = true;

    OnEnableMPEMode (state.getProperty ("bUsingMPEInPreset", false));
    // Old mappings go before the sound is loaded, so that this cannot wipe out any that the load
    // brings.
    core.mappingManager->ClearMappings (false);

    if (const auto sound = state.getChildWithName ("pt"); sound.isValid())
        presetManager->LoadPreset (sound, false);

    // Read after the sound, so that the load cannot overwrite the record.
    if (const auto record = state.getChildWithName ("curpreset"); record.isValid())
        ReadPresetRecord (record, presetManager->curPreset);

    // The load cleared the history, and the preset manager may have said so much: their messages would otherwise come
    // after the mark is settled, and decide it.
    undoManager.dispatchPendingMessages();
    presetManager->dispatchPendingMessages();
    bIgnoreNextUndoChange = false;
    SetPresetDirty (dirty);
    UpdateToolbar();

    // The cable settings and the preset's record came in after the load's own refresh.
    UpdateToolbar();

    // An editor that exists but is not on screen yet gets its zoom later, through the asynchronous
    // update.
    if (! isShowing() && core.processor.getActiveEditor() != nullptr)
    {
        bDelayedZoom = true;
        triggerAsyncUpdate();
    }

    Log ("GuiManager::LoadPluginStateFromValueTree() Exit");
}
