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

/** Fails, saying why, for an archive that cannot be read, holds nothing, or would unpack to more than the limits or
    the free space of the folder's disk allow. Reads only the directory, so that a bomb is refused at once. */
[[nodiscard]] juce::Result CheckZip (const ZipArchive& archive, const juce::File& folder);

/** Writes one file entry in place of the target, which stays as it was when the entry is a link, damaged, cut off, or
    its bytes are not those that the archive's checksum promises. */
[[nodiscard]] juce::Result ExtractZipEntry (const ZipArchive& archive, int index, const juce::File& target);

/** Unpacks everything below the folder. An archive that fails its check, or holds an entry that is unsafe or would lead
    through a link, fails before anything is written.
*/
[[nodiscard]] juce::Result ExtractZip (const ZipArchive& archive, const juce::File& folder);
