#pragma once

#include "presets/PresetOrder.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <limits>
#include <optional>
#include <unordered_map>

class ZipArchive;

class PresetDB;
struct PresetFileEntry;

inline constexpr auto PDB_UPDATE_EVERYTHING = "pdb_update_everything";
inline constexpr auto PDB_UPDATE_RECENT = "pdb_update_recent";
inline constexpr auto PD_USER_PRESET_FOLDER = "User Presets";
inline constexpr auto PD_MODULE_PRESET_FOLDER_NAME = "__Module_Presets__";
inline constexpr auto FACTORY_PRESET_FOLDER = "Factory Presets";

/** The database of the process, from the first Attach to the last Detach. Message thread. */
inline PresetDB* zePresetDB = nullptr;

/** The index of every preset under the factory root and the user root, with the favourites and the recent presets.

    A preset's file is root/collection/category/name.extension under either root. A user file takes the place of its
    factory twin, and deleting a factory preset only hides it. A thread keeps the index in line with the folders.

    Any thread may call, unless said otherwise. A scan may move the indexes between two calls, so lists are built from
    GetSnapshot.
*/
class PresetDB final : private juce::Thread, public juce::ActionBroadcaster
{
public:
    /** Counts one more user, and makes the database for the first. Message thread. */
    static PresetDB& Attach (juce::ActionListener* listener);

    /** Counts one user less. The last one stops the scanner, saves and deletes the database. Message thread. */
    static void Detach (juce::ActionListener* listener);

    /** Reads the stored index and lists and starts the first scan. Later calls only scan. Message thread. */
    void Load();

    /** Collection files are written only when they would differ. A failed write leaves the old file. */
    void Save (bool saveCollections, bool saveRecentsAndFavs);

    /** Asks for a full scan, which ends with PDB_UPDATE_EVERYTHING. Does nothing before Load. */
    void RequestRescan();

    /** True from a request until its results are saved and announced. */
    bool IsScanning() const;

    const juce::String presetExtension;   ///< Without its dot.
    const juce::String presetFilePattern; ///< With it.

    // Folders. Roots end in a separator.
    static juce::String GetDefaultPresetFolder();
    static juce::String GetFactoryPresetFolder();

    /** Begins the name of the folder in which a factory import is unpacked. */
    static constexpr auto stagingPrefix = ".import-";
    juce::String GetUserPresetPath() const;

    /** The user preset folder, or the default one while none is set. */
    juce::String GetUserPresetRoot() const;

    /** Refuses an empty path and any in the factory root. A missing folder means the default. Message thread. */
    bool SetUserPresetPath (const juce::String& newRoot);

    /** Always under the user root. The collection's own folder when there is no such category. */
    juce::String GetCategoryFolder (int collectionIndex, int categoryIndex) const;

    /** The factory file with the same collection, category and file name, or an empty text. */
    static juce::String GetFactoryPresetPath (const juce::String& presetPath);
    static bool HasFactoryPreset (const juce::String& presetPath);

    /** True in any tree whose root is named like the factory root: it moves when the shared area comes into use. */
    static bool IsFactoryPreset (const juce::String& presetPath);
    bool IsUserPreset (const juce::String& presetPath) const;
    juce::String GetUserPresetPathFromFactoryPreset (const juce::String& presetPath) const;
    static juce::String GetPresetNameFromInsideFile (const juce::File& file);

    // Look-ups. What is not there gives -1, 0, an empty text or false. Hidden presets are reported like any other.
    int NumCollections() const;
    juce::String GetCollection (int collectionIndex) const;
    int GetCollectionIndex (const juce::String& name) const;

    /** Finds the collection by its legal file name, or creates it. -1 for a name that no folder can have. */
    int GetCollectionFolderIndex (const juce::String& name);
    int GetCategoryIndex (int collectionIndex, const juce::String& category, bool create);
    int GetPresetIndex (int collectionIndex, int categoryIndex, const juce::String& stem) const;
    int NumPresets (int collectionIndex, int categoryIndex) const;
    bool GetPresetInfo (int collectionIndex, int categoryIndex, int presetIndex, TPresetStruct& preset) const;
    bool GetPresetByID (const juce::String& presetID, TPresetStruct& preset) const;
    bool GetPresetByPath (const juce::String& presetPath, TPresetStruct& preset) const;

    /** Touches no file, except to list a collection that was edited since the last call or scan. */
    PresetSnapshot GetSnapshot();

    /** The records of the snapshot at the end of the last scan, sorted there; null before the first. */
    std::shared_ptr<const PresetOrder> GetOrder() const;

