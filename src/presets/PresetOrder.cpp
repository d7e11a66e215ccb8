#include "presets/PresetOrder.h"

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

    for (size_t c = 0; c < snapshot.size(); ++c)
        for (const auto& category : snapshot[c]->categories)
            for (const auto& preset : category.presets)
                if (IsListed (preset))
                {
                    auto& added = records.emplace_back (SortedPresetRecord { (int) c, preset, {} });
                    added.record.category = category.name;
                    added.record.collection = snapshot[c]->name;

                    for (const auto* field :
                         { &added.record.category, &added.record.optionalKeywords, &added.record.displayName })
                    {
                        if (field->containsNonWhitespaceChars())
                            added.searchText += field->toLowerCase().toStdString();

                        added.searchText += '\0';
                    }
                }

    std::stable_sort (records.begin(), records.end(),
                      [] (const SortedPresetRecord& a, const SortedPresetRecord& b)
                      { return a.record.displayName.compareNatural (b.record.displayName, false) < 0; });

    order->snapshot = std::move (snapshot);
    return order;
}
