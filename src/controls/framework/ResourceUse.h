/*
 * Takes a use of a registered resource when built from an id and gives it back on destruction, so
 * that holders need no UnloadResource call of their own.
 */
#pragma once

#include "controls/framework/ResourceManager.h"

/** One use of a registered resource, given back exactly once. Empty when the id names none. */
class ResourceUse
{
public:
    ResourceUse() = default;
    explicit ResourceUse (const juce::Uuid& id) : resource (ResourceManager::FindResource (id, true)) {}
    ResourceUse (ResourceUse&& other) noexcept : resource (std::exchange (other.resource, nullptr)) {}

    /* The old resource leaves in the by-value argument, whose destructor gives its use back;
       moving an object into itself keeps its resource. */
    ResourceUse& operator= (ResourceUse other) noexcept
    {
        std::swap (resource, other.resource);
        return *this;
    }

    ~ResourceUse()
    {
        if (resource != nullptr)
            ResourceManager::UnloadResource (resource->id);
    }

    PanelResource* get() const noexcept { return resource; }
    PanelResource* operator->() const noexcept { return resource; }
    explicit operator bool() const noexcept { return resource != nullptr; }

private:
    PanelResource* resource = nullptr;
};
