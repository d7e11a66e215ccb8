#include "StoreClient.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
class StoreListings : public testing::Test, public StoreClient
{
protected:
    void SetUp() override
    {
        // Five products at two a page make three pages: 2 + 2 + 1.
        store.pageSize = 2;

        // Sorted as text these would come out as 10, 100, 11, 2, 9, so they tell numeric order
        // from text order. Product 10 alone is put in as owned.
        for (const int id : { 9, 10, 100, 11, 2 })
            store.Put ({ JsonObject ({ { "id", id }, { "name", "Old" }, { "type", "software" } }), id == 10 });

        ASSERT_TRUE (LogIn());
    }

    [[nodiscard]] bool Refresh (const char* outcome, const juce::String& productID = {})
    {
        // An outcome left over from an earlier listing would otherwise satisfy the wait below at
        // once.
        heard.clear();
        client().UpdateCatalog (nullptr, false, productID);
        const bool arrived = Hears (outcome);
        // Messages that trail the outcome are brought in too, so that a test can count with
        // TimesHeard what else was told.
        DeliverMessages();
        return arrived;
    }
};
}

TEST_F (StoreListings, PagesMergeInNumericOrderKeepLocalFieldsAndSurviveAnOfflineRestart)
{
    EXPECT_THAT (Asked ("/api/products?"),
                 ElementsAre ("GET /api/products?api_version=12&server_api=2&page=1&ecosystem_id=",
                              "GET /api/products?api_version=12&ecosystem_id=&server_api=2&page=2",
                              "GET /api/products?api_version=12&ecosystem_id=&server_api=2&page=3"));

    // The revision number is set on the client's side alone and the store's record does not have
    // it, so the next merge must take the new name and leave the 4.
    catalog().ChangeItem ("11", [] (TCatItem& item) { item.revisionNumber = 4; });
    store.Put ({ JsonObject ({ { "id", 11 }, { "name", "New" } }) });
    store.Script ("product-prices", { .body = R"({"data": [{"id": 9, "current_price": "19.99"}]})" });
    ASSERT_TRUE (Sync());

    // With the token check failing, no session starts, so what is read below can only come from
    // the cache file.
    store.Script ("/token/check", { .status = 503 });
    Launch();

    EXPECT_EQ (IDs(), "2 9 10 11 100");
    EXPECT_EQ (Item (11).name, "New");
    EXPECT_EQ (Item (11).revisionNumber, 4);
    // The text 19.99 is turned into 1999 whole cents.
    EXPECT_EQ (Item (9).priceInUSCents, 1999);
    EXPECT_TRUE (Item (10).bOwnedByUser);
    EXPECT_FALSE (Item (9).bOwnedByUser);
    EXPECT_GT (client().GetWebVars().lastCatalogCheck, 0);
}

TEST_F (StoreListings, AWithdrawnProductGoesOnlyAfterACompleteListing)
{
    // Product 9 is not owned and product 10 is, so a complete listing may remove the first but not
    // the second.
    store.Withdraw (9);
    store.Withdraw (10);

    // Page 1 arrives intact and page 2 is spoilt: an error status, no JSON, 100000 nested
    // brackets, data that is no list, page numbers that are wrong, huge, fractional or no numbers,
    // 1001 entries on one page, or a reply that is cut.
    const StandInStore::Fault failures[] = {
        { .status = 500 },
        { .body = "<html>" },
        { .body = std::string (100000, '[') },
        { .body = R"({"data": 7})" },
        { .body = R"({"data": [], "meta": {"current_page": 1, "last_page": 2}})" },
        { .body = R"({"data": [], "meta": {"current_page": 2, "last_page": 1e300}})" },
        { .body = R"({"data": [], "meta": {"current_page": 1e300, "last_page": 3}})" },
        { .body = R"({"data": [], "meta": {"current_page": 2.5, "last_page": "x"}})" },
        { .body = R"({"data": [], "meta": {"current_page": [2], "last_page": {}}})" },
        { .body = ("{\"data\": [" + juce::String::repeatedString ("{},", 1000) + "{}]}").toStdString() },
        { .delivery = Delivery::cut },
    };

    for (const auto& fault : failures)
    {
        store.Script ("page=2", fault);
        ASSERT_TRUE (Refresh (MSG_CATALOG_FAIL));
        EXPECT_EQ (TimesHeard (FULL_CATALOG_RECEIVED), 0);
    }

    // Asked for page 2, the store answers as page 3 of 3. That ends the listing with the usual
    // message, but a page was skipped, so nothing may be removed. The same goes for the listing of
    // product 2 alone.
    store.Script ("page=2", { .body = R"({"data": [], "meta": {"current_page": 3, "last_page": 3}})" });
    ASSERT_TRUE (Refresh (FULL_CATALOG_RECEIVED));
    ASSERT_TRUE (Refresh (FULL_CATALOG_RECEIVED, "2"));
    EXPECT_EQ (IDs(), "2 9 10 11 100");

    ASSERT_TRUE (Refresh (FULL_CATALOG_RECEIVED));
    EXPECT_EQ (IDs(), "2 10 11 100") << "an owned product stays";
}

