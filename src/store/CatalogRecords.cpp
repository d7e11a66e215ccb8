/*
 * Turns one product's JSON from the store into a catalog record. UpdateOneItemCatalog starts from
 * the stored item or a default one, lets the helpers overwrite what the JSON brings, and hands the
 * result to UpdateItem within one hold of the lock. A field whose key is missing or unusable in
 * Read keeps its value, so a sparse page does not wipe what an earlier one supplied. The order of
 * the helpers matters, because several of them write the same fields.
 */
#include "store/Catalog.h"

#include "online/StoreJson.h"
#include "support/Log.h"

#include <ctime>

namespace
{
/** A missing key, or a value of the wrong type, out of the field's range or too long, leaves the field as it is. */
template <typename Value>
void Read (const juce::var& object, const juce::Identifier& key, Value& field,
           int mostCharacters = mostStoreTextCharacters)
{
    if (! object.hasProperty (key))
        return;

    const auto& value = object[key];

    // The branch is chosen at compile time by the field's type. Bool and floating types must be
    // caught before the last branch, which takes whatever remains as an integer.
    if constexpr (std::is_same_v<Value, juce::Time>)
    {
        if (const auto text = JsonText (value))
            field = juce::Time::fromISO8601 (text->replaceCharacter (' ', 'T'));
    }
    else if constexpr (std::is_same_v<Value, juce::String>)
    {
        if (const auto text = JsonText (value, mostCharacters))
            field = *text;
    }
    else if constexpr (std::is_same_v<Value, bool>)
    {
        field = JsonBool (value).value_or (field);
    }
    else if constexpr (std::is_floating_point_v<Value>)
    {
        using Limits = std::numeric_limits<Value>;
        // The limits are those of the field's own type, so the cast cannot overflow a float.
        field = (Value) JsonNumber (value, Limits::lowest(), Limits::max()).value_or (field);
    }
    else
    {
        field = JsonInteger<Value> (value).value_or (field);
    }
}

// The UTC calendar fields are read back as if they were local time, and the difference is the
// offset: two hours east of UTC, mktime gives now - 7200, so the result is +7200 seconds.
// ReadPrices subtracts it, which turns a stated 18:00, parsed as UTC, into 16:00 UTC, and the
// user's clock then shows 18:00.
juce::RelativeTime LocalOffsetFromUtc()
{
    const auto now = std::time (nullptr);
    std::tm utc {};
    gmtime_r (&now, &utc);
    // Lets mktime work out daylight saving itself. The 0 left by gmtime_r would have the fields
    // read as standard time, an hour off in summer.
    utc.tm_isdst = -1;
    return juce::RelativeTime ((double) (now - std::mktime (&utc)));
}

void ReadDescription (const juce::var& product, TCatItem& item)
{
    Read (product, "name", item.name);
    Read (product, "tag_line", item.shortDescription, mostStoreDescriptionCharacters);
    Read (product, "description", item.description, mostStoreDescriptionCharacters);
    Read (product, "type", item.productType);
    Read (product, "published_at", item.publishedDate);
    Read (product, "url", item.url);
    Read (product, "ecosystem_id", item.ecosystemID);
    Read (product, "avg_rating", item.ratings);
    Read (product, "icon_id", item.imageID);
    Read (product, "placeholder_id", item.placeholder_id);
    Read (product, "manufacturer_name", item.manufacturer);
    Read (product, "manufacturer_id", item.manufacturerID);
}

void ReadBuilds (const juce::var& product, TCatItem& item)
{
    Read (product, "download_size", item.download_size);
    Read (product, "download_url", item.downloadURL);
    Read (product, "current_build", item.revisionNumberOnServer);
    Read (product, "api_level", item.apiLevel);
    Read (product, "release_build", item.release_build);

    if (! product.hasProperty ("status"))
        return;

    // All three flags are set anew whenever the key is present, so any other status clears them;
    // without the key they stay as they were.
    const auto status = product["status"].toString();
    item.bIsUnderDevelopment = status == "in_development";
    item.bIsInBeta = status == "in_beta";
    item.bNeedsApproval = status == "testing";

    if (item.bIsUnderDevelopment || item.bIsInBeta || item.bNeedsApproval)
        Read (product, "edit_url", item.editURL);
}

void ReadSettings (const juce::var& settings, TCatItem& item)
{
    Read (settings, "not_sold_individually", item.not_sold_individually);
    Read (settings, "release_build", item.release_build);
    Read (settings, "help_url", item.help_url);
    Read (settings, "hide_in_store", item.bHideProduct);
    Read (settings, "last_published_at", item.publishedDate);

    if (const auto keywords = JsonText (settings["keywords"]).value_or (""); keywords.isNotEmpty())
        item.keywords = juce::StringArray::fromTokens (keywords, ",", {});
}

void ReadLists (const juce::var& product, TCatItem& item)
{
    if (const auto categories = ElementsOf (product["categories"]); ! categories.empty())
        item.category = JsonText (categories.front()).value_or (item.category);

    // Read after the list, so a category key wins over the first entry of categories.
    Read (product, "category", item.category);
    // Sounds are emptied even if the product brings none, whereas the related products are
    // replaced only by a list that has elements.
    item.sounds.clear();

    for (const auto& sound : FirstElementsOf (product["sounds"]))
        if (const auto id = JsonText (sound))
            item.sounds.add (*id);

    const auto related = FirstElementsOf (product["products"]);

    if (! related.empty())
        item.relatedProducts.clear();

    std::set<juce::String> relatedSoFar;

    // Keeps the first of equal IDs and the order they came in: a, b, a becomes a, b.
    for (const auto& id : related)
        if (const auto text = JsonText (id); text && text->isNotEmpty() && relatedSoFar.insert (*text).second)
            item.relatedProducts.add (*text);
}

void ReadPrices (const juce::var& product, TCatItem& item)
{
    Read (product, "current_price_in_cents", item.priceInUSCents);
    Read (product, "price_in_dollars", item.localizedDisplayPrice);
    Read (product, "current_price", item.price);
    Read (product, "base_price", item.basePrice);
    Read (product, "marketing_price", item.marketingPrice);
    Read (product, "is_discounted", item.bIsUpgradeForUser);
    Read (product, "is_on_sale", item.bIsOnSale);
    Read (product, "sale_name", item.saleName);

    // Without a positive amount in cents it is derived from the price text: "19.99" gives 1999.
    // Rounding is needed, because the product in binary falls just below 1999 and a plain cast
    // would give 1998.
    if (item.priceInUSCents <= 0)
        item.priceInUSCents = std::max (0, juce::roundToInt (item.price.getDoubleValue() * 100.0));

    // A sale ends at the stated time on the user's own clock.
    if (const auto end = JsonText (product["sale_end_date"]))
        item.saleEndDate = juce::Time::fromISO8601 (*end) - LocalOffsetFromUtc();
}

void ReadOwnership (const juce::var& product, TCatItem& item)
{
    Read (product, "compatible_build", item.compatibleBuild);

    // Revision 0 stands for not installed, which is how a product without a usable build is
    // recorded.
    if (product.hasProperty ("compatible_build") && item.compatibleBuild <= 0)
        item.revisionNumber = 0;

    // Read only while the product is not yet marked as owned, since RecordInstallation later
    // stores a module's installation time in the same field.
    if (! item.bOwnedByUser)
        Read (product, "purchase_date", item.acquiredDate);

    // Needs the old value of bOwnedByUser, as does the purchase date, so that flag is set last.
    item.isNewProduct |= ! item.bOwnedByUser || item.revisionNumber != item.compatibleBuild;
    item.bOwnedByUser = true;
}
}

