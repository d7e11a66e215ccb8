// The binary tree format that presets, collections, chain presets, mappings, saved state, the catalogue, the shared
// login and module data files all share.
#include "FuzzSupport.h"

#include "support/BoundedValueTree.h"

#include <Instance.h>

void WriteSeeds (const juce::File& folder)
{
    auto& instance = FuzzInstance();
    juce::MemoryBlock state;
    instance.processor->getStateInformation (state);
    WriteSeed (folder, "state", state);

    const juce::ValueTree small (
        "t", { { "a", 1 }, { "b", "text" }, { "c", 2.5 }, { "d", juce::var (juce::MemoryBlock ("xy", 2)) } },
        { juce::ValueTree ("child", { { "e", true } }) });
    WriteSeed (folder, "small", ValueTreeToBytes (small));
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto tree = ReadValueTree (data, size);

    // What is accepted is read back the same from the writer, or the reader made up what the writer never would.
    // Compared as bytes: the framework's own comparison hands null pointers to memcmp for two empty binary values.
    if (const auto written = ValueTreeToBytes (tree);
        tree.isValid() && ValueTreeToBytes (ReadValueTree (written)) != written)
        std::abort();

    const auto file = WriteFuzzFile (FuzzFile ("tree"), data, size);

    // The quick readers accept exactly the files that the whole reader does.
    if (ReadValueTreeRoot (file).isValid() != tree.isValid() || ReadValueTreeOutline (file).isValid() != tree.isValid())
        std::abort();

    return 0;
}
