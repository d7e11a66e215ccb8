#include "presets/PresetDB.h"

#include "presets/PresetFiles.h"
#include "settings/PSPrefs.h"
#include "support/FileWriter.h"
#include "support/Log.h"

juce::String PresetDB::GetDefaultPresetFolder()
{
    return PSPrefs::get()->GetUserApplicationFolder ({}, false) + "/Presets/";
}

juce::String PresetDB::GetFactoryPresetFolder()
{
    const auto& prefs = *PSPrefs::get();
    return prefs.GetUserApplicationFolder (FACTORY_PRESET_FOLDER, prefs.ShouldUseCommonMachineLevelArea()) + "/";
}

juce::String PresetDB::GetUserPresetPath() const
{
    const juce::ScopedLock locked (lock);
    return userPresetPath;
}

juce::String PresetDB::GetUserPresetRoot() const
{
    const auto root = GetUserPresetPath();
    return root.isNotEmpty() ? root : GetDefaultPresetFolder();
}

bool PresetDB::SetUserPresetPath (const juce::String& newRoot)
{
    if (newRoot.isEmpty())
        return false;

    const auto folder = juce::File::isAbsolutePath (newRoot) ? juce::File (newRoot) : juce::File();
    const auto chosen = juce::File::addTrailingSeparator (folder.getFullPathName());

    if (const auto factoryRoot = GetFactoryPresetFolder(); chosen.startsWithIgnoreCase (factoryRoot))
    {
        Log (chosen.equalsIgnoreCase (factoryRoot)
                 ? "Error: Cannot set user preset path to the factory preset folder!"
                 : "Error: Cannot set user preset folder to be inside of the factory preset folder!");
        return false;
    }

    const auto root = folder.isDirectory() ? chosen : GetDefaultPresetFolder();

    if (root != GetUserPresetPath())
        MoveToUserRoot (root);

    auto& prefs = *PSPrefs::get();
    prefs.UserPresetFolder = root;

    if (auto* settings = prefs.getUserSettings())
        settings->setValue ("UserPresetFolder", root);

    RequestRescan();
    return true;
}

void PresetDB::MoveToUserRoot (const juce::String& root)
{
    const juce::ScopedLock changingLists (listsFileLock);

    // Each change of the lists lands in the folder where the user made it: what the old folder's file lacks is written
    // there at once, here, a single small file, after a write of it that has begun. Only when that write fails (as it
    // does for a folder the user moved or deleted meanwhile, which is not made again, or for a disk that refuses it) do
    // the changes go with the lists to the new folder.
    if (recentsUnsaved || favoritesUnsaved)
        SaveRecentsAndFavorites();

    FileWriter::WriteNow (GetListsFile());

    {
        const juce::ScopedLock locked (lock);
        userPresetPath = root;

        // The next start reads the collection files of the new root only.
        for (auto& collection : collections)
        {
            collection.dbPath = GetDatabasePath (collection.folderName);
            NoteChange (collection);
        }
    }

    // The new folder's own lists, with the changes that the old one could not take made again in them, written there.
    const bool keepsChanges = recentsUnsaved || favoritesUnsaved;
    LoadRecentsAndFavorites();

    if (keepsChanges)
        SaveRecentsAndFavorites();
}

juce::String PresetDB::GetCategoryFolder (int collectionIndex, int categoryIndex) const
{
    const juce::ScopedLock locked (lock);

    if (! juce::isPositiveAndBelow (collectionIndex, NumCollections()))
        return {};

    const auto folder = userPresetPath + collections[(size_t) collectionIndex].folderName;
    const auto category = GetCategoryNode (collectionIndex, categoryIndex);
    return category.isValid() ? folder + "/" + category.getType().toString() : folder;
}

juce::String PresetDB::GetFactoryPresetPath (const juce::String& presetPath)
{
    const auto twin = PresetPath (presetPath).Below (GetFactoryPresetFolder());
    return IsExistingFile (twin) ? twin : juce::String();
}

bool PresetDB::HasFactoryPreset (const juce::String& presetPath)
{
    return GetFactoryPresetPath (presetPath).isNotEmpty();
}

bool PresetDB::IsFactoryPreset (const juce::String& presetPath)
{
    const PresetPath path (presetPath);
    return path.HasRootNamed (FACTORY_PRESET_FOLDER) && juce::File::createFileWithoutCheckingPath (path.root).exists();
}

bool PresetDB::IsUserPreset (const juce::String& presetPath) const
{
    return presetPath.startsWithChar ('/')
           && juce::File (presetPath).getFullPathName().startsWith (GetUserPresetPath());
}

juce::String PresetDB::GetUserPresetPathFromFactoryPreset (const juce::String& presetPath) const
{
    return PresetPath (presetPath).Below (GetUserPresetPath());
}

juce::String PresetDB::GetPresetNameFromInsideFile (const juce::File& file)
{
    const auto header = ReadPresetHeader (file);
    return header ? header->name : file.getFileNameWithoutExtension();
}
