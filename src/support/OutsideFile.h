#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Reads a whole file that came from outside, such as a dropped or downloaded one, or one a user may have replaced.

    Nothing unless it is a regular file (after links) of at most mostBytes, so that a link to a device or a pipe
    neither blocks nor reads without end, and a huge file costs no memory. Any thread.
*/
std::optional<juce::MemoryBlock> ReadOutsideFile (const juce::File& file, size_t mostBytes);

/** As above, as text: UTF-8, or Latin-1 where it is not valid UTF-8. */
std::optional<juce::String> ReadOutsideText (const juce::File& file, size_t mostBytes);

/** The size of a regular file (after links), or nothing for anything else. */
std::optional<size_t> RegularFileSize (const juce::File& file);
