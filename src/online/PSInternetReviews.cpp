#include "online/PSInternet.h"

#include "online/StoreJson.h"
#include "support/Log.h"

namespace
{
TProductReviews ReadReviews (const juce::var& json)
{
    const auto text = [] (const juce::var& value, int most = mostStoreTextCharacters)
    { return JsonText (value, most).value_or (""); };

    TProductReviews product { text (json["product_id"]),
                              {},
                              JsonNumber (json["avg_rating"], 0.0, 1.0e6).value_or (0.0),
                              JsonInteger<int> (json["num_reviews"]).value_or (0) };

    for (const auto& review : FirstElementsOf (json["data"]))
        product.reviews.push_back ({ text (review["title"]), JsonInteger<int> (review["rating"]).value_or (0),
                                     text (review["comment"], mostStoreDescriptionCharacters),
                                     text (review["username"]), text (review["created_at"]) });

    return product;
}
}

void PSInternet::RequestLatestReviews()
{
    if (UsesSharedInstallation())
        return;

    const juce::ScopedLock lock (*this);

    if (HasToken())
        Ask (latestReviewsRequest, "/api/products/ratings?changes_since=" + catalog.GetCatalogUpdateDate(), false);
}

void PSInternet::Thread_Handle_GetLatestReviews()
{
    const auto onReply = [this] (const TReply& reply)
    {
        if (reply.statusCode == HttpStatus::ok)
        {
            Log (reply.text);
            catalog.UpdateCatalogReviews (reply.json);
        }

        HandleNextAction();
        CheckForBadToken (latestReviewsRequest, reply);
    };

    Serve (latestReviewsRequest, { .startLine = "Get Latest Reviews => ",
                                   .requestName = "Thread_Handle_GetLatestReviews",
                                   .statusLine = "Get Latest Reviews Status Code = ",
                                   .onReply = onReply });
}

void PSInternet::AddReview (const juce::String& productID, const TSingleProdReview& review)
{
    const juce::ScopedLock lock (*this);

    if (! HasToken() || ! addReviewRequest.IsIdle())
        return;

    Ask (addReviewRequest, "/api/products/" + EscapeForPath (productID) + "/reviews", true,
         ToJsonText (
             JsonObject ({ { "title", review.title }, { "rating", review.rating }, { "comment", review.comment } })));
    addReviewRequest.productID = productID;
}

void PSInternet::Thread_Handle_AddReview()
{
    const auto onReply = [this] (const TReply& reply)
    {
        if (! reply.IsSuccess())
        {
            Log ("Error = " + reply.text);
        }
        else if (HasToken())
        {
            const auto& productID = productReviewRequest.productID = addReviewRequest.productID;
            Ask (productReviewRequest, "/api/products/" + EscapeForPath (productID) + "/reviews", false);
        }

        CheckForBadToken (addReviewRequest, reply);
    };

    Serve (addReviewRequest, { .startLine = "Thread_Handle_AddReview => ",
                               .requestName = "Thread_Handle_AddReview",
                               .statusLine = "AddReview Status Code = ",
                               .onReply = onReply });
}

void PSInternet::Thread_Handle_Review_Request()
{
    const auto onReply = [this] (const TReply& reply)
    {
        if (reply.statusCode == HttpStatus::ok)
        {
            Log (reply.text);
            productReviews.push_back (ReadReviews (reply.json));
            broadcastMessages.add (MSG_PRODUCT_REVIEW + productReviewRequest.productID);
        }

        CheckForBadToken (productReviewRequest, reply);
    };

    Serve (productReviewRequest, { .startLine = "Get Product Reviews => ",
                                   .requestName = "Thread_Handle_Review_Request",
                                   .statusLine = "Get Product Reviews Status Code = ",
                                   .onReply = onReply });
}

std::vector<TProductReviews> PSInternet::GetProductReviews() const
{
    const juce::ScopedLock lock (*this);
    return productReviews;
}
