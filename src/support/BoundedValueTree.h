#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <map>

/** How much a tree from outside may hold before it is refused. The defaults are far above any preset, collection,
    saved state, mapping file or skin this application writes, and keep the reading of the worst that fits them to a
    fraction of a second and a few hundred megabytes. */
struct ValueTreeLimits
{
    /** A file longer than this is not read at all. */
    size_t mostFileBytes = size_t { 256 } << 20;

    /** Trees, properties and the items of arrays, all counted together. */
    size_t mostItems = 300'000;

    /** Different names of trees and properties. Each new one grows the framework's process-wide name pool, which
        takes longer for every name it already holds. */
    size_t mostNames = 16'384;

    /** The framework finds a property by comparing its name with those before it, so a tree of n properties costs
        n * n / 2 comparisons to build: this bounds their sum, allowing one tree of 10,000 properties. */
    size_t mostNameComparisons = 50'000'000;

    int mostDepth = 64;
};

/** The limits for a module data file, whose code and pictures make it much larger than any preset. */
ValueTreeLimits ModuleDataLimits();

/** The limits for an index that this application wrote of a folder or a list, such as a preset collection or the
    store's catalogue, with a tree named for each entry: the entries' names are pooled anyway once the folder or the
    list is read, and a catalogue of 150,000 products holds 6,000,000 items. */
ValueTreeLimits IndexLimits();

/** Reads the framework's binary value-tree format from bytes that cannot be trusted.

    The framework's own reader takes junk and cut-off data for valid trees. This one answers an invalid tree unless the
    tree is complete, every count fits in the bytes that are left, the nesting is sane, every number is finite and
    the tree stays within the limits. Bytes after it are ignored. Its time grows with the size of the data, never
    with its square. A refusal for the limits is logged. Any thread.
*/
juce::ValueTree ReadValueTree (const void* data, size_t size, const ValueTreeLimits& limits = {});
juce::ValueTree ReadValueTree (const juce::MemoryBlock& bytes, const ValueTreeLimits& limits = {});

/** As above; a file that is missing, unreadable, no regular file or longer than the limit gives an invalid tree too.
    It never waits on a device or a pipe that a link points to. */
juce::ValueTree ReadValueTree (const juce::File& file, const ValueTreeLimits& limits = {});

/** Accepts the same files, but builds only the root with its properties, which is much quicker. Reading gives up,
    with an invalid tree, as soon as the stop request answers true; it is asked often, also inside a long file. */
juce::ValueTree ReadValueTreeRoot (const juce::File& file, const std::function<bool()>& shouldStop = {});

/** As above, but binary values are cut to their first byte, so that checking a huge file takes next to no memory. */
juce::ValueTree ReadValueTreeOutline (const juce::File& file, const ValueTreeLimits& limits = {});

/** Where a binary value lies in a file: its first byte and its length. */
struct BinaryPlace
{
    size_t offset = 0, size = 0;
};

/** As the outline, and for each binary property of the root that the tree keeps, where its whole value lies in the
    file, so that a caller can copy it without holding the rest. Empty when the tree is invalid. */
juce::ValueTree ReadValueTreeOutline (const juce::File& file, const ValueTreeLimits& limits,
                                      std::map<juce::Identifier, BinaryPlace>& rootBinaries);

/** The tree in the framework's binary format. */
juce::MemoryBlock ValueTreeToBytes (const juce::ValueTree& tree);
