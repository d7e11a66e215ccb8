/*
 * Finds collections, categories and presets by index, name, path or ID, and turns their tree nodes
 * into records for callers. Nodes are read under the lock, while the check of a record against the
 * disk comes after its release, so slow file access does not hold up other threads. Whole
 * collections are handed out as shared listings, kept until they no longer fit the collection's
 * revision. An index is good only as long as the lists stay unchanged, since the scanner may add
 * or remove entries between two calls.
 */
#include "presets/PresetDB.h"

#include "presets/PresetNodes.h"
#include "support/SafeNames.h"

int PresetDB::NumCollections() const
{
    // The lock is re-entrant, so methods that already hold it, such as GetCollection, can call
    // this.
    const juce::ScopedLock locked (lock);
    return (int) collections.size();
}

juce::String PresetDB::GetCollection (int collectionIndex) const
{
    const juce::ScopedLock locked (lock);
    return juce::isPositiveAndBelow (collectionIndex, NumCollections()) ? collections[(size_t) collectionIndex].name
                                                                        : juce::String();
}

int PresetDB::GetCollectionIndex (const juce::String& name) const
{
    const juce::ScopedLock locked (lock);

    for (size_t i = 0; i < collections.size(); ++i)
        if (collections[i].name == name)
            return (int) i;

    return -1;
}

// Adds the collection if it is not listed yet. The result is -1 just for a name of which
// SafeFileName leaves nothing, and the scanner skips such folders.
int PresetDB::GetCollectionFolderIndex (const juce::String& name)
{
    if (SafeFileName (name).isEmpty())
        return -1;

    const juce::ScopedLock locked (lock);
    const auto& collection = FindOrCreateCollection (name);
    // The reference points into the vector, so its distance from the start is the index: the
    // fourth element gives 3. The lock must still be held here, as a change of the vector could
    // move its elements.
    return (int) (&collection - collections.data());
}

int PresetDB::GetCategoryIndex (int collectionIndex, const juce::String& category, bool create)
{
    const juce::ScopedLock locked (lock);

    if (! juce::isPositiveAndBelow (collectionIndex, NumCollections()) || category.isEmpty())
        return -1;

    auto& collection = collections[(size_t) collectionIndex];
    auto node = FindChildNode (collection.presetTree, category);

    if (! node.isValid() && create)
    {
        node = collection.presetTree.getOrCreateChildWithName (category, nullptr);
        NoteChange (collection);
    }

    // An invalid node, for a category that is absent and was not to be created, gives -1.
    return collection.presetTree.indexOf (node);
}

int PresetDB::GetPresetIndex (int collectionIndex, int categoryIndex, const juce::String& stem) const
{
    const juce::ScopedLock locked (lock);
    const auto category = GetCategoryNode (collectionIndex, categoryIndex);
    // The node's type name is the preset's file stem. An unknown collection, category or stem ends
    // in an invalid tree and so in -1.
    return category.indexOf (FindChildNode (category, stem));
}

int PresetDB::NumPresets (int collectionIndex, int categoryIndex) const
{
    const juce::ScopedLock locked (lock);
    // Includes presets marked fakeDeleted. Indexes that are out of range give 0.
    return GetCategoryNode (collectionIndex, categoryIndex).getNumChildren();
}

bool PresetDB::GetPresetInfo (int collectionIndex, int categoryIndex, int presetIndex, TPresetStruct& preset) const
{
    std::optional<FoundPreset> found;

    {
        const juce::ScopedLock locked (lock);

        // A preset index out of range yields an invalid node, so found stays empty and the
        // caller's preset is left untouched.
        if (const auto node = GetCategoryNode (collectionIndex, categoryIndex).getChild (presetIndex); node.isValid())
            found = ReadNode (collections[(size_t) collectionIndex], node);
    }

    return Report (found, preset);
}

bool PresetDB::GetPresetByID (const juce::String& presetID, TPresetStruct& preset) const
{
    return Report (FindByID (presetID), preset);
}

