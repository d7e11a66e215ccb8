#include "presets/PresetDB.h"

#include "presets/PresetNodes.h"
#include "support/FileWriter.h"
#include "support/Log.h"
#include "support/SafeNames.h"

namespace
{
using NodesByStem = std::unordered_map<juce::String, juce::ValueTree>;

NodesByStem IndexByStem (const juce::ValueTree& category)
{
    NodesByStem nodes;

    for (const auto& node : category)
        nodes.emplace (node.getType().toString(), node);

    return nodes;
}

juce::Array<juce::File> ListFolders (const juce::File& parent)
{
    return parent.findChildFiles (juce::File::findDirectories, false);
}

/** Invalid for a damaged file. That stays on disk: it may be half copied, and may be somebody's only sound. */
juce::ValueTree ReadIntoNode (const PresetFileEntry& entry, bool isFactory, const std::function<bool()>& shouldStop)
{
    const auto header = ReadPresetHeader (entry.file, shouldStop);

    if (! header)
    {
        if (shouldStop())
            return {};

        Log ("Corrupted preset. Deleting Filename =  " + entry.file.getFullPathName());
        return {};
    }

    juce::ValueTree node (entry.stem);
    node.setProperty (PresetNodeIds::id, juce::Uuid().toString(), nullptr);
    SetNodeHeader (node, *header);
    SetNodeFile (node, entry.file.getFullPathName(), entry.modified);
    node.setProperty (PresetNodeIds::isFactory, isFactory, nullptr);
    return node;
}

/** Either node may be invalid. The new one goes to the end, under the old one's ID. */
void ReplaceNode (juce::ValueTree& category, const juce::ValueTree& old, juce::ValueTree& fresh)
{
    if (old.isValid())
        category.removeChild (old, nullptr);

    if (! fresh.isValid())
        return;

    if (old.isValid())
        fresh.setProperty (PresetNodeIds::id, old[PresetNodeIds::id], nullptr);

    category.appendChild (fresh, nullptr);
}
}

PresetDB::ScannerPause::ScannerPause (PresetDB& database) : owner (database), exclusive (database.pauseLock)
{
    {
        const juce::ScopedLock locked (owner.lock);
        ++owner.numPauses;
        wasScanning = owner.scanning;
    }

    // Without a time limit, after which the framework would kill the thread.
    owner.stopThread (-1);

    // What the pause is for may make a collection, which must not hide its stored list.
    owner.ReadStoredCollections();

    if (wasScanning)
        Log ("PresetDB::ImportCollection thread was running - stopping stopped result:true");
}

PresetDB::ScannerPause::~ScannerPause()
{
    const juce::ScopedLock locked (owner.lock);
    --owner.numPauses;
    owner.StartScannerIfNeeded();
}

void PresetDB::RequestRescan()
{
    const juce::ScopedLock locked (lock);
    rescanRequested = scannerEnabled;
    StartScannerIfNeeded();
}

bool PresetDB::IsScanning() const
{
    const juce::ScopedLock locked (lock);
    return scanning || HasScannerWork();
}

bool PresetDB::HasScannerWork() const
{
    return scannerEnabled && (rescanRequested || ! foldersToScan.isEmpty());
}

void PresetDB::StartScannerIfNeeded()
{
    if (scanning || numPauses > 0 || ! HasScannerWork())
        return;

    // The previous thread has done its last work and needs the lock no more, but may not quite have ended.
    waitForThreadToExit (-1);
    scanning = startThread();
}

bool PresetDB::KeepScanning()
{
    // Under the lock, so that a request either is seen here or finds the scanner idle and starts it.
    const juce::ScopedLock locked (lock);
    scanning = HasScannerWork() && ! threadShouldExit();
    return scanning;
}

