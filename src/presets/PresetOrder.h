#pragma once

#include "presets/PresetListing.h"

#include <string>

/** One listed record of a snapshot, with what the browser's search looks at. */
struct SortedPresetRecord
{
    int collectionIndex;

    /** The place of the record's category among the order's category names. */
    int categoryIndex;

    TPresetStruct record;

    /** Category, keywords and display name in lower case, each ended by a NUL; blank ones are left empty. */
    std::string searchText;
};

/** Every listed record of one snapshot in display order: by display name, in natural order, ties in the snapshot's. */
struct PresetOrder
{
    PresetSnapshot snapshot;
    std::vector<SortedPresetRecord> records;

    /** Each category name of the snapshot once, in the order of its collections and their categories. */
    std::vector<juce::String> categoryNames;

    /** For each collection of the snapshot, the places of its categories' names. */
    std::vector<std::vector<int>> categoriesOfCollection;
};

/** Any thread. Sorting many thousands of records takes long enough to be worth doing away from the interface. */
std::shared_ptr<const PresetOrder> SortPresets (PresetSnapshot snapshot);
