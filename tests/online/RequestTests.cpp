/*
 * Checks the requests that follow a login: orders, the cart, reviews, notifications and
 * publishing, and the parser for the store's JSON. Several tests have the store hold back one
 * reply, make more calls meanwhile, let it go on and then compare the requests it received and the
 * messages heard. The set-up leaves the client logged in with an empty message list, so what a
 * test hears comes after its own calls.
 */
#include "StoreClient.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
class StoreRequests : public testing::Test, public StoreClient
{
protected:
    void SetUp() override
    {
        // With IDs 1 to 3 taken, the product that a test publishes becomes number 4.
        for (const int id : { 1, 2, 3 })
            store.Put ({ JsonObject ({ { "id", id } }) });

        ASSERT_TRUE (LogIn());
        heard.clear();
    }

    /** Sends a request and has the store hold back its reply. */
    [[nodiscard]] bool Hold (const char* targetPart, const std::function<void()>& request)
    {
        // Earlier requests may match the same text, as the login's cart request does, so the wait
        // is for one more than before. It returns once the store has the request; the reply stays
        // out until Resume.
        const auto before = Asked (targetPart).size();
        store.Script (targetPart, { .delivery = Delivery::silent });
        request();
        return WaitUntil ([&] { return Asked (targetPart).size() > before; });
    }

    TPublication publication { .name = "Synth",
                               .description = "New",
                               .productType = "plugins",
                               .manufacturerID = "1",
                               .buildNumber = 6,
                               .resourceFile = WriteFile (folders / "a", "resources"),
                               .windowsBinary = WriteFile (folders / "b", "for windows"),
                               .macBinary = WriteFile (folders / "c", "for mac") };
};
}

TEST_F (StoreRequests, OrdersThatComeMeanwhileGoOutTogetherAndReachTheLibrary)
{
    // The store has no product 404, so the held order is one that will be refused, and the refusal
    // must not stop the orders queued behind it.
    ASSERT_TRUE (Hold ("/orders", [] { client().AddFreeItemToLibrary ("404"); }));

    for (const auto* id : { "2", "3", "2" })
        client().AddFreeItemToLibrary (id);

    store.Resume();
    ASSERT_TRUE (Hears (FULL_USER_CATALOG_RECEIVED));

    // Four calls make two requests: the first was already out, and 2, 3, 2 are joined into one
    // order with the repeated 2 dropped.
    EXPECT_THAT (Asked ("/orders"), ElementsAre ("POST /api/products/404/orders", "POST /api/products/2,3/orders"));
    EXPECT_EQ (TimesHeard ("failed_To_Buy_Product_404") + TimesHeard ("bought_Product_2,3"), 2);
    // Both orders together end with a single message that the work is done.
    EXPECT_EQ (TimesHeard (MSG_DONE_DOING_SOMETHING), 1);
    EXPECT_EQ (client().GetOrderResult ("404"), "Error : No such product.");
    EXPECT_EQ (client().GetOrderResult ("2,3"), "Confirmation # : C-2,3");
    EXPECT_TRUE (Item (3).bOwnedByUser);
}

TEST_F (StoreRequests, CartChangesWaitForTheRunningRequestAndAddsGoFirst)
{
    ASSERT_TRUE (Hold ("/api/cart", [] { client().RequestCart (TCartRequestType::price, {}); }));
    // The remove is called before the add but goes out after it. The cart then holds 1 and 2,
    // loses 1 and ends as 2; in the order of the calls it would have ended as 1 and 2.
    client().RequestCart (TCartRequestType::remove, { "1" });
    client().RequestCart (TCartRequestType::add, { "1", "2" });
    store.Resume();

    // Hears takes one copy out of the list, so asking twice demands a contents message for both
    // changes.
    ASSERT_TRUE (Hears (MSG_CART_PRICE) && Hears (MSG_CART_CONTENTS) && Hears (MSG_CART_CONTENTS));
    EXPECT_THAT (Asked ("/api/cart/"), ElementsAre ("POST /api/cart/1,2", "POST /api/cart/1/delete"));
    EXPECT_EQ (client().GetCart().cartProductIDs, juce::StringArray ("2"));
    EXPECT_EQ (client().GetCart().formattedPrice, "$1.00");
}

TEST_F (StoreRequests, AnAddedReviewComesBackAndItsRatingReachesTheCatalog)
{
    // The quotation marks must come back unchanged after being written into JSON and read again.
    client().AddReview ("2", { "Fine", 4, "Warm \"pads\"", {}, {} });
    ASSERT_TRUE (Hears ("review_Product_2"));
    EXPECT_EQ (client().GetProductReviews().at (0).reviews.at (0).comment, "Warm \"pads\"");

    client().RequestLatestReviews();
    ASSERT_TRUE (Hears (CATALOG_READY));
    // The space in the time is percent-encoded, while the colons go out as they are.
    EXPECT_EQ (Asked().back(), "GET /api/products/ratings?changes_since=2024-05-01%2012:00:00");
    EXPECT_EQ (Item (2).ratings, 4.0f);
    EXPECT_EQ (Item (2).num_reviews, 1);
}