void PresetDB::run()
{
    Log ("Scanning presets from folder : " + GetUserPresetPath());
    WaitForTheStartToHandBack();

    if (! threadShouldExit())
        ReadStoredCollections();

    while (KeepScanning())
    {
        ScanPresets();
        Save (true, false);
        LoadRecentsAndFavorites();

        // Here, so that the lists are rebuilt on the message thread without a look at every file.
        for (int i = 0; i < NumCollections() && ! threadShouldExit(); ++i)
            RefreshListing (SafeFileName (GetCollection (i)));

        if (! threadShouldExit())
        {
            auto sorted = SortPresets (GetSnapshot());
            const juce::ScopedLock locked (lock);
            order = std::move (sorted);
        }

        if (! threadShouldExit())
        {
            sendActionMessage (PDB_UPDATE_EVERYTHING);
        }
        else
        {
            // A pause must not swallow the pass that it interrupted, nor its announcement.
            const juce::ScopedLock locked (lock);
            rescanRequested = true;
        }
    }
}

void PresetDB::WaitForTheStartToHandBack()
{
    // The start goes on to build and show the window on the message thread, and reading many thousands of stored
    // presets beside it would hold that up by a good part, for lists that nobody can look at before the window is up.
    // A quit or a pause wakes it as well.
    while (! startHandedBack && ! threadShouldExit())
        wait (-1);
}

void PresetDB::ScanPresets()
{
    juce::StringArray queued;

    {
        const juce::ScopedLock locked (lock);
        queued.swapWith (foldersToScan);

        if (queued.isEmpty())
            rescanRequested = false;
    }

    if (queued.isEmpty())
        ScanEverything();

    for (int i = queued.size(); --i >= 0 && ! threadShouldExit();)
        if (const juce::File folder (queued[i]); GetCollectionFolderIndex (folder.getFileName()) >= 0)
            ScanPresetFromFolder (folder, false);
}

void PresetDB::ScanEverything()
{
    const auto userRoot = GetUserPresetPath();
    const auto revisionAtStart = [this]
    {
        const juce::ScopedLock locked (lock);
        return revision;
    }();

    juce::StringArray scannedNames;
    Log ("Scanning for FACTORY PRESETS");
    ScanRoot (GetFactoryPresetFolder(), true, scannedNames);
    Log ("Scanning for USER PRESETS");
    ScanRoot (userRoot, false, scannedNames);

    if (threadShouldExit())
        return;

    PruneCollections (scannedNames, revisionAtStart);
}

void PresetDB::ScanRoot (const juce::String& root, bool isFactory, juce::StringArray& scannedNames)
{
    for (const auto& listed : ListFolders (root))
    {
        const auto name = listed.getFileName();

        if (threadShouldExit())
            return;

        if (skippedFolderNames.contains (name) || name.startsWith (stagingPrefix))
            continue;

        Log ("Scanning for db file = " + listed.getFullPathName());

        const int index = GetCollectionFolderIndex (name);
        const auto folder = LiteralChild (root, SafeFileName (name));

        if (index >= 0 && folder.exists())
        {
            scannedNames.add (GetCollection (index));
            ScanPresetFromFolder (folder, isFactory);
        }
    }
}

void PresetDB::PruneCollections (const juce::StringArray& scannedNames, juce::uint64 revisionAtStart)
{
    juce::Array<juce::File> files;

    {
        const juce::ScopedLock writing (collectionFilesLock);
        const juce::ScopedLock locked (lock);

        for (auto collection = collections.begin(); collection != collections.end();)
        {
            // One that was saved into during the pass has a folder that the pass did not see.
            if (scannedNames.contains (collection->name) || collection->revision > revisionAtStart)
            {
                ++collection;
                continue;
            }

            files.add (juce::File (collection->dbPath));
            collection = collections.erase (collection);
            presetsByID.clear();
        }
    }

    // A write of it that still waits would bring it back. Waited for outside the lock that the message thread's saves
    // take; once gone from the list, no save queues it again, unless a collection of that name came back meanwhile.
    for (const auto& file : files)
        FileWriter::WaitUntilWritten (file);

    const juce::ScopedLock writing (collectionFilesLock);

    for (const auto& file : files)
    {
        const auto isListed = [&]
        {
            const juce::ScopedLock locked (lock);
            return std::any_of (collections.begin(), collections.end(),
                                [&] (const TCollectionStruct& collection)
                                { return juce::File (collection.dbPath) == file; });
        };

        if (! isListed())
            file.deleteFile();
    }
}

void PresetDB::ScanPresetFromFolder (const juce::File& folder, bool isFactory)
{
    for (const auto& categoryFolder : ListFolders (folder))
        if (! threadShouldExit())
            ScanCategory (folder.getFileName(), categoryFolder, isFactory);

    DropMissingPresets (folder.getFileName());
}

