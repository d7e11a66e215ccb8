/*
 * Loads presets by list index, ID, file path or value tree, each route narrowing down to the tree
 * overload that changes the sound. The index route asks about unsaved work and finds the file, the
 * path route validates it and settles which record is current, and the tree route replaces panel,
 * MPE, cables and mappings. bLoadingPreset spans a load and, when a GUI is to be marked clean,
 * stays set until handleAsyncUpdate; index and path requests are ignored meanwhile.
 */
#include "presets/PresetManager.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "cables/CableMgr.h"
#include "gui/GuiManager.h"
#include "mapping/ControlMappingManager.h"
#include "mapping/MPEManager.h"
#include "presets/PresetDB.h"
#include "presets/PresetDropList.h"
#include "presets/PresetFiles.h"
#include "settings/PSPrefs.h"
#include "support/BoundedValueTree.h"
#include "support/Log.h"
#include "support/Text.h"

namespace
{
// Both limits are inclusive. A stored tempo outside them, such as 0.5 or 451, is ignored and the
// current tempo stays.
constexpr double minTempo = 1.0;
constexpr double maxTempo = 450.0;
}

// Loads an entry of the current list. With unsaved changes and the preference set, it only asks
// and returns; OnSafeMsgButtonClicked continues from the answer.
void PresetManager::LoadPreset (int index)
{
    if (bLoadingPreset)
        return;

    TPresetStruct entry;
    GetPresetInfo (index, entry);

    if (core.gui != nullptr && core.gui->bPresetDirty && PSPrefs::get()->bAskToSave)
    {
        // By ID: saving first changes the lists, and the index would name another preset by then.
        msgDialog.showYesNoCancelBox ("load", SafeMsgDialog::questionIcon, juce::translate ("Save Changes?"),
                                      juce::translate ("Would you like to save your work before proceeding?"), {}, {},
                                      {}, entry.presetID);
        return;
    }

    auto path = entry.location;

    if (path.isEmpty())
    {
        // An entry without a file: the selection goes, the sound stays.
        curPresetIndex = -1;
        SendListChangeMessage();
        return;
    }

    // A listed file that no longer exists is replaced by its factory counterpart. If there is
    // none, the path comes back empty and the current preset stays untouched.
    if (! IsExistingFile (path))
        path = PresetDB::GetFactoryPresetPath (path);

    if (path.isEmpty())
        return;

    if (LoadPreset (path, true))
    {
        if (curPreset.presetID.isNotEmpty())
            presetDB.AddRecentPreset (curPreset.presetID, true);

        // Resolved by ID again, since the passed index was only valid before the load and the
        // update of the recent list.
        curPresetIndex = GetPresetIndexFromID (curPreset.presetID);
        sendChangeMessage();
        sendActionMessage (PRESET_LOADED);
        dropList->RefreshAll();
    }
}

// Prefers the visible list, where true means the entry was handed to LoadPreset, which may still
// stop to ask about unsaved changes. A preset hidden by the current filters is loaded straight
// from its database record, without that question.
bool PresetManager::LoadPresetWithID (const juce::String& presetID)
{
    if (const int index = GetPresetIndexFromID (presetID); index >= 0)
    {
        LoadPreset (index);
        return true;
    }

    TPresetStruct preset;

    if (presetID.isEmpty() || ! presetDB.GetPresetByID (presetID, preset) || preset.location.isEmpty())
        return false;

    if (! LoadPreset (preset.location, true))
        return false;

    if (curPreset.presetID.isNotEmpty())
        presetDB.AddRecentPreset (curPreset.presetID, true);

    sendChangeMessage();
    sendActionMessage (PRESET_LOADED);
    return true;
}

// Checks the file fully before the tree overload clears anything, then decides which record the
// loaded sound belongs to. On false from these checks, the current preset is intact.
bool PresetManager::LoadPreset (const juce::String& path, bool markClean)
{
    if (bLoadingPreset)
        return false;

    Log ("Loading preset file " + path);

    if (! juce::File::isAbsolutePath (path))
        return false;

    // A file that is not a whole preset must not cost the user the cables, mappings and history of the current one.
    const auto tree = ReadValueTree (juce::File (path));

    if (! tree.isValid() || ! tree.getChildWithName ("pd").isValid())
    {
        Log ("Not a preset: " + path);
        return false;
    }

    if (! LoadPreset (tree, markClean))
        return false;

    curPreset.location = path;

    // The record of another preset would send a later save, and the star, to that one's file.
    if (TPresetStruct indexed; presetDB.GetPresetByPath (path, indexed))
    {
        indexed.location = path;
        curPreset = indexed;
    }
    else
    {
        curPreset.presetID = {};
        curPreset.fakeDeleted = false;
    }

    // A file outside the factory set that has a factory counterpart is the user's edited version
    // of it.
    curPreset.editedFactoryPreset = ! PresetDB::IsFactoryPreset (path) && PresetDB::HasFactoryPreset (path);
    curPresetIndex = GetPresetIndexFromFilePath (path);

    // When the file is in the current list, that entry replaces the record assembled above and the
    // browser selects it. Otherwise the record from the database or the tree stands.
    if (curPresetIndex >= 0)
    {
        GetPresetInfo (curPresetIndex, curPreset);
        SelectInBrowser (curPresetIndex);
        sendChangeMessage();
    }

    return true;
}

