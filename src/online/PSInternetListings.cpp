#include "online/PSInternet.h"

#include "online/StoreJson.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"

/** What tells the three paged listings apart. */
struct PSInternet::TListing
{
    TListingRequest& slot;
    std::vector<TListingBatch>& batches;
    juce::int64* completionTime;
    const char *retrievingID, *successID, *failureID;
    const char *startLine, *requestName, *pageLine;
    std::function<void (const TReply&)> logBody;
};

namespace
{
/** A listing stops here: its products are merged and it ends as partial, so that nothing is removed for its absence,
    and the downloads it allows can start. At a hundred products a page that is a hundred thousand. */
constexpr int mostPages = 1000;

/** Products or prices on one page. A page with more is no page. */
constexpr size_t mostProductsPerPage = 1000;

juce::String VersionQuery()
{
    return "api_version=" + juce::String (storeApiVersion);
}

juce::String PageQuery (int page)
{
    return "&server_api=2&page=" + juce::String (page);
}

juce::String EcosystemQuery (const juce::String& id = PSPrefs::get()->identity.ecosystemID)
{
    return "&ecosystem_id=" + id;
}
}

void PSInternet::AskListing (TListingRequest& slot, const Owner& owner, const juce::String& firstPath,
                             std::function<juce::String (int)> pathOfPage)
{
    Ask (slot, firstPath, false);
    slot.owner = owner;
    slot.currentPage = slot.lastPage = 0;
    slot.isPartial = false;
    slot.pathOfPage = std::move (pathOfPage);
}

void PSInternet::UpdateCatalog (const Owner& owner, bool, const juce::String& productID)
{
    if (UsesSharedInstallation())
        return;

    const juce::ScopedLock lock (*this);
    const auto resolvedOwner = ResolveOwner (owner);

    if (! HasToken() || ! catalogRequest.IsIdle())
        return;

    const auto listing = "/api/products?" + VersionQuery();

    AskListing (catalogRequest, resolvedOwner,
                productID.isEmpty() ? listing + PageQuery (1) + EcosystemQuery()
                                    : "/api/products/" + EscapeForPath (productID),
                [listing] (int page) { return listing + EcosystemQuery() + PageQuery (page); });

    catalogRequest.isPartial = productID.isNotEmpty();
}

void PSInternet::GetUserProducts (const Owner& owner, bool, const juce::StringArray& types,
                                  const juce::String& ecosystem)
{
    if (UsesSharedInstallation())
        return;

    const juce::ScopedLock lock (*this);
    const auto resolvedOwner = ResolveOwner (owner);

    if (! HasToken())
        return OnBadAccessToken (lastOwner);

    const auto pathOfPage = [types, ecosystem] (int page)
    {
        if (types.isEmpty() && ecosystem.isEmpty())
            return "/api/library?" + VersionQuery() + PageQuery (page) + EcosystemQuery();

        return "/api/library?api_version=latest" + PageQuery (page)
               + (types.isEmpty() ? "" : "&types=" + types.joinIntoString (","))
               + (ecosystem.isEmpty() ? "" : EcosystemQuery (ecosystem));
    };

    if (userProductsRequest.IsIdle())
        AskListing (userProductsRequest, resolvedOwner, pathOfPage (1), pathOfPage);
}

void PSInternet::UpdateUserStoreView (const Owner& owner)
{
    const juce::ScopedLock lock (*this);
    const auto resolvedOwner = ResolveOwner (owner);

    if (! HasToken() || ! userStoreViewRequest.IsIdle())
        return;

    const auto pathOfPage = [] (int page)
    {
        return "/api/me/product-prices?" + VersionQuery()
               + (PSPrefs::get()->identity.ecosystemID.isEmpty() ? "" : EcosystemQuery()) + PageQuery (page);
    };

    AskListing (userStoreViewRequest, resolvedOwner, pathOfPage (1), pathOfPage);

    if (WantsVerboseLog())
        Log (WithoutAddresses (userStoreViewRequest.url));
}

std::vector<TListingBatch> PSInternet::TakeBatches (Catalog::TCatalogUpdateMode listing)
{
    using enum Catalog::TCatalogUpdateMode;
    const juce::ScopedLock lock (*this);

    if (listing == catalogListing)
        return std::exchange (catalogBatches, {});

    return std::exchange (listing == userLibrary ? userProductsBatches : userStoreViewBatches, {});
}

