#include "online/PSInternet.h"

#include "online/StoreJson.h"
#include "support/Log.h"

void PSInternet::AddFreeItemToLibrary (const juce::String& productID)
{
    Log ("Adding Free Item " + productID);

    const juce::ScopedLock lock (*this);
    buyProductRequest.productIDs.addIfNotAlreadyThere (productID);

    // The path is made when the order goes out, of all the ids that wait by then.
    if (buyProductRequest.IsIdle())
        Ask (buyProductRequest, {}, true);
}

juce::String PSInternet::GetOrderResult (const juce::String& orderedIDs) const
{
    const juce::ScopedLock lock (*this);
    const auto found = buyProductRequest.orderResults.find (orderedIDs);
    return found != buyProductRequest.orderResults.end() ? found->second : juce::String();
}

void PSInternet::Thread_Handle_Order()
{
    const auto onAsked = [this]
    {
        auto& slot = buyProductRequest;
        slot.orderingIDs = std::exchange (slot.productIDs, {}).joinIntoString (",");
        slot.url = GetBaseURL() + "/api/products/" + slot.orderingIDs + "/orders";
        broadcastMessages.add (MSG_BUYING_PRODUCT + slot.orderingIDs);
    };

    Serve (buyProductRequest, { .startLine = "One Click Buy => ",
                                .statusLine = "One Click Buy Status Code = ",
                                .onAsked = onAsked,
                                .onNoStream = [this] { broadcastMessages.add (MSG_RESULT_NO_INTERNET); },
                                .onReply = [this] (const TReply& reply) { OnOrderReply (reply); } });
}

void PSInternet::OnOrderReply (const TReply& reply)
{
    auto& slot = buyProductRequest;

    if (reply.statusCode == HttpStatus::created)
    {
        GetUserProducts (slot.owner, false, {}, {});
        slot.orderResults[slot.orderingIDs] =
            "Confirmation # : " + JsonText (reply.json["data"]["confirmation_number"]).value_or ("");
        broadcastMessages.add (MSG_BOUGHT_PRODUCT + slot.orderingIDs);
    }
    else if (reply.statusCode == HttpStatus::unprocessable)
    {
        slot.orderResults[slot.orderingIDs] = "Error : " + JsonText (reply.json["message"]).value_or ("");
        broadcastMessages.add (MSG_PURCHASE_PRODUCT_FAILED + slot.orderingIDs);
    }

    CheckForBadToken (slot, reply);

    if (slot.productIDs.isEmpty())
        AddMessageOnce (MSG_DONE_DOING_SOMETHING);
    else
        slot.AskAgain();
}

void PSInternet::RequestCart (TCartRequestType type, const juce::StringArray& productIDs)
{
    using enum ::TCartRequestType;

    if (UsesSharedInstallation())
        return;

    const juce::ScopedLock lock (*this);
    const bool changesCart = type == add || type == remove;

    if (! HasToken() || (type == get && actionList.contains ("getCart")))
        return;

    if (cartRequest.IsIdle())
    {
        juce::String path = "/api/cart";

        if (changesCart)
            path << "/" << productIDs.joinIntoString (",") << (type == remove ? "/delete" : "");

        Ask (cartRequest, path, changesCart);
        cartRequest.requestType = type;
    }
    else if (changesCart)
    {
        (type == add ? cartRequest.pendingAddIDs : cartRequest.pendingDeleteIDs).addArray (productIDs);
    }
}

TCart PSInternet::GetCart() const
{
    const juce::ScopedLock lock (*this);
    return cartRequest;
}

void PSInternet::Thread_Handle_CartRequest()
{
    Serve (cartRequest, { .startLine = "Cart API => ",
                          .requestName = "Thread_Handle_CartRequest",
                          .statusLine = "Request Cart API Result Code = ",
                          .onReply = [this] (const TReply& reply) { OnCartReply (reply); } });
}

void PSInternet::OnCartReply (const TReply& reply)
{
    auto& slot = cartRequest;

    if (reply.IsSuccess())
    {
        Log (reply.text);

        if (slot.requestType == TCartRequestType::price)
        {
            slot.formattedPrice = JsonText (reply.json["formatted_price"]).value_or ("");
            broadcastMessages.add (MSG_CART_PRICE);
        }
        else
        {
            slot.formattedPrice = JsonText (reply.json["data"]["formatted_price"]).value_or ("");
            slot.cartProductIDs.clear();

            for (const auto& product : FirstElementsOf (reply.json["data"]["cart"]))
                slot.cartProductIDs.add (JsonText (product["id"]).value_or (""));

            slot.cartProductIDs.removeEmptyStrings (false);
            broadcastMessages.add (MSG_CART_CONTENTS);
        }
    }

    CheckForBadToken (slot, reply);

    if (! slot.pendingAddIDs.isEmpty())
        RequestCart (TCartRequestType::add, std::exchange (slot.pendingAddIDs, {}));
    else if (! slot.pendingDeleteIDs.isEmpty())
        RequestCart (TCartRequestType::remove, std::exchange (slot.pendingDeleteIDs, {}));

    HandleNextAction();
}
