#include "StandInStore.h"

#include "online/StoreJson.h"

namespace
{
// Takes the value from after the blank line that directly follows the quoted name, up to the next
// line that starts with two hyphens, which is the multipart boundary. A field that is absent, or
// has another header after its name, gives an empty string.
juce::String FormField (const juce::String& body, const juce::String& name)
{
    return body.fromFirstOccurrenceOf ("name=" + name.quoted() + "\r\n\r\n", false, false)
        .upToFirstOccurrenceOf ("\r\n--", false, false);
}

juce::StringArray Split (const juce::String& text, const char* separator)
{
    return juce::StringArray::fromTokens (text, separator, {});
}

juce::var Data (const juce::var& data)
{
    return JsonObject ({ { "data", data } });
}
}

StandInStore::Reply StandInStore::Json (const juce::var& value, int status)
{
    return { status, ToJsonText (value).toStdString(), { { "Content-Type", "application/json" } } };
}

StandInStore::Reply StandInStore::Error (int status, const char* message)
{
    return Json (JsonObject ({ { "message", message } }), status);
}

StandInStore::Reply StandInStore::Answer (const Request& request)
{
    const auto whole = request.target.upToFirstOccurrenceOf ("?", false, false);
    // "/api/products/12/orders" becomes "products", "12", "orders". An index past the end of a
    // StringArray gives an empty string, so the tests of path[1] to path[4] need no check of the
    // size.
    const auto path = Split (whole.fromFirstOccurrenceOf ("/api/", false, false), "/");

    if (whole == "/oauth/token")
        return AnswerLogin (request);

    // Must come after the login, whose caller has no token yet.
    if (request.Header ("Authorization") != "Bearer " + Token())
        return Error (401, "Unauthenticated.");

    if (whole == "/api/oauth/token/check")
        return Json (JsonObject ({}));

    // Goes on to the next test instead of returning, so that the reply already shows the new
    // setting.
    if (whole == "/api/me/settings")
        allowsNotifications = ParseStoreJson (request.body)["notifications"];

    if (whole == "/api/me" || whole == "/api/me/settings")
        return AnswerUser();

    if (whole == "/api/library" || whole == "/api/me/product-prices")
        return AnswerListing (request, whole == "/api/library");

    if (path[0] == "products")
        return AnswerProduct (request, path);

    if (path[0] == "cart")
        return AnswerCart (path);

    if (path[0] == "images" && images.contains (path[1]))
        return images[path[1]];

    if (path[0] == "notifications")
    {
        // "notifications/5/read" drops the one whose id is 5; with any other path the list stays
        // as it is. Either way the reply holds what is left.
        notifications.removeIf ([&] (auto& unread) { return path[2] == "read" && unread["id"].toString() == path[1]; });
        return Json (Data (notifications));
    }

    return Error (404, "Not found.");
}

StandInStore::Reply StandInStore::AnswerLogin (const Request& request) const
{
    const auto& form = request.body;

    if (request.Header ("Authorization") != juce::String ("Basic ") + basicAuthCode
        || FormField (form, "client_id") != clientID || FormField (form, "client_secret") != clientSecret)
        return Error (401, "Unknown client.");

    if (FormField (form, "username") != email || FormField (form, "password") != password)
        return Error (401, "Wrong e-mail or password.");

    return Json (JsonObject ({ { "access_token", Token() } }));
}

StandInStore::Reply StandInStore::AnswerUser() const
{
    return Json (Data (JsonObject ({ { "id", 1 },
                                     { "name", "Demo Player" },
                                     { "email", email },
                                     { "username", "player" },
                                     { "allow_notifications", allowsNotifications } })));
}

