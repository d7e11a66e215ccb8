#include "presets/PresetDB.h"

#include "presets/PresetFiles.h"
#include "support/FileWriter.h"
#include "support/Log.h"
#include "support/OutsideFile.h"
#include "support/SafeFile.h"
#include "support/UntrustedXml.h"

#include <optional>
#include <tuple>
#include <unordered_set>

namespace
{
constexpr size_t maxRecentPresets = 20;

/** Twenty recents and thousands of favourites take a few hundred kilobytes. */
constexpr size_t mostListsFileBytes = size_t { 16 } << 20;

/** How the file spells one of the two lists. */
struct ListFormat
{
    const char* listTag;
    const char* entryPrefix;
    const char* idAttribute;
    bool hasTimes;
};

constexpr ListFormat favoritesFormat { "Favorites", "f", "id", false };
constexpr ListFormat recentsFormat { "RecentPresets", "r", "presetID", true };

template <typename Items>
auto FindItem (Items& items, const juce::String& presetID)
{
    return std::find_if (items.begin(), items.end(), [&] (const auto& item) { return item.presetID == presetID; });
}

template <typename Item>
std::vector<Item> ReadList (const juce::XmlElement* root, const ListFormat& format)
{
    std::vector<Item> items;
    const auto* list = root != nullptr ? root->getChildByName (format.listTag) : nullptr;

    if (list == nullptr)
        return items;

    for (const auto* element : list->getChildIterator())
    {
        const auto& presetID = element->getStringAttribute (format.idAttribute);
        const auto& timeUsed = element->getStringAttribute ("timeUsed");

        if (format.hasTimes && (presetID.isEmpty() || timeUsed.isEmpty()))
            continue;

        items.push_back ({ presetID, juce::Time::fromISO8601 (timeUsed), element->getStringAttribute ("collection"),
                           element->getStringAttribute ("category"), element->getStringAttribute ("name"),
                           element->getStringAttribute ("location") });
    }

    return items;
}

/** An entry that resolves to nothing leaves a gap in the numbers. */
template <typename Item, typename Resolver>
void WriteList (juce::XmlElement& root, const ListFormat& format, const std::vector<Item>& items,
                const Resolver& resolve)
{
    if (items.empty())
        return;

    auto* list = root.createNewChildElement (format.listTag);

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto item = resolve (items[i]);

        if (! item)
            continue;

        auto* element = list->createNewChildElement (format.entryPrefix + juce::String (i));
        element->setAttribute (format.idAttribute, item->presetID);

        if (format.hasTimes)
            element->setAttribute ("timeUsed", item->timeUsed.toISO8601 (false));

        element->setAttribute ("name", item->name);
        element->setAttribute ("category", item->category);
        element->setAttribute ("collection", item->collection);
        element->setAttribute ("location", item->location);
    }
}

/** The preset's change in the list, if any. */
template <typename Changes>
std::optional<bool> ChangeOf (const Changes& changes, const juce::String& presetID)
{
    const auto found = changes.find (presetID);
    return found != changes.end() ? std::optional (found->second.isIn) : std::nullopt;
}

/** The recents whose use no write has brought to a file, newest first, then the file's others. */
template <typename Item, typename Changes>
std::vector<Item> WithRecentChanges (const std::vector<Item>& held, const std::vector<Item>& inFile,
                                     const Changes& changes)
{
    std::vector<Item> merged;
    std::unordered_set<juce::String> used;
    bool isInserted = false;

    for (const auto& item : held)
        if (ChangeOf (changes, item.presetID) == true && used.insert (item.presetID).second)
        {
            merged.push_back (item);
            isInserted = isInserted || FindItem (inFile, item.presetID) == inFile.end();
        }

    for (const auto& item : inFile)
        if (! used.contains (item.presetID) && ChangeOf (changes, item.presetID) != false)
            merged.push_back (item);

    // As after a use that inserts; a move to the front cuts nothing, and a file alone may hold more.
    if (isInserted)
        merged.resize (std::min (merged.size(), maxRecentPresets));

    return merged;
}

/** The file's favourites without those taken out and with those starred where no write has brought that to a file. */
template <typename Item, typename Changes>
std::vector<Item> WithFavoriteChanges (const std::vector<Item>& held, const std::vector<Item>& inFile,
                                       const Changes& changes)
{
    std::vector<Item> merged;

    for (const auto& item : inFile)
        if (ChangeOf (changes, item.presetID) != false)
            merged.push_back (item);

    for (const auto& item : held)
        if (ChangeOf (changes, item.presetID) == true && FindItem (merged, item.presetID) == merged.end())
            merged.push_back (item);

    return merged;
}

/** An entry that took its preset's new ID keeps its change under that ID. */
template <typename Changes>
void FollowNewIDs (Changes& changes, const std::vector<std::pair<juce::String, juce::String>>& newIDs)
{
    for (const auto& [from, to] : newIDs)
    {
        const auto found = changes.find (from);

        if (found == changes.end())
            continue;

        const auto change = found->second;
        changes.erase (found);

        if (const auto [at, isNew] = changes.try_emplace (to, change); ! isNew && at->second.revision < change.revision)
            at->second = change;
    }
}

