// The store's replies to the listing, library, price, product and review requests, as the catalogue takes them in.
// The first byte chooses the request, the rest is the reply's text.
#include "FuzzSupport.h"

#include "online/PSInternet.h"
#include "online/StoreJson.h"
#include "support/Text.h"

#include <Instance.h>

juce::var StoreListing();

namespace
{
enum class Request
{
    catalogListing,
    userLibrary,
    userPriceView,
    oneProduct,
    reviews,
    count
};

Catalog& TheCatalog()
{
    FuzzInstance();
    return PSInternet::get()->catalog;
}
}

void WriteSeeds (const juce::File& folder)
{
    const auto listing = ToJsonText (StoreListing()).toStdString();
    const auto reviews =
        ToJsonText (
            JsonObject ({ { "timestamp", "2024-05-01 12:00:00" },
                          { "data", juce::Array<juce::var> { JsonObject (
                                        { { "product_id", 1001 }, { "avg_rating", 4 }, { "num_reviews", 2 } }) } } }))
            .toStdString();

    for (const auto& [request, text] : { std::pair { Request::catalogListing, listing },
                                         { Request::userLibrary, listing },
                                         { Request::userPriceView, listing },
                                         { Request::oneProduct, listing },
                                         { Request::reviews, reviews } })
    {
        juce::MemoryBlock bytes;
        bytes.append (&request, 1);
        bytes.append (text.data(), text.size());
        WriteSeed (folder, juce::String ((int) request), bytes);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    auto& catalog = TheCatalog();
    const auto request = (Request) (data[0] % (int) Request::count);
    const auto json = ParseStoreJson (FromUtf8 ((const char*) data + 1, size - 1));

    switch (request)
    {
        case Request::catalogListing:
        case Request::userLibrary:
        case Request::userPriceView: catalog.UpdateCatalog (json, (Catalog::TCatalogUpdateMode) request, true); break;
        case Request::oneProduct:
        {
            Catalog::ProductIDs owned;
            std::ignore = catalog.UpdateOneItemCatalog (json["data"], true, &owned);
            break;
        }
        case Request::reviews:
        case Request::count: catalog.UpdateCatalogReviews (json); break;
    }

    // Back to an empty catalogue, so that the products of one input do not pile up over the next.
    juce::File (catalog.GetProductCatalogCacheFile (PSPrefs::get()->ShouldUseCommonMachineLevelArea())).deleteFile();
    catalog.ReadCatalog();
    DeliverMessages();
    return 0;
}
