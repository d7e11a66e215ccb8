#pragma once

#include "support/ZipArchive.h"

/** True when the entry's name is no symbolic link and its path stays below whatever folder it is unpacked into. */
bool IsSafeZipEntry (const ZipArchive::Entry& entry);

bool IsZipFolderEntry (const ZipArchive::Entry& entry);

/** Most bytes that one entry, and all of them together, may unpack to. */
constexpr juce::int64 mostUnpackedEntryBytes = juce::int64 { 1 } << 29;
constexpr juce::int64 mostUnpackedBytes = juce::int64 { 1 } << 31;

/** How many times its compressed size an entry of more than a megabyte may unpack to. Deflate reaches about a
    thousand only on data made to fill a disk. */
constexpr juce::int64 mostCompressionRatio = 200;

/** How many times its own size a whole archive may unpack to, once it unpacks to more than a few dozen megabytes:
    small entries, and entries that share their bytes, are no bomb one by one. Text, which packs best of what
    collections and products hold, rarely packs to less than a tenth of its size; a real archive stays well below. */
constexpr juce::int64 mostArchiveRatio = 50;
constexpr juce::int64 unpackedBytesOfAnyRatio = juce::int64 { 64 } << 20;

/** Fails, saying why, for an archive that cannot be read, holds nothing, or would unpack to more than the limits or
    the free space of the folder's disk allow. Reads only the directory, so that a bomb is refused at once. */
[[nodiscard]] juce::Result CheckZip (const ZipArchive& archive, const juce::File& folder);

/** Writes one file entry in place of the target, which stays as it was when the entry is a link, damaged, cut off, or
    its bytes are not those that the archive's checksum promises. */
[[nodiscard]] juce::Result ExtractZipEntry (const ZipArchive& archive, int index, const juce::File& target);

/** Where an entry goes: the folder that a folder entry makes, or the file that a file entry becomes. */
struct ZipPlacement
{
    int index = 0;
    juce::File target;
};

/** Makes the folders and writes the files, waiting for the disk once rather than once for each file.

    Each file is written under a hidden name beside its target, the disk is flushed once for all, and only then does
    each take its target's place in one step: a target is always wholly old or wholly new, also when the process dies,
    and what a killed run left is what SweepUnfinishedWrites removes. Missing folders are made on the way. With
    onFailure, an entry that fails is told to it and left out; without, the first that fails ends it, and nothing that
    was not yet in place is. When the thread is asked to exit, it stops and removes what it has not yet put in place.
    Whenever it ends early, the folders that it made and that are left empty go too.
    Answers how many entries it put in place through numPlaced.
*/
[[nodiscard]] juce::Result UnpackZipEntries (const ZipArchive& archive, const std::vector<ZipPlacement>& placements,
                                             const std::function<void (const juce::String&)>& onFailure,
                                             int& numPlaced);

/** Unpacks everything below the folder. An archive that fails its check, or holds an entry that is unsafe or would lead
    through a link, fails before anything is written.
*/
[[nodiscard]] juce::Result ExtractZip (const ZipArchive& archive, const juce::File& folder);
