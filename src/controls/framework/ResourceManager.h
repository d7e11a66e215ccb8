#pragma once

#include "controls/framework/PanelResource.h"

#include <juce_graphics/juce_graphics.h>

/** The process's registry of resources and fonts, which instances of one module share. Any thread. */
class ResourceManager
{
public:
    /** Registers the item unless its id is known, and takes one use of it. */
    static PanelResource* AddResource (const juce::Uuid& id, const juce::String& type, const juce::MemoryBlock& data);

    /** Without a use, the item is only safe for as long as its module is loaded. ResourceUse keeps the count right. */
    static PanelResource* FindResource (const juce::Uuid& id, bool addUse);

    /** Gives one use back. The item goes with its last one. */
    static void UnloadResource (const juce::Uuid& id);

    static void AddFont (const juce::String& name, juce::Typeface::Ptr typeface);
    static void RemoveFont (const juce::Typeface::Ptr& typeface);

    /** The first font that was registered under the name, in any case, or null. */
    static juce::Typeface::Ptr FindFont (const juce::String& name);
};
