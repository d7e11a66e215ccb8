#include "app/ModuleDataFile.h"

#include "support/BoundedValueTree.h"

namespace
{
/** Null unless the tree is that of a module data file. */
juce::MemoryBlock* CodeOf (const juce::ValueTree& tree)
{
    auto* code = tree[ModuleDataKeys::code].getBinaryData();
    return tree.hasType (ModuleDataKeys::root) && code != nullptr && ! code->isEmpty() ? code : nullptr;
}
}

std::optional<ModuleDataFile> ModuleDataFile::Read (const juce::File& file)
{
    const auto tree = ReadValueTree (file, ModuleDataLimits());

    if (auto* code = CodeOf (tree))
        return ModuleDataFile { std::move (*code), tree.getChildWithName (ModuleDataKeys::description) };

    return {};
}

bool ModuleDataFile::IsValid (const juce::File& file)
{
    return CodeOf (ReadValueTreeOutline (file, ModuleDataLimits())) != nullptr;
}
