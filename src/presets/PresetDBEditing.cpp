/*
 * Adds, deletes and restores presets in the index tree, and keeps that tree in step with the files
 * on disk. Deletes run through DeleteFound and restores through RestoreFound, both of which work
 * on entries looked up beforehand. A preset with a factory file is never dropped by a delete, only
 * hidden, which is what lets a restore bring it back. Disk work comes before the index lock is
 * taken, so a file that cannot be deleted leaves its node unchanged.
 */
#include "presets/PresetDB.h"

#include "presets/PresetNodes.h"
#include "support/Log.h"
#include "support/SafeNames.h"

void PresetDB::AddPreset (TPresetStruct& preset)
{
    // A preset saved before the scanner has read the stored lists would make a collection that hides its own.
    ReadStoredCollections();
    const PresetPath path (preset.location);

    // A category that was scanned is named exactly like its folder, legal or not. One that was typed is made legal.
    const auto categoryName = preset.category == path.category ? path.category : SafeFileName (preset.category);

    if (SafeFileName (preset.collection).isEmpty() || categoryName.isEmpty() || path.fileName.isEmpty())
        return;

    preset.category = categoryName;
    preset.fakeDeleted = false;
    preset.editedFactoryPreset = ! IsFactoryPreset (preset.location) && HasFactoryPreset (preset.location);
    const auto modified = GetModificationTime (preset.location);

    const juce::ScopedLock locked (lock);
    auto& collection = FindOrCreateCollection (preset.collection);
    // The caller's record takes the name the collection is stored under, which may differ from the
    // one it asked for.
    preset.collection = collection.name;

    auto category = collection.presetTree.getOrCreateChildWithName (categoryName, nullptr);
    auto node = FindChildNode (category, path.Stem());

    // The file stem is tried first, then the preset's name, and a node is created only if both
    // miss. Saving over a known preset thus updates its node instead of adding a second one.
    if (! node.isValid())
        node = FindChildNode (category, preset.name);

    if (! node.isValid())
        node = category.getOrCreateChildWithName (path.Stem(), nullptr);

    node.setProperty (PresetNodeIds::type, preset.presetType, nullptr);
    node.setProperty (PresetNodeIds::keywords, preset.optionalKeywords, nullptr);
    node.setProperty (PresetNodeIds::id, preset.presetID, nullptr);
    node.setProperty (PresetNodeIds::version, PRESET_FILE_VERSION, nullptr);
    node.setProperty (PresetNodeIds::displayName, preset.displayName, nullptr);
    node.setProperty (PresetNodeIds::isFactory, false, nullptr);
    // Saving over a hidden factory preset makes it visible again.
    node.removeProperty (PresetNodeIds::fakeDeleted, nullptr);
    SetNodeFile (node, preset.location, modified);
    NoteChange (collection);
}

bool PresetDB::DeletePreset (TPresetStruct& preset, bool notify)
{
    Log (" PresetDB::DeletePreset - enter for " + preset.location + " for collection " + preset.collection
         + " category = " + preset.category);

    const auto all = FindAllIn (preset.collection);
    // The ID alone is not enough: an entry with the same ID in another category must not be the
    // one deleted.
    const auto found = std::find_if (all.begin(), all.end(),
                                     [&] (const FoundPreset& candidate) {
                                         return candidate.record.presetID == preset.presetID
                                                && candidate.record.category == preset.category;
                                     });

    bool listsChanged = false;
    const bool deleted = found != all.end() && DeleteFound (*found, preset, listsChanged);

    // The lists file must not keep it: a later preset of the same names would take its star.
    if (listsChanged)
        Save (false, true);

    if (deleted && notify)
        sendActionMessage (PDB_UPDATE_EVERYTHING);

    Log (juce::String (" PresetDB::DeletePreset finished result=") + (deleted ? "true" : "false"));
    return deleted;
}

void PresetDB::DeleteCategory (const juce::String& collectionName, const juce::String& categoryName)
{
    bool listsChanged = false;

    // DeleteFound fills in the record, so each preset gets a fresh one. It only ever sets
    // listsChanged to true, so one flag serves the whole loop and the lists are saved once.
    for (const auto& found : FindAllIn (collectionName))
        if (TPresetStruct record; found.record.category == categoryName)
            DeleteFound (found, record, listsChanged);

    if (listsChanged)
        Save (false, true);

    const juce::ScopedLock locked (lock);
    const int index = GetCollectionIndex (collectionName);
    const auto category = GetCategoryNode (index, GetCategoryIndex (index, categoryName, false));

    if (! category.isValid())
        return;

    // Hidden factory presets and presets whose file could not be deleted still have nodes here,
    // and their category stays with them.
    if (category.getNumChildren() == 0)
    {
        RemoveNode (category);
        NoteChange (collections[(size_t) index]);
    }

    sendActionMessage (PDB_UPDATE_EVERYTHING);
}

