#pragma once

#include "presets/PresetListing.h"

#include <string>

/** One listed record of a snapshot, with what the browser's search looks at. */
struct SortedPresetRecord
{
    int collectionIndex;
    TPresetStruct record;

    /** Category, keywords and display name in lower case, each ended by a NUL; blank ones are left empty. */
    std::string searchText;
};

/** Every listed record of one snapshot in display order: by display name, in natural order, ties in the snapshot's. */
struct PresetOrder
{
    PresetSnapshot snapshot;
    std::vector<SortedPresetRecord> records;
};

/** Any thread. Sorting many thousands of records takes long enough to be worth doing away from the interface. */
std::shared_ptr<const PresetOrder> SortPresets (PresetSnapshot snapshot);
