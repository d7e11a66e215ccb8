#include "app/ModuleDataFile.h"

#include "support/BoundedValueTree.h"

std::optional<ModuleDataFile> ModuleDataFile::Read (const juce::File& file)
{
    const auto tree = ReadValueTree (file);
    auto* code = tree[ModuleDataKeys::code].getBinaryData();

    if (! tree.hasType (ModuleDataKeys::root) || code == nullptr || code->isEmpty())
        return {};

    return ModuleDataFile { std::move (*code), tree.getChildWithName (ModuleDataKeys::description) };
}
