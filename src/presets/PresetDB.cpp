#include "presets/PresetDB.h"

#include "presets/PresetFiles.h"
#include "presets/PresetNodes.h"
#include "settings/PSPrefs.h"
#include "support/BoundedValueTree.h"
#include "support/FileWriter.h"
#include "support/Log.h"
#include "support/SafeFile.h"
#include "support/SafeNames.h"
#include "support/Text.h"
#include "support/Threads.h"

#include <mutex>

namespace
{
constexpr auto databaseExtension = ".presetdb";

const juce::Identifier collectionType { "Collection" };
const juce::Identifier presetTreeType { "Collection_PresetTree" };
const juce::Identifier collectionIDKey { "Collection_ID" };
const juce::Identifier collectionNameKey { "Collection_Name" };

/** Held to change zePresetDB, and by other threads for as long as they use it. */
std::mutex lifetimeLock;

const char* ToText (bool value)
{
    return value ? "true" : "false";
}
}

PresetDB::PresetDB()
    : juce::Thread ("Preset Scanner"), presetExtension (PSPrefs::get()->identity.presetWord),
      presetFilePattern ("." + presetExtension), userPresetPath (GetDefaultPresetFolder())
{
}

// What it saved last is on the disk before it goes.
PresetDB::~PresetDB()
{
    FileWriter::Finish (this);
}

PresetDB& PresetDB::Attach (juce::ActionListener* listener)
{
    if (zePresetDB == nullptr)
    {
        const std::scoped_lock changing (lifetimeLock);
        zePresetDB = new PresetDB();
    }

    auto& database = *zePresetDB;
    database.addActionListener (listener);

    // No scan is coming that would make the newcomer fill its lists.
    if (database.instanceCount++ > 0 && ! database.IsScanning())
        database.sendActionMessage (PDB_UPDATE_EVERYTHING);

    return database;
}

void PresetDB::Detach (juce::ActionListener* listener)
{
    auto& database = *zePresetDB;
    database.removeActionListener (listener);

    if (--database.instanceCount > 0)
        return;

    const std::scoped_lock changing (lifetimeLock);
    bool wasLoaded = false;

    {
        const juce::ScopedLock locked (database.lock);
        wasLoaded = std::exchange (database.scannerEnabled, false);
    }

    database.stopThread (-1);

    {
        const juce::ScopedLock locked (database.lock);
        wasLoaded = wasLoaded && ! database.collectionsUnread;
    }

    // A database that never read the stored lists would replace them with empty ones. A write that failed and was not
    // yet told of is tried again here.
    if (wasLoaded)
    {
        FileWriter::Finish (&database);
        database.Save (true, true);
    }

    delete std::exchange (zePresetDB, nullptr);
}

bool PresetDB::ImportFromStore (const ZipArchive& zip, const juce::String& name)
{
    const std::scoped_lock inUse (lifetimeLock);
    return zePresetDB != nullptr && zePresetDB->ImportCollection (zip, name, true);
}

void PresetDB::Load()
{
    Log ("PresetDB::Load() enter");

    const auto [isLoaded, isUnread] = [this]
    {
        const juce::ScopedLock locked (lock);
        return std::pair (scannerEnabled, collectionsUnread);
    }();

    // The stored lists are read by the scanner before its first pass, once this start has given the message loop back:
    // with many presets they take long enough to hold up the window, which needs none of them, even from beside it,
    // and the scan that follows announces them.
    if (! isLoaded)
    {
        LoadRecentsAndFavorites();

        // The database only ever changes on the message thread, so the one that this finds is still alive.
        juce::MessageManager::callAsync (
            []
            {
                if (zePresetDB != nullptr)
                {
                    zePresetDB->startHandedBack = true;
                    zePresetDB->notify();
                }
            });
    }
    else if (! isUnread)
        GetCollectionFolderIndex (PD_USER_PRESET_FOLDER);

    Log ("PresetDB::Load() exit");

    const juce::ScopedLock locked (lock);
    collectionsUnread = collectionsUnread || ! isLoaded;
    scannerEnabled = true;
    RequestRescan();
}

void PresetDB::ReadStoredCollections()
{
    if (! [this]
        {
            const juce::ScopedLock locked (lock);
            return collectionsUnread;
        }())
        return;

    const auto pattern = juce::String ("*") + databaseExtension;

    for (const auto& file : juce::File (GetUserPresetPath()).findChildFiles (juce::File::findFiles, false, pattern))
        LoadCollection (file);

    // After the stored lists, so that an empty user collection made first does not hide its own.
    const juce::ScopedLock locked (lock);
    GetCollectionFolderIndex (PD_USER_PRESET_FOLDER);
    collectionsUnread = false;
}