void PSInternet::Thread_Handle_GetCatalog()
{
    const auto logBody = [this] (const TReply& reply)
    {
        if (reply.statusCode == HttpStatus::ok)
            Log (reply.text);
        else if (WantsVerboseLog())
            juce::Logger::outputDebugString (reply.text);
    };

    ServeListing ({ catalogRequest, catalogBatches, &webVars.lastCatalogCheck, MSG_RETRIEVING_CATALOG,
                    MSG_CATALOG_SUCCESS, MSG_CATALOG_FAIL, "Update Catalog => ", "updateCatalog", "Get Catalog page (",
                    logBody });
}

void PSInternet::Thread_Handle_GetUserProducts()
{
    const auto logBody = [] (const TReply& reply)
    {
        if (reply.statusCode != HttpStatus::ok)
            return;

        Log (reply.text);
        Log ("adding MSG_USER_PRODUCTS_SUCCESS to broadcastMessages");
    };

    ServeListing ({ userProductsRequest, userProductsBatches, &webVars.lastProductCheck, MSG_RETRIEVING_USER_PRODUCTS,
                    MSG_USER_PRODUCTS_SUCCESS, MSG_USER_PRODUCTS_FAIL, "Get User Products => ", "getUserProducts",
                    "Got User products for page (", logBody });
}

void PSInternet::Thread_Handle_GetUserStoreView()
{
    const auto logBody = [this] (const TReply& reply)
    {
        if (WantsVerboseLog())
            juce::Logger::outputDebugString (reply.text);

        if (reply.statusCode != HttpStatus::ok)
            Log (reply.text);
    };

    ServeListing ({ userStoreViewRequest, userStoreViewBatches, nullptr, MSG_RETRIEVING_USER_STORE_VIEW,
                    MSG_USER_STORE_VIEW_SUCCESS, MSG_USER_STORE_VIEW_FAIL, "Update User Store View => ",
                    "updateStoreView", "Get User Store View page (", logBody });
}

void PSInternet::ServeListing (const TListing& listing)
{
    const auto onAsked = [&]
    {
        if (listing.slot.currentPage == 0)
            AddMessageOnce (listing.retrievingID);
    };

    Serve (listing.slot, { .startLine = listing.startLine,
                           .requestName = listing.requestName,
                           .onAsked = onAsked,
                           .onReply = [&] (const TReply& reply) { OnListingPage (listing, reply); } });
}

void PSInternet::OnListingPage (const TListing& listing, const TReply& reply)
{
    auto& slot = listing.slot;
    const bool isFirst = slot.currentPage == 0;
    const int askedPage = slot.currentPage + 1;

    Log (listing.pageLine + juce::String (askedPage) + "/" + juce::String (slot.lastPage)
         + ") Status Code = " + juce::String (reply.statusCode));
    listing.logBody (reply);

    const auto& data = reply.json["data"];
    const auto& meta = reply.json["meta"];
    const auto pageNumber = [&] (const char* key, juce::int64 highest) -> std::optional<juce::int64>
    {
        if (! IsJsonObject (meta))
            return 1;

        return meta.hasProperty (key) ? JsonInteger (meta[key], 0, highest) : 0;
    };

    const auto page = pageNumber ("current_page", mostPages);
    const auto statedLastPage = pageNumber ("last_page", std::numeric_limits<int>::max());
    const bool isCut = statedLastPage.value_or (0) > mostPages;
    const int lastPage = (int) std::min (statedLastPage.value_or (0), (juce::int64) mostPages);
    const bool isLast = page.value_or (0) >= lastPage;
    const bool hasProducts = (data.isArray() && ElementsOf (data).size() <= mostProductsPerPage) || IsJsonObject (data);

    // A server that answers with an earlier page would be asked for the same one for ever.
    if (reply.statusCode != HttpStatus::ok || ! hasProducts || ! page || ! statedLastPage
        || (*page < askedPage && ! isLast))
    {
        slot.errorText = reply.ErrorText();

        if (reply.statusCode == HttpStatus::ok)
            Log (juce::String (listing.requestName) + ": the reply is not a listing page");

        AddMessageOnce (listing.failureID);
        return CheckForBadToken (slot, reply);
    }

    if (isCut && isLast)
        Log (juce::String (listing.requestName) + ": stopped after " + juce::String (mostPages) + " of "
             + juce::String (*statedLastPage) + " pages");

    slot.currentPage = (int) *page;
    slot.lastPage = lastPage;
    slot.isPartial |= std::max ((int) *page, 1) != askedPage || (isCut && isLast);
    listing.batches.push_back ({ reply.json, isFirst, isLast, slot.isPartial });
    AddMessageOnce (listing.successID);

    if (! isLast)
    {
        slot.url = GetBaseURL() + slot.pathOfPage ((int) *page + 1);
        return slot.AskAgain();
    }

    if (listing.completionTime != nullptr)
        *listing.completionTime = juce::Time::currentTimeMillis();

    HandleNextAction();
}
