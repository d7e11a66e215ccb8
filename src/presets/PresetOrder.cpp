/*
 * Flattens a snapshot's collections and categories into one list sorted by display name, and
 * prepares each record's search text and category index along the way. It works on its own
 * argument and local data, and hands out the result as const once it is complete.
 */
#include "presets/PresetOrder.h"

#include <unordered_map>

namespace
{
bool IsListed (const TPresetStruct& preset)
{
    return ! preset.fakeDeleted && preset.location.isNotEmpty();
}
}

std::shared_ptr<const PresetOrder> SortPresets (PresetSnapshot snapshot)
{
    auto order = std::make_shared<PresetOrder>();
    auto& records = order->records;

    // A name is looked up once for each category here, so that the interface need not for each record.
    std::unordered_map<juce::String, int> placeOfName;

    for (size_t c = 0; c < snapshot.size(); ++c)
    {
        auto& places = order->categoriesOfCollection.emplace_back();

        for (const auto& category : snapshot[c]->categories)
        {
            // A known name keeps its first index, so equal names in different collections share
            // one. Categories Bass and Lead, then Lead and Pad in the next collection, give the
            // places 0, 1 and 1, 2.
            const auto [known, isNew] = placeOfName.try_emplace (category.name, (int) order->categoryNames.size());

            if (isNew)
                order->categoryNames.push_back (category.name);

            places.push_back (known->second);

            for (const auto& preset : category.presets)
                if (IsListed (preset))
                {
                    auto& added = records.emplace_back (SortedPresetRecord { (int) c, known->second, preset, {} });
                    added.record.category = category.name;
                    added.record.collection = snapshot[c]->name;

                    for (const auto* field :
                         { &added.record.category, &added.record.optionalKeywords, &added.record.displayName })
                    {
                        if (field->containsNonWhitespaceChars())
                            added.searchText += field->toLowerCase().toStdString();

                        // Added for a blank field too, so the fields stay in fixed positions:
                        // category "Bass", no keywords and name "Deep" give "bass", NUL, NUL,
                        // "deep", NUL.
                        added.searchText += '\0';
                    }
                }
        }
    }

    // Natural order puts "Pad 2" before "Pad 10", and false makes it ignore case.
    std::stable_sort (records.begin(), records.end(),
                      [] (const SortedPresetRecord& a, const SortedPresetRecord& b)
                      { return a.record.displayName.compareNatural (b.record.displayName, false) < 0; });

    order->snapshot = std::move (snapshot);
    return order;
}
