// An effect chain preset, as the chain's menu loads it.
#include "FuzzSupport.h"

#include "effects/PSFxContainer.h"

#include <Instance.h>

namespace
{
PSFxContainer& Chains()
{
    // A std::function rather than auto, since the lambda calls itself by name. The search is depth
    // first and ends at the first container found, with null for a branch that has none.
    const std::function<PSFxContainer*(juce::Component&)> find = [&] (juce::Component& component) -> PSFxContainer*
    {
        if (auto* container = dynamic_cast<PSFxContainer*> (&component))
            return container;

        for (auto* child : component.getChildren())
            if (auto* found = find (*child))
                return found;

        return nullptr;
    };

    auto* container = find (FuzzInstance().panel());

    if (container == nullptr)
        std::abort();

    return *container;
}
}

void WriteSeeds (const juce::File& folder)
{
    const auto file = FuzzFile (juce::String ("Chain") + PSFxContainer::chainPresetExtension);

    // Without a saved chain there is no seed to copy, so the run stops here.
    if (! Chains().SavePresetChain (file))
        std::abort();

    WriteSeed (folder, "demo", BytesOf (file));
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& chains = Chains();
    chains.LoadChainPreset (
        WriteFuzzFile (FuzzFile (juce::String ("Fuzzed") + PSFxContainer::chainPresetExtension), data, size));

    auto& instance = FuzzInstance();
    PlayNote (instance);
    DeliverMessages();
    // The instance outlives this input, so undo steps left here would pile up over the run.
    // Cleared after the messages, which may still add some.
    instance.gui().undoManager.clearUndoHistory();
    return 0;
}
