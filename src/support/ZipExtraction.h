#pragma once

#include <juce_core/juce_core.h>

/** True when the entry is no symbolic link and its path stays below whatever folder it is unpacked into. */
bool IsSafeZipEntry (const juce::ZipFile::ZipEntry& entry);

bool IsZipFolderEntry (const juce::ZipFile::ZipEntry& entry);

/** Writes one file entry in place of the target, which stays as it was when the entry is a link, damaged or cut off. */
[[nodiscard]] juce::Result ExtractZipEntry (juce::ZipFile& archive, int index, const juce::File& target);

/** Unpacks everything below the folder. An archive that is empty, or holds an entry that is unsafe or would lead
    through a link, fails before anything is written.
*/
[[nodiscard]] juce::Result ExtractZip (juce::ZipFile& archive, const juce::File& folder);
