/*
 * Unpacks a zip archive into one preset collection and gets the scanner to list the result.
 * ImportCollection checks the name and the archive, holds the scanner thread still with a
 * ScannerPause, then takes one of two ways. A factory import replaces the whole folder by way of a
 * staging folder, forgets the nodes of the old factory files and asks for a rescan. A user import
 * places its entries one by one and queues just that folder. Neither starts the thread itself,
 * which resumes when the pause ends.
 */
#include "presets/PresetDB.h"

#include "presets/PresetNodes.h"
#include "support/Log.h"
#include "support/SafeFile.h"
#include "support/SafeNames.h"
#include "support/ZipExtraction.h"

namespace
{
juce::StringArray GetPathNames (const ZipArchive::Entry& entry)
{
    // Splits at both kinds of slash, so "Bank//Bass\Deep" and "./Bank/Bass/Deep" both give three
    // names. A ".." stays in the list as a name.
    auto names = juce::StringArray::fromTokens (entry.filename, "/\\", {});
    names.removeEmptyStrings (false);
    names.removeString (".");
    return names;
}

/** The first preset decides: collection/category/file, or just category/file. */
bool HoldsCollectionFolder (const ZipArchive& zip, const juce::String& presetSuffix)
{
    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (const auto& entry = *zip.getEntry (i); entry.filename.contains (presetSuffix))
            return GetPathNames (entry).size() == 3;

    return false;
}

/** Where the entry goes, or nothing for a folder entry of no folder; fails for one that would leave the destination. */
juce::Result PlaceUserEntry (const ZipArchive& zip, int index, const juce::File& destination, bool dropCollectionFolder,
                             std::optional<ZipPlacement>& placement)
{
    const auto& entry = *zip.getEntry (index);
    auto names = GetPathNames (entry);

    // An entry such as "./" has no names left. It leaves placement empty, which the caller counts
    // as done.
    if (names.isEmpty() && IsZipFolderEntry (entry))
        return juce::Result::ok();

    // Keeps the last two names: "Bank/Bass/Deep" loses 3 - 2 = 1 name. With one or two names the
    // max gives 0 and the path stays whole.
    if (dropCollectionFolder)
        names.removeRange (0, std::max (0, names.size() - 2));

    // Resolved after the names were dropped, so the check below judges the path that will be
    // written.
    const auto target = ResolveInside (destination, names.joinIntoString ("/"));

    if (! IsSafeZipEntry (entry) || ! target)
        return juce::Result::fail ("The archive entry " + QuotedZipName (entry.filename) + " leads outside its folder");

    placement = ZipPlacement { index, *target };
    return juce::Result::ok();
}

/** Unpacks into the staging folder and swaps the result in, so that a failure leaves the destination as it was. */
juce::Result ReplaceFolderFromZip (const ZipArchive& zip, const juce::File& destination, const juce::File& staging)
{
    const auto fresh = staging.getChildFile ("new");
    auto result = ExtractZip (zip, fresh);

    if (result.wasOk())
        result = ReplaceFolder (destination, fresh);

    // Reached after success and failure alike, so the half-filled folder of a failed extraction
    // goes too.
    staging.deleteRecursively();
    return result;
}
}

bool PresetDB::ImportCollection (const ZipArchive& zip, const juce::String& name, bool factory)
{
    Log ("PresetDB::ImportCollection - enter ( " + name + " ) ");

    if (SafeFileName (name).isEmpty())
    {
        Log ("PresetDB::ImportCollection - no folder can have that name");
        return false;
    }

    // An empty archive is no fault here: a store import of one empties the collection.
    if (const auto check = CheckZip (zip, factory ? GetFactoryPresetFolder() : GetUserPresetRoot());
        check.failed() && (zip.getNumEntries() > 0 || zip.GetProblem().isNotEmpty()))
    {
        Log ("PresetDB::ImportCollection - " + check.getErrorMessage());
        return false;
    }

    // Returns once the scanner thread has ended. Until the pause is destroyed, a rescan request is
    // merely noted, so no scan sees a half-replaced folder.
    const ScannerPause pause (*this);
    const bool imported = factory ? ImportFactoryCollection (zip, name) : ImportUserCollection (zip, name);

    if (pause.WasScanning())
        Log ("PresetDB::ImportCollection  - failed to unzip - but restarting thread");

    return imported;
}