TEST_F (StoreRequests, ANewerRequestForNotificationsSupersedesTheRunningOneAndKeepsOnlyUsableOnes)
{
    ASSERT_TRUE (Hold ("/notifications", [] { client().RequestNotifications(); }));

    // Only one of these four may be kept. None of the texts has a link to the store, yet the one
    // that is kept ends up with the store's address as its link.
    for (const auto* text : { R"({"id": 1, "image_id": "a"})", R"({"id": 2, "image_id": "a", "has_read": true})",
                              R"({"id": 3})", R"({"id": 4, "image_id": "a", "link": ""})" })
        store.PutNotification (juce::JSON::parse (text));

    client().RequestNotifications();
    ASSERT_TRUE (Hears (MSG_NOTIFICATION_RECEIVED));

    // The superseded request would have found nothing, so its outcome must not be told.
    EXPECT_EQ (TimesHeard (MSG_NO_NOTIFICATIONS_RECEIVED), 0);
    ASSERT_EQ (client().GetNotifications().size(), 1u);
    EXPECT_EQ (client().GetNotifications()[0].link, store.Address());
}

TEST_F (StoreRequests, PublishingCreatesTheProductAndUploadsItsThreeFiles)
{
    ASSERT_TRUE (client().Publish (nullptr, publication));
    ASSERT_TRUE (Hears (MSG_PUBLISH_SUCCESS));

    const auto uploads = store.Requests ("/api/products/4/builds/6/files");
    // Files go out under these fixed names, not under the local names a, b and c, and in this
    // order.
    const std::pair<const char*, const char*> expected[] = { { "module.resource", "resources" },
                                                             { "windows.dll", "for windows" },
                                                             { "mac", "for mac" } };
    ASSERT_EQ (uploads.size(), 3u);

    for (size_t i = 0; i < uploads.size(); ++i)
    {
        EXPECT_TRUE (uploads[i].body.contains ("name=\"file\"; filename=" + juce::String (expected[i].first).quoted()));
        EXPECT_TRUE (uploads[i].body.contains (expected[i].second));
        // The body can only be split with the boundary from its Content-Type, so that header must
        // be there exactly once.
        EXPECT_EQ (uploads[i].headers.count ("Content-Type"), 1u);
        EXPECT_TRUE (uploads[i].Header ("Content-Type").startsWith ("multipart/form-data"));
    }

    EXPECT_DOUBLE_EQ (client().GetPublishStatus().progress, 0.64);
    EXPECT_EQ (Item (4).name, "Synth");
}

TEST_F (StoreRequests, PublishingEndsAtARefusalAMissingIdAMissingFileOrACancel)
{
    // The publication is captured by reference, so a change made to it between two calls counts
    // for the next attempt.
    const auto failure = [&]
    {
        EXPECT_TRUE (client().Publish (nullptr, publication) && Hears (MSG_PUBLISH_FAILED));
        return client().GetPublishStatus().errorText;
    };

    store.Script ("/api/products",
                  { .status = 422, .body = R"({"message": "No.", "errors": {"name": ["B"], "product_type": ["A"]}})" });
    // The reply's message is followed by the texts for the fields. A comes before B although the
    // reply lists the field with B first.
    EXPECT_EQ (failure(), "Error code: 422. No.AB");

    store.Script ("/api/products", { .body = R"({"data": {}})" });
    failure();
    // Without an ID for the new product there is nowhere to upload to, so no file is sent.
    EXPECT_TRUE (Asked ("/files").empty());

    publication.windowsBinary.deleteFile();
    EXPECT_EQ (failure(), "Failed to create temp file for b");

    ASSERT_TRUE (Hold ("/files", [&] { client().Publish (nullptr, publication); }));
    client().CancelPublishing();
    ASSERT_TRUE (Hears (MSG_DONE_DOING_SOMETHING));
    // One upload is the resource file sent before the missing file was noticed, the other is the
    // held one. Nothing follows the cancel.
    EXPECT_EQ (Asked ("/files").size(), 2u);
}

TEST (StoreJson, RefusesAReplyWithANumberTooLongForTheParserAndKeepsLongFractionsAndTexts)
{
    // Nineteen digits are refused even though this number would still fit into 64 bits; the 18
    // digits below are kept exactly. Digits after a decimal point or within a quoted text do not
    // count towards the limit.
    EXPECT_TRUE (ParseStoreJson (R"({"id": 1234567890123456789})").isVoid());
    EXPECT_TRUE (ParseStoreJson (R"([1, -99999999999999999999])").isVoid());

    const auto parsed = ParseStoreJson (R"({"id": 123456789012345678, "price": 0.12345678901234567890123,
                                            "code": "12345678901234567890", "size": 2.5e10})");
    EXPECT_EQ ((juce::int64) parsed["id"], 123456789012345678);
    EXPECT_DOUBLE_EQ ((double) parsed["price"], 0.12345678901234567890123);
    EXPECT_EQ (parsed["code"].toString(), "12345678901234567890");
    EXPECT_DOUBLE_EQ ((double) parsed["size"], 2.5e10);
}

TEST_F (StoreRequests, AReplyThatTricklesInHoldsUpNoOtherRequest)
{
    // At a byte every 100 ms this takes far longer than any wait here, and never stalls.
    store.Script ("/ratings", { .body = std::string (1000, ' '), .delivery = Delivery::trickled });
    client().RequestLatestReviews();
    ASSERT_TRUE (WaitUntil ([&] { return ! Asked ("/ratings").empty(); }));

    // A catalog request and an order must both finish while those 1000 bytes, 100 seconds' worth,
    // are still coming in.
    client().UpdateCatalog (nullptr, false, "2");
    EXPECT_TRUE (Hears (MSG_CATALOG_SUCCESS));
    client().AddFreeItemToLibrary ("3");
    EXPECT_TRUE (Hears ("bought_Product_3"));
}
