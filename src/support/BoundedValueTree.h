#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Reads the framework's binary value-tree format from bytes that cannot be trusted.

    The framework's own reader takes junk and cut-off data for valid trees. This one answers an invalid tree unless the
    tree is complete, every count fits in the bytes that are left, the nesting is sane and every number is finite. Bytes
    after it are ignored.
*/
juce::ValueTree ReadValueTree (const void* data, size_t size);
juce::ValueTree ReadValueTree (const juce::MemoryBlock& bytes);

/** As above; a file that is missing or unreadable gives an invalid tree too. */
juce::ValueTree ReadValueTree (const juce::File& file);

/** Accepts the same files, but builds only the root with its properties, which is much quicker. */
juce::ValueTree ReadValueTreeRoot (const juce::File& file);

/** As above, but binary values are cut to their first byte, so that checking a huge file takes next to no memory. */
juce::ValueTree ReadValueTreeOutline (const juce::File& file);

/** The tree in the framework's binary format. */
juce::MemoryBlock ValueTreeToBytes (const juce::ValueTree& tree);
