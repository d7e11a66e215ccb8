/*
 * Turns the running patch into a preset file, then brings the database, the browser and the
 * manager's current preset in line with it. SavePresetOrTell calls the SavePreset that returns a
 * bool; that one lets the other overload gather the state into a ValueTree and hands the tree to
 * SaveFile. The database and curPreset change only after the file is written, so a failed save
 * leaves both alone. GetFilePathForSave stands apart: it works out a location for callers to put
 * into the record before they save.
 */
#include "presets/PresetManager.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "cables/CableMgr.h"
#include "gui/GuiManager.h"
#include "mapping/ControlMappingManager.h"
#include "mapping/MPEManager.h"
#include "online/PSInternet.h"
#include "online/StoreMessages.h"
#include "presets/PresetDB.h"
#include "presets/PresetFiles.h"
#include "presets/SavePresetWindow.h"
#include "support/BoundedValueTree.h"
#include "support/Log.h"
#include "support/SafeFile.h"
#include "support/SafeNames.h"

void PresetManager::SavePreset (juce::ValueTree& tree, const TPresetStruct& preset, bool markClean, bool allMappings,
                                bool)
{
    tree.setProperty (PresetFileIds::version, PRESET_FILE_VERSION, nullptr);
    tree.setProperty (PresetFileIds::name, preset.name, nullptr);
    tree.setProperty (PresetFileIds::type, preset.presetType, nullptr);
    tree.setProperty (PresetFileIds::keywords, preset.optionalKeywords, nullptr);
    tree.setProperty ("standaloneTempo", core.tempo.load(), nullptr);

    // Set before anything reaches the disk, so these three keep the new values even when the file
    // write fails afterwards.
    curKeywords = preset.optionalKeywords;
    lastCategory = preset.category;
    curPresetType = preset.presetType;

    // A ValueTree is a handle to shared data, so a node can be appended while empty and what is
    // added to it later still ends up in the tree.
    juce::ValueTree panelState ("pd");
    tree.appendChild (panelState, nullptr);

    if (auto* panel = core.GetPanel())
        panel->SaveToPresetTree (panelState);

    juce::ValueTree mpe ("mpe");
    tree.appendChild (mpe, nullptr);

    if (core.mpeManager != nullptr)
        core.mpeManager->Save (mpe);

    // The cable manager gets the root itself and not a node made here, unlike the panel, MPE and
    // mappings.
    if (auto* panel = core.GetPanel(); panel != nullptr && panel->GetCableMgr() != nullptr)
        panel->GetCableMgr()->SaveToPresetTree (tree);

    juce::ValueTree mappings ("mappings");
    tree.appendChild (mappings, nullptr);

    if (core.mappingManager != nullptr)
        core.mappingManager->Save (mappings, allMappings ? SaveControllerMode::all : SaveControllerMode::perPreset);

    // The file save passes false and calls MarkClean itself once the write has succeeded; marking
    // earlier would hide unsaved changes after a failure.
    if (markClean)
        MarkClean();
}

bool PresetManager::SaveFile (const juce::File& target, const juce::ValueTree& tree) const
{
    const auto bytes = ValueTreeToBytes (tree);

    if (const auto written = ReplaceFile (target, bytes); written.failed())
    {
        Log (written.getErrorMessage());
        return false;
    }

    return true;
}