bool PresetDB::GetPresetByPath (const juce::String& presetPath, TPresetStruct& preset) const
{
    const PresetPath path (presetPath);
    TPresetStruct listed;

    // The names alone are not enough, because a user's copy and its factory original share them.
    // If the user's copy is listed, asking for the factory path returns false.
    if (! Report (FindByName (path.collection, path.category, path.Stem()), listed) || listed.location != presetPath)
        return false;

    preset = listed;
    return true;
}

PresetSnapshot PresetDB::GetSnapshot()
{
    PresetSnapshot snapshot;
    juce::StringArray folderNames;

    {
        const juce::ScopedLock locked (lock);

        for (const auto& collection : collections)
        {
            snapshot.push_back (collection.listing);
            folderNames.add (collection.folderName);
        }
    }

    // Built outside the lock, as this looks at files. The folder name identifies the collection,
    // since its index may have shifted by now.
    for (size_t i = 0; i < snapshot.size(); ++i)
        if (snapshot[i] == nullptr)
            snapshot[i] = RefreshListing (folderNames[(int) i]);

    // RefreshListing returns null for a collection that was removed after the names were
    // collected.
    std::erase (snapshot, nullptr);
    return snapshot;
}

std::shared_ptr<const PresetOrder> PresetDB::GetOrder() const
{
    const juce::ScopedLock locked (lock);
    return order;
}

// Builds the listing in three steps: copy the records under the lock, check their files without
// it, then lock again to store the result. Categories and presets keep the order of the tree.
std::shared_ptr<const PresetListing> PresetDB::RefreshListing (const juce::String& folderName)
{
    const auto listing = std::make_shared<PresetListing>();
    juce::uint64 listedRevision = 0;

    {
        const juce::ScopedLock locked (lock);
        const auto* collection = FindCollection (folderName);

        if (collection == nullptr)
            return nullptr;

        listedRevision = collection->revision;
        listing->name = collection->name;
        listing->folderName = folderName;

        for (const auto& categoryNode : collection->presetTree)
        {
            auto& category = listing->categories.emplace_back();
            category.name = categoryNode.getType().toString();

            for (const auto& node : categoryNode)
                category.presets.push_back (ReadNode (*collection, node).record);
        }
    }

    const auto factoryRoot = GetFactoryPresetFolder();

    for (auto& category : listing->categories)
        for (auto& record : category.presets)
            CheckAgainstDisk (record, folderName, factoryRoot);

    const juce::ScopedLock locked (lock);

    // The collection may have changed or gone during the disk checks. If it was listed at revision
    // 12 and is at 13 by now, the caller still gets this listing, but it is not stored as the
    // current one.
    if (auto* collection = FindCollection (folderName); collection != nullptr && collection->revision == listedRevision)
        collection->listing = listing;

    return listing;
}

// Takes no lock itself. The caller must hold it for as long as it uses the pointer, which leads
// into the vector.
PresetDB::TCollectionStruct* PresetDB::FindCollection (const juce::String& folderName)
{
    for (auto& collection : collections)
        if (collection.folderName == folderName)
            return &collection;

    return nullptr;
}

// The caller holds the lock. Out-of-range indexes give an invalid tree, on which child lookups and
// counts simply find nothing, so callers chain calls without checking.
juce::ValueTree PresetDB::GetCategoryNode (int collectionIndex, int categoryIndex) const
{
    return juce::isPositiveAndBelow (collectionIndex, NumCollections())
               ? collections[(size_t) collectionIndex].presetTree.getChild (categoryIndex)
               : juce::ValueTree();
}