TEST_F (StoreListings, AListingsEndIsNotLostWhenTheNextOneStartsBeforeItIsMerged)
{
    store.Withdraw (9);
    // This time changes before the listing is merged, so the loop can see the listing's end
    // without delivering a message.
    const auto lastCheck = client().GetWebVars().lastCatalogCheck;
    client().UpdateCatalog (nullptr, false, {});

    // No message is delivered meanwhile.
    while (client().GetWebVars().lastCatalogCheck == lastCheck)
        juce::Thread::sleep (5);

    // The second listing gets no answer, so the message awaited next can only stem from the first
    // one.
    store.Script ("page=1", { .delivery = Delivery::silent });
    ASSERT_TRUE (Refresh (FULL_CATALOG_RECEIVED));
    EXPECT_EQ (IDs(), "2 10 11 100");
}

TEST_F (StoreListings, ANarrowedLibraryHasItsOwnQueryAndA401EndsTheSession)
{
    store.RevokeTokens();
    client().GetUserProducts (nullptr, false, { "plugins", "presets" }, "5");

    ASSERT_TRUE (Hears (MSG_USER_PRODUCTS_FAIL));
    // A narrowed listing asks for the latest API version instead of 12 and joins the types with
    // commas.
    EXPECT_EQ (Asked().back(),
               "GET /api/library?api_version=latest&server_api=2&page=1&types=plugins,presets&ecosystem_id=5");
    EXPECT_FALSE (client().bLoggedIn);
}

TEST_F (StoreListings, PagingStopsAtAThousandPagesAsAPartialListingThatStillLetsTheLibraryEnd)
{
    store.Withdraw (9);
    store.statedLastPage = 1000000;
    Offer (moduleID, "plugins", ModuleBuild ("one"));

    // A thousand requests take longer than most waits.
    const auto hearsInTime = [&] (const char* message)
    { return WaitUntil ([&] { return heard.contains (message); }, 300000); };

    // The waits here leave a message in the list, unlike Hears, so the login's copy has to go
    // first.
    heard.clear();
    client().UpdateCatalog (nullptr, false, {});
    ASSERT_TRUE (hearsInTime (FULL_CATALOG_RECEIVED));
    // Three pages were asked for at login, and the capped listing adds 1000.
    EXPECT_EQ (Asked ("/api/products?").size(), 3 + 1000u);
    EXPECT_EQ (IDs(), "2 9 10 11 100 1001") << "a listing cut short removes nothing";

    // The capped catalog listing must not keep the library from finishing, after which the owned
    // module's file has to appear.
    client().GetUserProducts (nullptr, false, {}, {});
    ASSERT_TRUE (hearsInTime (FULL_USER_CATALOG_RECEIVED));
    EXPECT_TRUE (WaitUntil ([&] { return moduleFile.existsAsFile(); }));
    EXPECT_TRUE (LogText().contains ("updateCatalog: stopped after 1000 of 1000000 pages"));
}
