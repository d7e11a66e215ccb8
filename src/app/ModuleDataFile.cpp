/*
 * Accepts a file whose root has the right type and a code property that is not empty; Read and
 * FindCode put the tree and its outline through the same check.
 */
#include "app/ModuleDataFile.h"

#include "support/BoundedValueTree.h"

namespace
{
/** Null unless the tree is that of a module data file. */
juce::MemoryBlock* CodeOf (const juce::ValueTree& tree)
{
    // An invalid tree has a void value here, which gives a null pointer.
    auto* code = tree[ModuleDataKeys::code].getBinaryData();
    return tree.hasType (ModuleDataKeys::root) && code != nullptr && ! code->isEmpty() ? code : nullptr;
}
}

std::optional<ModuleDataFile> ModuleDataFile::Read (const juce::File& file)
{
    const auto tree = ReadValueTree (file, ModuleDataLimits());

    // The bytes are moved, not copied, and leave the tree without its code.
    if (auto* code = CodeOf (tree))
        return ModuleDataFile { std::move (*code), tree.getChildWithName (ModuleDataKeys::description) };

    return {};
}

bool ModuleDataFile::IsValid (const juce::File& file)
{
    return FindCode (file).has_value();
}

std::optional<juce::Range<juce::int64>> ModuleDataFile::FindCode (const juce::File& file)
{
    std::map<juce::Identifier, BinaryPlace> places;

    if (CodeOf (ReadValueTreeOutline (file, ModuleDataLimits(), places)) == nullptr)
        return {};

    const auto& code = places.at (ModuleDataKeys::code);
    return juce::Range<juce::int64>::withStartAndLength ((juce::int64) code.offset, (juce::int64) code.size);
}