void PresetDB::LoadCollection (const juce::File& file)
{
    FileWriter::WaitUntilWritten (file);
    auto root = ReadValueTree (file, IndexLimits());

    TCollectionStruct collection;
    collection.presetTree = root.getChildWithName (presetTreeType);
    collection.name = LimitLength (root[collectionNameKey].toString(), mostPresetNameCharacters);
    collection.folderName = SafeFileName (collection.name);
    collection.dbPath = file.getFullPathName();
    collection.collectionID = root[collectionIDKey].toString();

    // The scan rebuilds a discarded collection from its folders, but not the IDs and hidden factory presets that the
    // file held, so the file is kept aside rather than deleted.
    if (! collection.presetTree.isValid() || collection.folderName.isEmpty())
    {
        if (const auto kept = KeepAside (file); kept != juce::File())
            Log ("The collection file " + file.getFullPathName() + " could not be read, and is kept as "
                 + kept.getFullPathName());
        else
            file.deleteFile();

        return;
    }

    root.removeAllChildren (nullptr);

    // The file may be older than the limits on what a preset file gives the lists, or not ours.
    for (auto category : collection.presetTree)
        for (auto preset : category)
            for (const auto& [key, most] : { std::pair (PresetNodeIds::displayName, mostPresetNameCharacters),
                                             std::pair (PresetNodeIds::keywords, mostPresetKeywordCharacters) })
                if (const auto text = preset[key].toString(); text.length() > most)
                    preset.setProperty (key, LimitLength (text, most), nullptr);

    const juce::ScopedLock locked (lock);

    if (FindCollection (collection.folderName) == nullptr)
    {
        collections.push_back (std::move (collection));
        presetsByID.clear();
    }
}

PresetDB::TCollectionStruct& PresetDB::FindOrCreateCollection (const juce::String& name)
{
    const auto folderName = SafeFileName (name);

    if (auto* existing = FindCollection (folderName))
        return *existing;

    auto& collection = collections.emplace_back();
    collection.presetTree = juce::ValueTree (presetTreeType);
    collection.folderName = folderName;
    collection.name = name;
    collection.dbPath = GetDatabasePath (folderName);
    collection.collectionID = juce::Uuid().toString();
    NoteChange (collection);

    if (const auto folder = userPresetPath + folderName; juce::File (folder).createDirectory().failed())
        Log ("Failed to create folder  = " + folder);

    return collection;
}

void PresetDB::Save (bool saveCollections, bool saveRecentsAndFavs)
{
    Log (juce::String ("PresetDB::Save : saveCollections = ") + ToText (saveCollections)
         + " saveRecentsAndFavs = " + ToText (saveRecentsAndFavs));

    if (saveCollections)
        SaveCollections();

    if (saveRecentsAndFavs)
        SaveRecentsAndFavorites();

    Log ("PresetDB::Save() exit");
}

void PresetDB::SaveCollections()
{
    juce::Array<juce::File> queued;

    {
        // Collections are removed under this lock only, so the indexes hold.
        const juce::ScopedLock writing (collectionFilesLock);

        for (size_t i = 0; i < (size_t) NumCollections(); ++i)
        {
            juce::File file;
            juce::MemoryBlock bytes;
            juce::uint64 writtenRevision = 0;

            {
                const juce::ScopedLock locked (lock);
                auto& collection = collections[i];
                file = collection.dbPath;
                writtenRevision = collection.revision;

                if (collection.revision == collection.savedRevision
                    && (file.existsAsFile() || FileWriter::Pending (file).has_value()))
                    continue;

                const juce::ValueTree root (
                    collectionType,
                    { { collectionIDKey, collection.collectionID }, { collectionNameKey, collection.name } },
                    { collection.presetTree });
                bytes = ValueTreeToBytes (root);

                // Taken back if the write fails, so that the next save tries again.
                collection.savedRevision = writtenRevision;
            }

            queued.add (file);
            FileWriter::Replace (
                file, std::move (bytes), FileAccess::shared, this,
                [this, file, writtenRevision] (const juce::String&)
                {
                    const juce::ScopedLock locked (lock);

                    for (auto& collection : collections)
                        if (juce::File (collection.dbPath) == file && collection.savedRevision == writtenRevision)
                            collection.savedRevision = neverSaved;
                },
                [] (const juce::String& error) { Log (error); }, MissingFolder::fail);
        }
    }

    // The scanner's pass ends with its files on the disk, as the message thread's saves need not; outside the lock,
    // which the message thread's saves take.
    if (! IsMessageThread())
        for (const auto& file : queued)
            FileWriter::WaitUntilWritten (file);
}

void PresetDB::NoteChange (TCollectionStruct& collection)
{
    collection.revision = ++revision;
    collection.listing.reset();

    if (! presetsByID.empty())
        presetsByID.clear();
}

void PresetDB::NoteChange (const juce::String& folderName)
{
    if (auto* collection = FindCollection (folderName))
        NoteChange (*collection);
}

juce::String PresetDB::GetDatabasePath (const juce::String& folderName) const
{
    return GetUserPresetPath() + folderName + databaseExtension;
}