// There are three outcomes. A factory preset keeps its file and is hidden; an edited copy loses
// the user's file and its node is hidden under the factory file; a preset with no factory file
// loses file, node and list entries.
bool PresetDB::DeleteFound (FoundPreset found, TPresetStruct& preset, bool& listsChanged)
{
    Report (found, preset);

    const bool isFactory = IsFactoryPreset (preset.location);
    const auto factoryFile = isFactory ? preset.location : GetFactoryPresetPath (preset.location);

    // A location that was guessed from the display name, for a file that is gone, may be another preset's file.
    const bool isOwnFile = preset.location == found.record.location
                           || PresetPath (preset.location).Stem() == PresetPath (found.record.location).Stem();

    // deleteFile also succeeds when the file is already gone, so a stale node can still be
    // removed. If the index holds "Pad" but the reported location ends in "Soft Pad", the stems
    // differ: that file stays and only the node is dealt with.
    if (! isFactory && isOwnFile && preset.location.isNotEmpty() && ! juce::File (preset.location).deleteFile())
        return false;

    {
        // This lock must be released before ForgetListEntries, which takes listsFileLock first and
        // then this one. Calling it in here would reverse that order and could deadlock with
        // SetFavorite.
        const juce::ScopedLock locked (lock);

        if (factoryFile.isNotEmpty())
        {
            HideNode (found.node, factoryFile);
            preset.location = factoryFile;
            preset.fakeDeleted = true;
        }
        else
        {
            RemoveNode (found.node);
        }

        NoteChange (found.folderName);
    }

    // The lists keep entries whose files are only missing; one that the user deleted goes with it.
    if (factoryFile.isEmpty() && ForgetListEntries (found.record.presetID))
        listsChanged = true;

    return true;
}

bool PresetDB::RestoreFactoryPreset (TPresetStruct& preset)
{
    const auto found = FindByID (preset.presetID);
    // The order matters: the caller's record is read again only after the node has been restored.
    return found && RestoreFound (*found) && GetPresetByID (found->record.presetID, preset);
}

void PresetDB::RestoreCollectionFromFactory (const juce::String& name, bool pauseAndRescan)
{
    Log ("PresetDB::RestoreCollectionFromFactory(" + name + ")");
    // The pause lasts until the function returns, so the rescan below is requested while the
    // scanner is still held.
    std::optional<ScannerPause> pause;

    if (pauseAndRescan)
        pause.emplace (*this);

    for (const auto& found : FindAllIn (name))
        RestoreFound (found);

    if (pauseAndRescan)
        RequestRescan();
}

void PresetDB::RestoreAllFromFactory()
{
    Log ("PresetDB::RestoreAllFromFactory()");
    const ScannerPause pause (*this);

    // With three collections this visits 2, 1, 0; with none the body never runs. Passing false
    // leaves the pause and the single rescan to this function.
    for (int i = NumCollections(); --i >= 0;)
        RestoreCollectionFromFactory (GetCollection (i), false);

    RequestRescan();
}

bool PresetDB::RestoreFound (FoundPreset found)
{
    TPresetStruct preset;
    Report (found, preset);

    // Only a hidden preset or an edited copy has anything to restore.
    if (! preset.fakeDeleted && ! preset.editedFactoryPreset)
        return false;

    auto factoryFile = GetFactoryPresetPath (preset.location);

    // DeleteFound leaves a hidden preset's location at the factory file itself, which then serves
    // as the source.
    if (factoryFile.isEmpty() && IsFactoryPreset (preset.location))
        factoryFile = preset.location;

    // The hidden case must short-circuit here, since its location may be the factory file, which
    // must not be deleted.
    if (! preset.fakeDeleted && ! juce::File (preset.location).deleteFile())
    {
        Log ("Failed to restore factory preset by deleting file " + preset.location);
        return false;
    }

    // The node takes the factory file's date, so no scan would ever read that file again.
    const auto header = ReadPresetHeader (factoryFile);
    const auto modified = GetModificationTime (factoryFile);

    const juce::ScopedLock locked (lock);

    // Without a readable header the node keeps its old details but still moves to the factory
    // file.
    if (header)
        SetNodeHeader (found.node, *header);

    found.node.setProperty (PresetNodeIds::isFactory, false, nullptr);
    found.node.removeProperty (PresetNodeIds::fakeDeleted, nullptr);
    SetNodeFile (found.node, factoryFile, modified);
    NoteChange (found.folderName);
    return true;
}
