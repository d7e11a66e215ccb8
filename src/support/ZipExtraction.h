#pragma once

#include <juce_core/juce_core.h>

/** False when an entry's name is no valid UTF-8. The framework stores such a name as it is, and its text functions then
    read past the end of it.
*/
bool HasReadableNames (const juce::ZipFile& archive);

/** True when the entry's name is valid UTF-8, it is no symbolic link and its path stays below whatever folder it is
 * unpacked into. */
bool IsSafeZipEntry (const juce::ZipFile::ZipEntry& entry);

bool IsZipFolderEntry (const juce::ZipFile::ZipEntry& entry);

/** Writes one file entry in place of the target, which stays as it was when the entry is a link, damaged or cut off. */
[[nodiscard]] juce::Result ExtractZipEntry (juce::ZipFile& archive, int index, const juce::File& target);

/** Unpacks everything below the folder. An archive that is empty, or holds an entry that is unsafe or would lead
    through a link, fails before anything is written.
*/
[[nodiscard]] juce::Result ExtractZip (juce::ZipFile& archive, const juce::File& folder);
