#pragma once

#include "presets/TPresetStruct.h"

#include <memory>
#include <vector>

/** Every record of one collection at one moment, in the database's order, hidden and fileless ones included. */
struct PresetListing
{
    struct Category
    {
        juce::String name;
        std::vector<TPresetStruct> presets;
    };

    juce::String name;
    juce::String folderName;
    std::vector<Category> categories;
};

/** One listing for each collection. A listing is replaced, never changed, so equal snapshots hold equal records. */
using PresetSnapshot = std::vector<std::shared_ptr<const PresetListing>>;