StandInStore::Reply StandInStore::AnswerListing (const Request& request, bool ownedOnly) const
{
    // Pages count from 1. A target without a page reads as 0, which matches no product.
    const int page = request.target.fromLastOccurrenceOf ("page=", false, false).getIntValue();
    juce::Array<juce::var> onPage;
    // Counts the products that qualify on all pages, not just this one. If pageSize were 10, the
    // eleventh would see 10 / 10 == 1 and land on page 2.
    int count = 0;

    // Newest first, as a shop would.
    for (auto entry = products.rbegin(); entry != products.rend(); ++entry)
        if ((entry->second.owned || ! ownedOnly) && count++ / pageSize == page - 1)
            onPage.add (entry->second.record);

    // Rounds up: 21 products at 10 a page make (21 + 9) / 10 = 3 pages, and none at all still make
    // 1. A positive statedLastPage overrides the count.
    const int lastPage = statedLastPage > 0 ? statedLastPage.load() : std::max (1, (count + pageSize - 1) / pageSize);

    return Json (JsonObject ({ { "data", onPage },
                               { "meta", JsonObject ({ { "current_page", page }, { "last_page", lastPage } }) },
                               { "timestamp", "2024-05-01 12:00:00" } }));
}

StandInStore::Reply StandInStore::AnswerProduct (const Request& request, const juce::StringArray& path)
{
    const bool isPost = request.method == "POST";

    if (path.size() == 1 && ! isPost)
        return AnswerListing (request, false);

    if (path.size() == 1)
    {
        // The products are in order of their ids, so the last has the highest: after 3 and 7 comes
        // 8.
        const int id = products.empty() ? 1 : products.rbegin()->first + 1;
        const auto record = JsonObject (
            { { "id", id }, { "name", ParseStoreJson (request.body)["name"] }, { "edit_url", address + "/edit" } });

        products[id] = { record, true };
        return Json (Data (record), 201);
    }

    if (path[1] == "ratings")
    {
        juce::Array<juce::var> ratings;

        for (const auto& [id, list] : reviews)
            ratings.add (JsonObject (
                { { "product_id", id }, { "avg_rating", list.getLast()["rating"] }, { "num_reviews", list.size() } }));

        return Json (Data (ratings));
    }

    const auto ids = Split (path[1], ",");

    // All the ids are checked before anything changes: an order for "12,99" without a product 99
    // leaves 12 as it was. It also keeps the lookups below from adding empty products.
    if (! std::all_of (ids.begin(), ids.end(), [this] (auto& id) { return products.contains (id.getIntValue()); }))
        return Error (path[2] == "orders" ? 422 : 404, "No such product.");

    if (path[2] == "orders")
    {
        for (const auto& id : ids)
            products[id.getIntValue()].owned = true;

        return Json (Data (JsonObject ({ { "confirmation_number", "C-" + path[1] } })), 201);
    }

    if (path[2] == "reviews")
    {
        if (isPost)
            reviews[path[1]].add (ParseStoreJson (request.body));

        return Json (JsonObject ({ { "product_id", path[1] }, { "data", reviews[path[1]] } }));
    }

    // Of a list of ids, only the first counts here, as getIntValue stops at the comma.
    auto& product = products[path[1].getIntValue()];
    return path[4] == "download" ? AnswerDownload (product) : Json (Data (product.record));
}

StandInStore::Reply StandInStore::AnswerDownload (Product& product)
{
    if (! product.owned || ! product.build.existsAsFile())
        return Error (403, "There is no build for you.");

    // Counts down by one with each request, so a product set to 1 answers 202 once and sends its
    // file the next time.
    if (product.timesPreparing > 0)
    {
        --product.timesPreparing;
        return Error (202, "Preparing.");
    }

    const auto name = product.build.getFileName().toStdString();

    return { .headers = { { "Content-Type", name.ends_with (".zip") ? "application/zip" : "application/octet-stream" },
                          { "Content-Disposition", "attachment; filename=\"" + name + "\"" } },
             .file = product.build };
}

StandInStore::Reply StandInStore::AnswerCart (const juce::StringArray& path)
{
    for (const auto& id : Split (path[1], ","))
    {
        // Removed even when it is to be added, so that no id is in the cart twice; one added again
        // moves to the end.
        cart.removeString (id);

        if (path[2] != "delete")
            cart.add (id);
    }

    juce::Array<juce::var> contents;

    for (const auto& id : cart)
        contents.add (JsonObject ({ { "id", id } }));

    // Each product costs one dollar, so three make "$3.00".
    const auto price = "$" + juce::String (cart.size()) + ".00";

    return Json (JsonObject ({ { "formatted_price", price },
                               { "data", JsonObject ({ { "formatted_price", price }, { "cart", contents } }) } }));
}
