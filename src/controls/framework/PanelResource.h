#pragma once

#include <juce_core/juce_core.h>

/** One item of a loaded resource description. Its content never changes. */
struct PanelResource
{
    const juce::Uuid id;
    const juce::String type;
    const juce::MemoryBlock data;

    /** One for each loaded description that holds it, and one for each user. ResourceManager changes it. */
    std::atomic<int> useCount { 0 };
};