// Needs the lock and a node still attached to its category, whose name comes from the parent. The
// location is copied as stored, and CheckAgainstDisk must confirm it before it is relied on.
PresetDB::FoundPreset PresetDB::ReadNode (const TCollectionStruct& collection, const juce::ValueTree& node)
{
    const auto displayName = node[PresetNodeIds::displayName].toString();
    const int type = node[PresetNodeIds::type];

    TPresetStruct record;
    record.collection = collection.name;
    record.category = node.getParent().getType().toString();
    record.name = record.displayName = displayName.isNotEmpty() ? displayName : node.getType().toString();
    record.location = node[PresetNodeIds::location].toString();
    record.optionalKeywords = node[PresetNodeIds::keywords].toString();
    record.presetID = node[PresetNodeIds::id].toString();
    record.presetType = type != presetTypeAll ? type : presetTypeInstrument;
    record.fakeDeleted = node[PresetNodeIds::fakeDeleted];
    return { node, collection.folderName, std::move (record) };
}

void PresetDB::CheckAgainstDisk (TPresetStruct& record, const juce::String& folderName,
                                 const juce::String& factoryRoot) const
{
    if (! IsExistingFile (record.location))
    {
        // The name may be a display name with characters that a file name cannot have, hence the
        // conversion. "Deep" in category "Bass" of folder "Bank" is looked for as "Bank/Bass/Deep"
        // plus the suffix.
        const auto place = folderName + "/" + record.category + "/"
                           + juce::File::createLegalFileName (record.name + presetFilePattern);
        record.location.clear();

        // The user's root comes first, so the user's copy wins over a factory file. With neither
        // present the location stays empty.
        for (const auto& root : { GetUserPresetPath(), factoryRoot })
            if (record.location.isEmpty() && IsExistingFile (root + place))
                record.location = root + place;
    }

    const PresetPath path (record.location);
    // Uses the location as corrected above: a file outside the factory folder counts as edited
    // when the same relative path exists inside it.
    record.editedFactoryPreset =
        ! path.HasRootNamed (FACTORY_PRESET_FOLDER) && IsExistingFile (path.Below (factoryRoot));
}

bool PresetDB::Report (const std::optional<FoundPreset>& found, TPresetStruct& preset) const
{
    if (! found)
        return false;

    preset = found->record;
    CheckAgainstDisk (preset, found->folderName, GetFactoryPresetFolder());
    return true;
}

std::optional<PresetDB::FoundPreset> PresetDB::FindByID (const juce::String& presetID) const
{
    const juce::ScopedLock locked (lock);

    // The index is built on the first search after it was emptied. Its entries hold positions in
    // the vector, so code that erases a collection must clear it, as PruneCollections does.
    if (presetsByID.empty())
        for (size_t i = 0; i < collections.size(); ++i)
            for (const auto& node : GetPresetNodes (collections[i].presetTree))
                presetsByID.emplace (node[PresetNodeIds::id].toString(), IndexEntry { i, node });

    const auto entry = presetsByID.find (presetID);

    if (entry == presetsByID.end())
        return {};

    return ReadNode (collections[entry->second.collectionIndex], entry->second.node);
}

std::optional<PresetDB::FoundPreset> PresetDB::FindByName (const juce::String& collectionName,
                                                           const juce::String& category, const juce::String& stem) const
{
    // Compares folder names, so both a collection's name and the folder part of a path lead to it.
    const auto folderName = SafeFileName (collectionName);
    const juce::ScopedLock locked (lock);

    for (const auto& collection : collections)
        if (collection.folderName == folderName)
            if (const auto node = FindChildNode (FindChildNode (collection.presetTree, category), stem); node.isValid())
                return ReadNode (collection, node);

    return {};
}

std::vector<PresetDB::FoundPreset> PresetDB::FindAllIn (const juce::String& collectionName) const
{
    std::vector<FoundPreset> found;
    const juce::ScopedLock locked (lock);

    // Compares the collection's own name, unlike FindByName. The records are not checked against
    // the disk, so a location may name a file that has gone.
    for (const auto& collection : collections)
        if (collection.name == collectionName)
            for (const auto& node : GetPresetNodes (collection.presetTree))
                found.push_back (ReadNode (collection, node));

    return found;
}
