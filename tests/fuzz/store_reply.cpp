// The store's replies to the listing, library, price, product and review requests. The listings come from a store on
// loopback, through the client's paging and reply parsing, and are merged as the session merges them; the product and
// review replies go to the catalogue directly. The first byte chooses the request; the rest is the reply's text, or for
// a listing the texts of its first pages, each ended by a zero byte.
#include "FuzzSupport.h"

#include "StoreClient.h"

#include "support/Text.h"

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

/** The most pages of one input; the store answers those after them with its own. */
constexpr int mostScriptedPages = 4;

struct Listing
{
    std::function<void()> ask;
    const char *ended, *failed;
};

Listing ListingOf (Request request)
{
    auto& client = StoreClient::client();

    switch (request)
    {
        case Request::userLibrary:
            return { [&] { client.GetUserProducts (nullptr, false, {}, {}); }, FULL_USER_CATALOG_RECEIVED,
                     MSG_USER_PRODUCTS_FAIL };
        case Request::userPriceView:
            return { [&] { client.UpdateUserStoreView (nullptr); }, FULL_USER_VIEW_RECEIVED, MSG_USER_STORE_VIEW_FAIL };
        default: return { [&] { client.UpdateCatalog (nullptr, false, {}); }, FULL_CATALOG_RECEIVED, MSG_CATALOG_FAIL };
    }
}

/** Logged in to a store with a few products of its own, which pages of two make a listing of two pages. Never
    destroyed, like the instance of the other targets. */
StoreClient& TheSession()
{
    static auto* session = []
    {
        FuzzSandbox();
        auto* made = new StoreClient();
        made->store.pageSize = 2;

        for (const int id : { 1001, 1003, 7 })
            made->store.Put ({ JsonObject ({ { "id", id }, { "name", "Own" }, { "type", "presets" } }), id != 7 });

        if (! made->LogIn())
            std::abort();

        return made;
    }();

    return *session;
}

void ServeListing (StoreClient& session, Request request, std::string_view pages)
{
    session.store.ClearScripts();

    for (int page = 1; page <= mostScriptedPages; ++page)
    {
        const auto end = pages.find ('\0');
        session.store.Script ("page=" + juce::String (page), { .body = std::string (pages.substr (0, end)) });

        if (end == pages.npos)
            break;

        pages.remove_prefix (end + 1);
    }

    const auto listing = ListingOf (request);
    session.heard.clear();
    listing.ask();

    if (! WaitUntil ([&] { return session.heard.contains (listing.ended) || session.heard.contains (listing.failed); },
                     30000))
        std::abort();

    // The end of the library starts downloads, which this store refuses.
    if (! WaitUntil ([] { return ! StoreClient::client().HasActiveDownloads(); }, 30000))
        std::abort();
}
}

void WriteSeeds (const juce::File& folder)
{
    const auto listing = ToJsonText (StoreListing()).toStdString();
    auto secondPage = StoreListing();
    secondPage["meta"].getDynamicObject()->setProperty ("current_page", 2);
    secondPage["meta"].getDynamicObject()->setProperty ("last_page", 2);

    auto firstOfTwo = StoreListing();
    firstOfTwo["meta"].getDynamicObject()->setProperty ("last_page", 2);
    const auto twoPages = ToJsonText (firstOfTwo).toStdString() + '\0' + ToJsonText (secondPage).toStdString();

    const auto reviews =
        ToJsonText (
            JsonObject ({ { "timestamp", "2024-05-01 12:00:00" },
                          { "data", juce::Array<juce::var> { JsonObject (
                                        { { "product_id", 1001 }, { "avg_rating", 4 }, { "num_reviews", 2 } }) } } }))
            .toStdString();

    for (const auto& [request, text] : { std::pair { Request::catalogListing, twoPages },
                                         { Request::userLibrary, twoPages },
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

    auto& session = TheSession();
    auto& catalog = StoreClient::catalog();
    const auto request = (Request) (data[0] % (int) Request::count);
    const std::string_view reply ((const char*) data + 1, size - 1);

    switch (request)
    {
        case Request::catalogListing:
        case Request::userLibrary:
        case Request::userPriceView: ServeListing (session, request, reply); break;
        case Request::oneProduct:
        {
            Catalog::ProductIDs owned;
            std::ignore = catalog.UpdateOneItemCatalog (ParseStoreJson (FromUtf8 (reply.data(), reply.size()))["data"],
                                                        true, &owned);
            break;
        }
        case Request::reviews:
        case Request::count:
            catalog.UpdateCatalogReviews (ParseStoreJson (FromUtf8 (reply.data(), reply.size())));
            break;
    }

    // Back to an empty catalogue, so that the products of one input do not pile up over the next.
    juce::File (catalog.GetProductCatalogCacheFile (PSPrefs::get()->ShouldUseCommonMachineLevelArea())).deleteFile();
    catalog.ReadCatalog();
    DeliverMessages();
    return 0;
}