struct FavoriteSorterAtoZ
{
    template <typename Item>
    bool operator() (const Item& a, const Item& b) const
    {
        return a.displayName.compareNatural (b.displayName) < 0;
    }
};
}

void PresetDB::SetFavorite (const juce::String& presetID, bool favorite)
{
    const juce::ScopedLock changing (listsFileLock);
    TPresetStruct preset;

    if (! GetPresetByID (presetID, preset) || IsFavorite (presetID) == favorite)
        return;

    {
        const juce::ScopedLock locked (lock);

        if (favorite)
            favorites.push_back (ToItem (preset));
        else
            favorites.erase (FindItem (favorites, presetID));

        favoriteChanges[presetID] = { ++listsRevision, favorite };
        favoritesUnsaved = true;
        std::stable_sort (favorites.begin(), favorites.end(), FavoriteSorterAtoZ());
    }

    Save (false, true);
    sendActionMessage (PDB_UPDATE_EVERYTHING);
}

bool PresetDB::IsFavorite (const juce::String& presetID) const
{
    const juce::ScopedLock locked (lock);
    return FindItem (favorites, presetID) != favorites.end();
}

void PresetDB::AddRecentPreset (const juce::String& presetID, bool broadcast)
{
    const juce::ScopedLock changing (listsFileLock);
    TPresetStruct preset;
    preset.presetID = presetID;
    GetPresetByID (presetID, preset);

    {
        const juce::ScopedLock locked (lock);
        const bool wasRecent =
            std::erase_if (recentPresets, [&] (auto& item) { return item.presetID == presetID; }) > 0;
        recentPresets.insert (recentPresets.begin(), ToItem (preset, juce::Time::getCurrentTime()));
        recentChanges[presetID] = { ++listsRevision, true };
        recentsUnsaved = true;

        if (wasRecent)
            return;

        recentPresets.resize (std::min (recentPresets.size(), maxRecentPresets));
    }

    Save (true, true);

    if (broadcast)
        sendActionMessage (PDB_UPDATE_RECENT);
}

std::vector<TPresetStruct> PresetDB::GetFavoritePresets() const
{
    return GetVisibleRecords (CopyOf (favorites));
}

std::vector<TPresetStruct> PresetDB::GetRecentPresets() const
{
    return GetVisibleRecords (CopyOf (recentPresets));
}

void PresetDB::LoadRecentsAndFavorites()
{
    const juce::ScopedLock changing (listsFileLock);

    // A write that waits holds what the file is about to hold.
    const auto pending = FileWriter::Pending (GetListsFile());
    const auto bytes = pending.has_value() ? pending : ReadOutsideFile (GetListsFile(), mostListsFileBytes);
    const bool isReadable = bytes.has_value();
    const auto root = ParseUntrustedXml (
        isReadable ? juce::String::createStringFromData (bytes->getData(), (int) bytes->getSize()) : juce::String());

    // The next write would replace the lists that the file could not give.
    if (isReadable && root == nullptr)
        if (const auto kept = KeepAside (GetListsFile()); kept != juce::File())
            Log ("The favourites and recents could not be read, and are kept as " + kept.getFullPathName());

    auto [keepsRecents, keepsFavorites, recentsHeld, favoritesHeld, recentEdits, favoriteEdits] = [this]
    {
        const juce::ScopedLock locked (lock);
        return std::tuple (recentsUnsaved.load(), favoritesUnsaved.load(), recentPresets, favorites, recentChanges,
                           favoriteChanges);
    }();

    // A file that cannot be opened leaves the lists as they are. A list with changes that the file lacks is the
    // file's with those changes made again, so that what another folder or a write that failed left out is kept.
    // Memory, the file and the changes may name a preset by an older ID: all are brought to the current IDs before
    // they meet.
    std::vector<std::pair<juce::String, juce::String>> renamed;
    auto recents = ResolveAll (recentsHeld, renamed);
    auto starred = ResolveAll (favoritesHeld, renamed);

    if (isReadable)
    {
        auto recentsInFile = ResolveAll (ReadList<TRecentItem> (root.get(), recentsFormat), renamed);
        auto favoritesInFile = ResolveAll (ReadList<TRecentItem> (root.get(), favoritesFormat), renamed);
        FollowNewIDs (recentEdits, renamed);
        FollowNewIDs (favoriteEdits, renamed);
        recents = keepsRecents ? WithRecentChanges (recents, recentsInFile, recentEdits) : std::move (recentsInFile);
        starred = keepsFavorites ? WithFavoriteChanges (starred, favoritesInFile, favoriteEdits)
                                 : std::move (favoritesInFile);
    }

    std::stable_sort (starred.begin(), starred.end(), FavoriteSorterAtoZ());

    const juce::ScopedLock locked (lock);
    recentPresets = std::move (recents);
    favorites = std::move (starred);
    FollowNewIDs (recentChanges, renamed);
    FollowNewIDs (favoriteChanges, renamed);
}