// An ID decides how a written preset is booked: with one it goes into the database and the recent
// list, without one it only becomes the current preset. When addToDatabase is false, just the file
// and the caller's record change, and the patch is not marked clean. An empty or relative location
// returns false before any write.
bool PresetManager::SavePreset (TPresetStruct& preset, bool addToDatabase, bool showInBrowser, bool, bool)
{
    Log ("SavePreset() ENTER");

    // Noted first because the rebuild for the saved preset's collection can move the view; without
    // showInBrowser both are put back at the end.
    const auto shownCollection = GetCollectionFilter();
    const auto shownCategory = CurrentCategory (false);

    // The record is often the current preset itself, which stays as it is when nothing is written.
    auto record = preset;

    // Factory files are not overwritten: the save goes to the matching user path, and the caller's
    // record points there afterwards.
    if (PresetDB::IsFactoryPreset (record.location))
        record.location = presetDB.GetUserPresetPathFromFactoryPreset (record.location);

    juce::ValueTree tree ("main");
    SavePreset (tree, record, false, false);

    // The old file stays until the new one is whole, so a failed save loses nothing.
    if (! juce::File::isAbsolutePath (record.location) || ! SaveFile (juce::File (record.location), tree))
    {
        Log ("SavePreset() EXIT: nothing was written to '" + record.location + "'");
        return false;
    }

    preset = record;
    // Worked out from the final location, so a user file that stands in for a factory one is
    // flagged as edited.
    preset.editedFactoryPreset = PresetDB::HasFactoryPreset (preset.location);

    if (addToDatabase && preset.presetID.isEmpty())
    {
        // A file from outside the database: it is written, and stays outside.
        curPreset = preset;
        curPresetIndex = GetPresetIndexFromFilePath (preset.location);
        MarkClean();
        sendChangeMessage();
    }
    else if (addToDatabase)
    {
        presetDB.AddPreset (preset);

        if (showInBrowser)
        {
            if (preset.collection != GetCollectionFilter())
                SetCollection (preset.collection);

            if (preset.category != curPreset.category)
                SetCategory (preset.category);
        }

        // Unannounced: the rebuild below lists the recent presets anew.
        presetDB.AddRecentPreset (preset.presetID, false);
        curPreset = preset;
        RebuildAll (preset.collection);

        if (! showInBrowser)
        {
            // The collection goes back first, as rebuilding can change the category that is
            // compared next.
            if (preset.collection != shownCollection)
                RebuildAll (shownCollection);

            if (CurrentCategory (false) != shownCategory)
                SetCategory (shownCategory);
        }

        MarkClean();
    }

    PSInternet::get()->sendActionMessage (MSG_SAVED_PRESET);
    Log ("SavePreset() EXIT");
    return true;
}

namespace
{
/** A name from a file may be of any length; a message box shows what fits on a few lines. */
juce::String Shortened (const juce::String& text)
{
    // A text of 200 characters becomes its first 120 and three dots, 123 in all; one of exactly
    // 120 is left whole.
    constexpr int maxShownCharacters = 120;
    return text.length() <= maxShownCharacters ? text : text.substring (0, maxShownCharacters) + "...";
}
}

bool PresetManager::SavePresetOrTell (TPresetStruct& preset, bool addToDatabase, bool showInBrowser)
{
    if (SavePreset (preset, addToDatabase, showInBrowser))
        return true;

    if (auto* gui = core.gui.get())
        gui->bSaveFailed = true;

    // A failed SavePreset leaves the record untouched, so a factory location is mapped again here
    // to name the folder that was really tried.
    const auto place = PresetDB::IsFactoryPreset (preset.location)
                           ? presetDB.GetUserPresetPathFromFactoryPreset (preset.location)
                           : preset.location;
    const auto folder = juce::File::isAbsolutePath (place) ? juce::File (place).getParentDirectory().getFullPathName()
                                                           : presetDB.GetUserPresetPath();

    // The placeholders are filled in after translating, since the translation is looked up by the
    // whole text and needs the same key each time.
    msgDialog.showMessageBox (
        "saveFailed", SafeMsgDialog::warningIcon, juce::translate ("Could Not Save Preset"),
        juce::translate ("\"NAME\" could not be saved: the disk may be full or read-only. Your changes are still "
                         "here; free some space or choose another place, and save again.\n\nFOLDER")
            .replace ("NAME", Shortened (preset.displayName.isNotEmpty() ? preset.displayName : preset.name))
            .replace ("FOLDER", Shortened (folder)));
    return false;
}

// Collection "My", category "Bass" and name "Deep" give "My/Bass/Deep" and the preset file
// pattern, below the user folder. An empty result means that no usable path exists, and callers
// must check for it.
juce::String PresetManager::GetFilePathForSave (const juce::String& collection, const juce::String& category,
                                                const juce::String& name, bool allowFactoryPath)
{
    const auto collectionFolder = SafeFileName (collection);
    const auto categoryFolder = SafeFileName (category);

    // "..", "." or nothing would put the file outside the root, or where no scan looks.
    if (collectionFolder.isEmpty() || categoryFolder.isEmpty() || zePresetDB == nullptr)
        return {};

    const auto place = collectionFolder + "/" + categoryFolder + "/" + juce::File::createLegalFileName (name)
                       + zePresetDB->presetFilePattern;
    auto userPath = zePresetDB->GetUserPresetPath() + place;

    // An existing user file wins over the factory file of the same place, so an edited copy is
    // found before its original.
    if (! allowFactoryPath || IsExistingFile (userPath))
        return userPath;

    auto factoryPath = PresetDB::GetFactoryPresetFolder() + place;
    // The factory path is only an answer for a file that exists; a new preset gets the user path.
    return IsExistingFile (factoryPath) ? factoryPath : userPath;
}