void PresetDB::ScanCategory (const juce::String& folderName, const juce::File& folder, bool isFactory)
{
    const auto categoryName = folder.getFileName();
    auto files = ListPresetFiles (folder, presetFilePattern);
    Log ("Scan folder " + categoryName + " " + juce::String (files.size()) + " preset(s) found");

    {
        const juce::ScopedLock locked (lock);
        auto nodes = IndexByStem (FindChildNode (FindOrCreateCollection (folderName).presetTree, categoryName));
        std::erase_if (files, [&] (const auto& file) { return ! NeedsReading (nodes[file.stem], file, isFactory); });
    }

    std::vector<juce::ValueTree> freshNodes;

    const auto shouldStop = [this] { return threadShouldExit(); };

    for (size_t i = 0; i < files.size() && ! threadShouldExit(); ++i)
    {
        // A quit may come in the middle of a long file, which is then left as it was listed, for the next scan.
        auto node = ReadIntoNode (files[i], isFactory, shouldStop);

        if (threadShouldExit())
            break;

        freshNodes.push_back (std::move (node));
    }

    if (freshNodes.empty())
        return;

    const juce::ScopedLock locked (lock);
    auto& collection = FindOrCreateCollection (folderName);
    auto category = collection.presetTree.getOrCreateChildWithName (categoryName, nullptr);
    auto nodes = IndexByStem (category);

    for (size_t i = 0; i < freshNodes.size(); ++i)
    {
        // Asked again: the user may have saved or deleted this preset while the files were read.
        if (auto& node = nodes[files[i].stem]; node != freshNodes[i] && NeedsReading (node, files[i], isFactory))
        {
            ReplaceNode (category, node, freshNodes[i]);
            node = freshNodes[i];
            NoteChange (collection);
        }
    }

    if (category.getNumChildren() == 0)
        collection.presetTree.removeChild (category, nullptr);
}

bool PresetDB::NeedsReading (const juce::ValueTree& node, const PresetFileEntry& entry, bool isFactory) const
{
    if (! node.isValid())
        return true;

    const auto location = node[PresetNodeIds::location].toString();

    if (isFactory && node[PresetNodeIds::fakeDeleted])
        return false;

    if (! isFactory && node[PresetNodeIds::isFactory])
        return IsFactoryPreset (location);

    if (location != entry.file.getFullPathName() && ! IsFactoryPreset (location))
    {
        // The node's own file was moved or deleted. This one takes over whatever its date, or the preset would be
        // dropped, with its ID and its star, and be missing until the next scan.
        if (! IsUserPreset (location) || ! IsExistingFile (location))
            return true;

        // A newer factory file does not displace the user's copy, not even until the user's folders have their turn.
        if (isFactory)
            return false;
    }

    return juce::Time::fromISO8601 (node[PresetNodeIds::fileDate].toString()) < entry.modified;
}

void PresetDB::DropMissingPresets (const juce::String& folderName)
{
    struct Suspect
    {
        juce::ValueTree node;
        juce::var location, fileDate;
    };

    std::vector<Suspect> suspects;

    {
        const juce::ScopedLock locked (lock);

        for (const auto& node : GetPresetNodes (FindOrCreateCollection (folderName).presetTree))
            if (! node[PresetNodeIds::isFactory])
                suspects.push_back ({ node, node[PresetNodeIds::location], node[PresetNodeIds::fileDate] });
    }

    std::erase_if (suspects,
                   [this] (const Suspect& suspect)
                   {
                       const auto location = suspect.location.toString();
                       return (IsUserPreset (location) && IsExistingFile (location)) || IsFactoryPreset (location);
                   });

    const juce::ScopedLock locked (lock);
    auto& collection = FindOrCreateCollection (folderName);

    // A node that says something else by now was saved or restored since its file was missed.
    for (const auto& [node, location, fileDate] : suspects)
        if (node[PresetNodeIds::location] == location && node[PresetNodeIds::fileDate] == fileDate)
            RemoveNode (node);

    if (RemoveEmptyCategories (collection.presetTree) || ! suspects.empty())
        NoteChange (collection);
}
