/*
 * Builds in memory one page of a store listing with two products, which the catalogue's seed
 * writer passes to UpdateCatalog in place of a reply from the store.
 */
#include "online/StoreJson.h"

// No header declares this function: catalog.cpp repeats the declaration, so a change of signature
// must be made there too.
juce::var StoreListing();

juce::var StoreListing()
{
    // The two entries differ only in id, type and name, so both carry the products list with 1001,
    // even the entry whose own id is 1001.
    const auto product = [] (int id, const char* type, const char* name)
    {
        return JsonObject ({ { "id", id },
                             { "type", type },
                             { "name", name },
                             { "tag_line", "Warm pads" },
                             { "manufacturer_name", "Tamsel" },
                             { "manufacturer_id", 7 },
                             { "current_build", 3 },
                             { "api_level", 2 },
                             { "avg_rating", 4.5 },
                             { "status", "in_beta" },
                             { "categories", juce::Array<juce::var> { JsonObject ({ { "name", "Synths" } }) } },
                             { "settings", JsonObject ({ { "keywords", "pad,warm" }, { "release_build", "1.0.0" } }) },
                             { "products", juce::Array<juce::var> { 1001 } } });
    };

    return JsonObject ({ { "data", juce::Array<juce::var> { product (1001, "plugins", "NB-VEX"),
                                                            product (1003, "presets", "NB-VEX Factory") } },
                         { "meta", JsonObject ({ { "current_page", 1 }, { "last_page", 1 } }) },
                         { "timestamp", "2024-05-01 12:00:00" } });
}