juce::String Catalog::UpdateOneItemCatalog (const juce::var& product, bool fromLibrary, ProductIDs* ownedIDs)
{
    AwaitCache();
    auto id = JsonText (product["id"]).value_or ("");

    if (! IsValidProductID (id))
        return {};

    const juce::ScopedLock lock (*this);

    // A full catalog still updates the products it holds; only new IDs are refused.
    if (items.size() >= mostProducts && IndexOf (id) < 0)
    {
        Log ("Not adding product " + id + ": the catalog holds " + juce::String (mostProducts) + " already");
        return {};
    }

    // This is a copy, so the catalog sees none of the changes below until UpdateItem.
    auto item = GetItemOrDefault (id);
    item.productID = id;

    // The settings win over the product's own keys, except for the help address.
    ReadDescription (product, item);
    ReadBuilds (product, item);
    ReadSettings (product["settings"], item);
    Read (product, "help_url", item.help_url);
    ReadLists (product, item);
    ReadPrices (product, item);

    if (item.category.isEmpty() && item.productType == ProductTypes::bundles)
        item.category = bundlesCategory;

    // Taken after the fallback for bundles, so it holds that category too.
    item.serverCategory = item.category;

    // Every module record points at the one module data file, whatever path it had before.
    if (item.productType == ProductTypes::plugins)
        item.filePath = moduleDataFile.getFullPathName();

    if (fromLibrary)
        ReadOwnership (product, item);

    if (fromLibrary && ownedIDs != nullptr)
        ownedIDs->insert (id);

    UpdateItem (item);
    NoteManufacturerAndCategory (item);
    return id;
}