void PresetDB::SaveRecentsAndFavorites()
{
    const juce::ScopedLock changing (listsFileLock);
    const auto resolve = [this] (const TRecentItem& item) { return Resolve (item); };

    juce::XmlElement root ("Stuff");
    WriteList (root, favoritesFormat, CopyOf (favorites), resolve);
    WriteList (root, recentsFormat, CopyOf (recentPresets), resolve);

    // The format ends with the text's terminating zero.
    juce::MemoryOutputStream text;
    text.writeString (root.toString());

    // What waits to be written is what a reader of the file gets meanwhile; a failure makes the lists in memory the
    // newer ones again. That takes only the index lock, which no thread holds while it waits for the writer. A user
    // folder moved or deleted meanwhile is not made again: the write fails, and the lists keep their changes. Once it
    // lands, the changes it holds have reached a file, whichever folder that is now.
    recentsUnsaved = favoritesUnsaved = false;
    const auto writtenRevision = [this]
    {
        const juce::ScopedLock locked (lock);
        return listsRevision;
    }();

    FileWriter::Replace (
        GetListsFile(), text.getMemoryBlock(), FileAccess::shared, this,
        [this, file = GetListsFile()] (const juce::String&)
        {
            if (GetListsFile() == file)
                MarkUnsavedChanges();
        },
        [] (const juce::String& error) { Log (error); }, MissingFolder::fail,
        [this, writtenRevision]
        {
            const juce::ScopedLock locked (lock);
            const auto isWritten = [&] (const auto& change) { return change.second.revision <= writtenRevision; };

            std::erase_if (recentChanges, isWritten);
            std::erase_if (favoriteChanges, isWritten);

            // An earlier write that failed while this one waited said the file lacks what this one brought to it.
            if (recentChanges.empty())
                recentsUnsaved = false;

            if (favoriteChanges.empty())
                favoritesUnsaved = false;
        });
}

juce::File PresetDB::GetListsFile() const
{
    return GetUserPresetPath() + "Favorites-And-Recents.xml";
}

std::vector<PresetDB::TRecentItem> PresetDB::CopyOf (const std::vector<TRecentItem>& list) const
{
    const juce::ScopedLock locked (lock);
    return list;
}

PresetDB::TRecentItem PresetDB::ToItem (const TPresetStruct& preset, juce::Time timeUsed)
{
    return { preset.presetID, timeUsed,   preset.collection, preset.category, PresetPath (preset.location).Stem(),
             preset.location, preset.name };
}

std::optional<PresetDB::TRecentItem> PresetDB::Resolve (const TRecentItem& item) const
{
    TPresetStruct preset;

    // An entry whose file is missing stays as it was stored: a folder that was moved away, a disk that is not mounted
    // yet or a scan that has not reached it brings the preset back, and the user never asked to forget it.
    if (! GetPresetByID (item.presetID, preset)
        && ! Report (FindByName (item.collection, item.category, item.name), preset))
        return item;

    if (preset.fakeDeleted)
        return {};

    if (preset.location.isEmpty())
        return item;

    return ToItem (preset, item.timeUsed);
}

bool PresetDB::ForgetListEntries (const juce::String& presetID)
{
    const juce::ScopedLock changing (listsFileLock);
    const juce::ScopedLock locked (lock);
    const auto isDeleted = [&] (const TRecentItem& item) { return item.presetID == presetID; };
    bool isForgotten = false;

    if (std::erase_if (favorites, isDeleted) > 0)
    {
        favoriteChanges[presetID] = { ++listsRevision, false };
        favoritesUnsaved = isForgotten = true;
    }

    if (std::erase_if (recentPresets, isDeleted) > 0)
    {
        recentChanges[presetID] = { ++listsRevision, false };
        recentsUnsaved = isForgotten = true;
    }

    return isForgotten;
}

// A write that failed leaves unsaved each list with changes that no write brought to a file, and only
// those: a recent that never reached the disk does not make the favourites newer than the file.
void PresetDB::MarkUnsavedChanges()
{
    const juce::ScopedLock locked (lock);

    if (! recentChanges.empty())
        recentsUnsaved = true;

    if (! favoriteChanges.empty())
        favoritesUnsaved = true;
}

std::vector<PresetDB::TRecentItem>
PresetDB::ResolveAll (const std::vector<TRecentItem>& items,
                      std::vector<std::pair<juce::String, juce::String>>& newIDs) const
{
    std::vector<TRecentItem> resolved;

    // A preset that was starred or used under its new ID, while its old entry still waited, is there twice.
    std::unordered_set<juce::String> seen;

    for (const auto& item : items)
    {
        const auto current = Resolve (item);

        if (current && current->presetID != item.presetID)
            newIDs.emplace_back (item.presetID, current->presetID);

        if (current && seen.insert (current->presetID).second)
            resolved.push_back (*current);
    }

    return resolved;
}

std::vector<TPresetStruct> PresetDB::GetVisibleRecords (const std::vector<TRecentItem>& items) const
{
    std::vector<TPresetStruct> records;

    for (const auto& item : items)
        if (TPresetStruct preset; GetPresetByID (item.presetID, preset) && ! preset.fakeDeleted)
            records.push_back (preset);

    return records;
}