    // Favourites and recents
    void SetFavorite (const juce::String& presetID, bool favorite);
    bool IsFavorite (const juce::String& presetID) const;
    void AddRecentPreset (const juce::String& presetID, bool broadcast);
    void LoadRecentsAndFavorites();

    /** The current records, without hidden ones: favourites by name, recents newest first. */
    std::vector<TPresetStruct> GetFavoritePresets() const;
    std::vector<TPresetStruct> GetRecentPresets() const;

    // Editing
    /** Enters a file that was just written, in place of any preset of that file name. The record receives its flags,
        and its collection and category as they are listed.
    */
    void AddPreset (TPresetStruct& preset);

    /** Deletes the user's file and hides the factory's. False when the preset is unknown or its file stays. */
    bool DeletePreset (TPresetStruct& preset, bool notify);

    /** Does so for every preset in one category of a collection, and announces it if there is such a category. */
    void DeleteCategory (const juce::String& collection, const juce::String& category);

    /** Deletes the user's copy of a factory preset, and makes the record the factory's. False when it stays. */
    bool RestoreFactoryPreset (TPresetStruct& preset);

    /** Deletes the copies of edited factory presets and shows hidden ones. The user's own presets stay. */
    void RestoreCollectionFromFactory (const juce::String& name, bool pauseAndRescan);
    void RestoreAllFromFactory();

    /** A factory import replaces the collection's factory folder, wholly or not at all. Any other adds the entries
        that are safe to its user folder. False for an unusable name, an empty archive or any entry that fails.
    */
    bool ImportCollection (const ZipArchive& zip, const juce::String& name, bool factory);

    /** A factory import for threads that are not attached: the database outlives the call. False without one. */
    static bool ImportFromStore (const ZipArchive& zip, const juce::String& name);

private:
    /** The saved revision of a collection whose last write failed: no revision reaches it. */
    static constexpr juce::uint64 neverSaved = std::numeric_limits<juce::uint64>::max();

    struct TCollectionStruct
    {
        juce::ValueTree presetTree;
        juce::String folderName;
        juce::String name;
        juce::String dbPath;
        juce::String collectionID;

        juce::uint64 revision = 0;      ///< The database's revision at the last change; 0 as loaded.
        juce::uint64 savedRevision = 0; ///< What the file holds, or will once the writes that wait are done.
        std::shared_ptr<const PresetListing> listing;
    };

    /** A favourite or recent preset as it is stored. The names find the preset again when its ID has changed. */
    struct TRecentItem
    {
        juce::String presetID;
        juce::Time timeUsed;
        juce::String collection;
        juce::String category;
        juce::String name; ///< The file's stem.
        juce::String location;
        juce::String displayName {}; ///< Orders the favourites, and is not stored.
    };

    /** A preset's node and what it said when it was found. The node may be touched under the lock only. */
    struct FoundPreset
    {
        juce::ValueTree node;
        juce::String folderName;
        TPresetStruct record;
    };

    struct IndexEntry
    {
        size_t collectionIndex;
        juce::ValueTree node;
    };

    /** While one lives the scanner does not run, and no other thread holds one. Work left over resumes after it. */
    class ScannerPause
    {
    public:
        explicit ScannerPause (PresetDB& database);
        ~ScannerPause();

        bool WasScanning() const { return wasScanning; }

    private:
        PresetDB& owner;
        const juce::ScopedLock exclusive;
        bool wasScanning = false;
    };

    PresetDB();
    ~PresetDB() override;

    // Whatever takes or answers a collection or a node by itself needs the lock held.

    // PresetDB.cpp
    void LoadCollection (const juce::File& file);
    /** The stored lists of a loaded database, once: the scanner's first work, or of whoever needs them sooner. */
    void ReadStoredCollections();
    TCollectionStruct& FindOrCreateCollection (const juce::String& name);
    void SaveCollections();
    void NoteChange (TCollectionStruct& collection);
    void NoteChange (const juce::String& folderName);
    juce::String GetDatabasePath (const juce::String& folderName) const;

    // PresetDBFolders.cpp
    void MoveToUserRoot (const juce::String& root);

    // PresetDBLookups.cpp
    TCollectionStruct* FindCollection (const juce::String& folderName);
    juce::ValueTree GetCategoryNode (int collectionIndex, int categoryIndex) const;
    static FoundPreset ReadNode (const TCollectionStruct& collection, const juce::ValueTree& node);
    void CheckAgainstDisk (TPresetStruct& record, const juce::String& folderName,
                           const juce::String& factoryRoot) const;
    bool Report (const std::optional<FoundPreset>& found, TPresetStruct& preset) const;
    std::optional<FoundPreset> FindByID (const juce::String& presetID) const;
    std::optional<FoundPreset> FindByName (const juce::String& collection, const juce::String& category,
                                           const juce::String& stem) const;
    std::vector<FoundPreset> FindAllIn (const juce::String& collection) const;
    std::shared_ptr<const PresetListing> RefreshListing (const juce::String& folderName);