bool PresetDB::ImportFactoryCollection (const ZipArchive& zip, const juce::String& name)
{
    const juce::File root (GetFactoryPresetFolder());
    const auto folderName = SafeFileName (name);
    const auto destination = LiteralChild (root, folderName);

    if (zip.getNumEntries() == 0)
    {
        Log ("PresetDB::ImportCollection [factory] - Collection is empty, not extracting to "
             + destination.getFullPathName());
        return false;
    }

    // The prefix makes ScanRoot pass over this folder should it be left behind, and the fresh Uuid
    // keeps imports from sharing one.
    const auto staging = LiteralChild (root, stagingPrefix + juce::Uuid().toString());

    if (const auto result = ReplaceFolderFromZip (zip, destination, staging); result.failed())
    {
        Log (result.getErrorMessage());
        return false;
    }

    Log ("PresetDB::ImportCollection [factory] - Extracted to folder " + destination.getFullPathName());
    // Without their old nodes, NeedsReading accepts the new files whatever their dates, and also
    // those whose node was marked fakeDeleted.
    ForgetFactoryPresets (name);
    RequestRescan();
    return true;
}

void PresetDB::ForgetFactoryPresets (const juce::String& name)
{
    // The favourites among them must outlast the time until the scan has found their new files.
    const juce::ScopedLock changingLists (listsFileLock);
    // Taken after listsFileLock, the same order as in MoveToUserRoot. The reverse order could
    // deadlock the two.
    const juce::ScopedLock locked (lock);

    auto& collection = FindOrCreateCollection (name);

    for (auto category : collection.presetTree)
    {
        // Counts down, so that a removal does not shift the children still to be visited.
        for (int i = category.getNumChildren(); --i >= 0;)
        {
            const auto node = category.getChild (i);
            auto location = node[PresetNodeIds::location].toString();

            if (location.isEmpty())
            {
                // A node without a stored location is judged by what is on disk. The user's file
                // is tried first, so a preset that has one stays listed.
                const auto userFile = userPresetPath + collection.folderName + "/" + category.getType().toString() + "/"
                                      + node.getType().toString() + presetFilePattern;
                location = IsExistingFile (userFile) ? userFile : GetFactoryPresetPath (userFile);
            }

            if (IsFactoryPreset (location))
                category.removeChild (i, nullptr);
        }
    }

    // Done after the loop, which must not have categories removed from the tree it walks.
    RemoveEmptyCategories (collection.presetTree);
    NoteChange (collection);
}

bool PresetDB::ImportUserCollection (const ZipArchive& zip, const juce::String& name)
{
    const bool holdsCollection = HoldsCollectionFolder (zip, presetFilePattern);
    Log (juce::String ("PresetDB::ImportCollection zip contains collection = ") + (holdsCollection ? "true" : "false"));

    const auto destination = LiteralChild (GetUserPresetPath(), SafeFileName (name));
    // Counts the entries dealt with: files placed and folder entries that need no place. A refused
    // entry is logged and left out of the count.
    int numExtracted = 0;
    std::vector<ZipPlacement> placements;

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const bool isPreset = zip.getEntry (i)->filename.endsWith (presetFilePattern);
        std::optional<ZipPlacement> placement;

        if (const auto result = PlaceUserEntry (zip, i, destination, holdsCollection && isPreset, placement);
            result.failed())
            Log (result.getErrorMessage());
        else if (placement)
            placements.push_back (*placement);
        else
            ++numExtracted;
    }

    int numPlaced = 0;

    if (const auto result = UnpackZipEntries (
            zip, placements, [] (const juce::String& why) { Log (why); }, numPlaced);
        result.failed())
        Log (result.getErrorMessage());

    // Added even when unpacking failed, so that files placed before the failure still get listed.
    numExtracted += numPlaced;

    if (numExtracted == 0)
        return false;

    Log ("PresetDB::ImportCollection - Extracted to folder : " + destination.getFullPathName());

    const juce::ScopedLock locked (lock);
    FindOrCreateCollection (name);
    foldersToScan.addIfNotAlreadyThere (destination.getFullPathName());
    // A partial import stays on disk and is scanned, yet reports false: with one of ten entries
    // refused, 9 is not 10.
    return numExtracted == zip.getNumEntries();
}
