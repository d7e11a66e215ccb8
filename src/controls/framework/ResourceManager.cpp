/*
 * Keeps the process-wide registry of resources and fonts, with one lock around every access.
 * Resources are counted: adding takes a use, finding takes one on request, and unloading gives one
 * back and frees the item at the last.
 */
#include "controls/framework/ResourceManager.h"

#include "controls/framework/SVNCache.h"

#include <map>

namespace
{
struct Registry
{
    juce::CriticalSection lock;
    // Held by pointer, so an item keeps its address while the map changes around it.
    std::map<juce::Uuid, std::unique_ptr<PanelResource>> resources;
    std::vector<std::pair<juce::String, juce::Typeface::Ptr>> fonts;
};

Registry registry;
}

PanelResource* ResourceManager::AddResource (const juce::Uuid& id, const juce::String& type,
                                             const juce::MemoryBlock& data)
{
    std::unique_ptr<PanelResource> item (new PanelResource { id, type, data });

    const juce::ScopedLock scope (registry.lock);
    // For an id already present the first item stays, with its type and data, and the new one is
    // dropped after the lock is released.
    auto* resource = registry.resources.try_emplace (id, std::move (item)).first->second.get();
    ++resource->useCount;
    return resource;
}

PanelResource* ResourceManager::FindResource (const juce::Uuid& id, bool addUse)
{
    const juce::ScopedLock scope (registry.lock);
    const auto found = registry.resources.find (id);

    if (found == registry.resources.end())
        return nullptr;

    if (addUse)
        ++found->second->useCount;

    return found->second.get();
}

void ResourceManager::UnloadResource (const juce::Uuid& id)
{
    std::unique_ptr<PanelResource> unused;
    {
        const juce::ScopedLock scope (registry.lock);
        const auto found = registry.resources.find (id);

        // Added twice, an item has a count of 2: the first unload leaves 1 and returns here, the
        // second reaches 0 and goes on.
        if (found == registry.resources.end() || --found->second->useCount > 0)
            return;

        // Taken out of the map but kept alive to the end of the function, so its address cannot be
        // reused before the cache has forgotten it.
        unused = std::move (found->second);
        registry.resources.erase (found);
    }

    // Other data may come to lie at this address.
    SVNCache::Forget (unused->data.getData());
}

void ResourceManager::AddFont (const juce::String& name, juce::Typeface::Ptr typeface)
{
    const juce::ScopedLock scope (registry.lock);
    registry.fonts.emplace_back (name, std::move (typeface));
}

void ResourceManager::RemoveFont (const juce::Typeface::Ptr& typeface)
{
    const juce::ScopedLock scope (registry.lock);
    // Compares the typeface object, not the name, so another module's font of the same name stays.
    std::erase_if (registry.fonts, [&] (const auto& font) { return font.second == typeface; });
}

juce::Typeface::Ptr ResourceManager::FindFont (const juce::String& name)
{
    const juce::ScopedLock scope (registry.lock);

    for (const auto& [fontName, typeface] : registry.fonts)
        if (fontName.equalsIgnoreCase (name))
            return typeface;

    return nullptr;
}