void PresetManager::ResetMPE()
{
    if (core.mpeManager != nullptr)
        core.mpeManager->Clear (false);
}

// Replaces the running state with that of the tree and returns whether it held a "pd" child.
// Cables, MPE and undo history are cleared before the tree is checked, so callers wanting to keep
// them on bad input must validate first, as the path overload does.
bool PresetManager::LoadPreset (const juce::ValueTree& tree, bool markClean)
{
    Log ("LoadPreset() ENTER");
    bLoadingPreset = true;

    auto* gui = core.gui.get();
    auto* panel = core.GetPanel();
    auto* cables = panel != nullptr ? panel->GetCableMgr() : nullptr;

    if (cables != nullptr)
        cables->DeleteAll();

    ResetMPE();

    if (gui != nullptr)
    {
        gui->tooltipManager.Suspend();
        gui->undoManager.clearUndoHistory();
    }

    const auto panelState = tree.getChildWithName ("pd");

    if (tree.isValid())
    {
        if (const int version = tree[PresetFileIds::version]; version > 0)
            Log ("Loading preset with version " + juce::String (version));

        const auto name = LimitLength (tree[PresetFileIds::name].toString(), mostPresetNameCharacters);

        if (name.isNotEmpty())
            Log ("Loading preset with name " + name);

        curPresetType = tree.getProperty (PresetFileIds::type, 0);
        curKeywords = LimitLength (tree[PresetFileIds::keywords].toString(), mostPresetKeywordCharacters);

        if (core.IsStandalone() && tree.hasProperty ("standaloneTempo"))
            if (const double tempo = tree["standaloneTempo"]; tempo >= minTempo && tempo <= maxTempo)
            {
                core.tempo = tempo;

                if (gui != nullptr)
                    gui->UpdateToolbar();
            }

        // Provisional values from the browser's current filters and the tree; the path overload
        // replaces them when the database knows the file.
        curPreset.category = CurrentCategory (false);
        curPreset.name = name;
        curPreset.displayName = name;
        curPreset.collection = GetCollectionFilter();
        curPreset.optionalKeywords = curKeywords;
        curPreset.presetType = curPresetType;

        if (panelState.isValid() && panel != nullptr)
        {
            panel->LoadFromPresetTree (panelState, bLoadingHostState);

            if (const auto mpe = tree.getChildWithName ("mpe"); mpe.isValid() && core.mpeManager != nullptr)
                core.mpeManager->Load (mpe);
        }

        // Cables follow the panel state, so they are connected to the newly loaded panel and not
        // the previous one.
        if (cables != nullptr && tree.getChildWithName ("cables").isValid())
            cables->LoadFromPresetTree (tree);

        if (core.mappingManager != nullptr)
        {
            // Cleared even if the tree has no mappings; otherwise those of the previous preset
            // would carry over.
            core.mappingManager->ClearMappings (true);

            if (const auto mappings = tree.getChildWithName ("mappings"); mappings.isValid())
                core.mappingManager->Load (mappings, true);
        }
    }

    const bool hasPanelState = panelState.isValid();

    if (hasPanelState && gui != nullptr && markClean)
    {
        // The load's own messages come first; the update settles the mark after them.
        bMarkCleanPending = true;
        triggerAsyncUpdate();
    }
    else
    {
        // No update is coming in this case, so the flag must be lowered here or later loads would
        // be refused.
        bLoadingPreset = false;
    }

    if (gui != nullptr)
    {
        gui->bIgnoreNextUndoChange = true;
        gui->SetPresetDirty (false);
        gui->undoManager.clearUndoHistory();
        gui->tooltipManager.Resume();
        gui->repaint();
    }

    Log ("LoadPreset() EXIT");
    return hasPanelState;
}

// Runs once the message loop gets to it, after the load has returned. Taking the pending flag
// makes each load finish once, and only then does bLoadingPreset fall and allow the next one.
void PresetManager::handleAsyncUpdate()
{
    Log ("LoadPreset() Actually done loading - setting preset to not be dirty");

    if (! std::exchange (bMarkCleanPending, false))
        return;

    bLoadingPreset = false;

    if (core.gui != nullptr)
    {
        MarkClean();
        sendChangeMessage();
    }
}