    // PresetDBScanner.cpp
    void run() override;
    void WaitForTheStartToHandBack();
    void StartScannerIfNeeded();
    bool HasScannerWork() const;
    bool KeepScanning();
    void ScanPresets();
    void ScanEverything();
    void ScanRoot (const juce::String& root, bool isFactory, juce::StringArray& scannedNames);
    void PruneCollections (const juce::StringArray& scannedNames, juce::uint64 revisionAtStart);
    void ScanPresetFromFolder (const juce::File& folder, bool isFactory);
    void ScanCategory (const juce::String& folderName, const juce::File& folder, bool isFactory);
    bool NeedsReading (const juce::ValueTree& node, const PresetFileEntry& entry, bool isFactory) const;
    void DropMissingPresets (const juce::String& folderName);

    // PresetDBFavorites.cpp
    juce::File GetListsFile() const;
    void SaveRecentsAndFavorites();
    std::vector<TRecentItem> CopyOf (const std::vector<TRecentItem>& list) const;
    static TRecentItem ToItem (const TPresetStruct& preset, juce::Time timeUsed = {});
    std::optional<TRecentItem> Resolve (const TRecentItem& item) const;
    /** Answers whether either list held the preset. */
    bool ForgetListEntries (const juce::String& presetID);
    void MarkUnsavedChanges();
    /** Gives the entries that took a preset's new ID, as pairs of the old and the new, in newIDs. */
    std::vector<TRecentItem> ResolveAll (const std::vector<TRecentItem>& items,
                                         std::vector<std::pair<juce::String, juce::String>>& newIDs) const;
    std::vector<TPresetStruct> GetVisibleRecords (const std::vector<TRecentItem>& items) const;

    // PresetDBEditing.cpp and PresetDBImport.cpp
    /** Sets listsChanged when the preset's entries left the favourites or the recents. */
    bool DeleteFound (FoundPreset found, TPresetStruct& preset, bool& listsChanged);
    bool RestoreFound (FoundPreset found);
    bool ImportFactoryCollection (const ZipArchive& zip, const juce::String& name);
    bool ImportUserCollection (const ZipArchive& zip, const juce::String& name);
    void ForgetFactoryPresets (const juce::String& name);

    // The locks, outermost first. The first three only make their kind of file work take turns.
    juce::CriticalSection pauseLock;
    juce::CriticalSection listsFileLock; ///< Also guards the two flags of unsaved lists, but for a write's end.
    juce::CriticalSection collectionFilesLock;
    juce::CriticalSection lock; ///< Guards the data below, and is never held while a file is read or written.

    std::vector<TCollectionStruct> collections;
    juce::uint64 revision = 0;
    mutable std::unordered_map<juce::String, IndexEntry> presetsByID; ///< Emptied by any change, refilled on demand.
    std::shared_ptr<const PresetOrder> order;
    juce::String userPresetPath;

    std::vector<TRecentItem> recentPresets;
    std::vector<TRecentItem> favorites;

    /** A star or a use (isIn), or an entry taken out, with the lists' revision at that moment. */
    struct ListChange
    {
        juce::uint64 revision;
        bool isIn;
    };

    /** What the user did to each list that no write has yet brought to a file, by preset ID. Under the index lock, so
        that the writer's thread may read and clear it.
    */
    using ListChanges = std::unordered_map<juce::String, ListChange>;
    ListChanges recentChanges, favoriteChanges;
    juce::uint64 listsRevision = 0;

    /** The file lacks a change of the list. Set with the changes, under the index lock, and cleared when the lists
        are handed to the writer; also set by a failed write and cleared by one that lands, on the thread that makes
        that write. */
    std::atomic<bool> recentsUnsaved { false };
    std::atomic<bool> favoritesUnsaved { false };

    const juce::StringArray skippedFolderNames { PD_MODULE_PRESET_FOLDER_NAME };
    juce::StringArray foldersToScan;
    bool rescanRequested = false;
    bool scannerEnabled = false;
    bool collectionsUnread = false;              ///< Loaded, but the stored lists wait for the scanner.
    std::atomic<bool> startHandedBack { false }; ///< The message loop has turned since the first Load.
    bool scanning = false;
    int numPauses = 0;

    int instanceCount = 0; ///< Message thread.

    JUCE_DECLARE_NON_COPYABLE (PresetDB)
};
