#include "store/Catalog.h"

#include "online/StoreJson.h"

#include <ctime>

namespace
{
/** A missing key leaves the field as it is. */
template <typename Value>
void Read (const juce::var& object, const juce::Identifier& key, Value& field)
{
    if (! object.hasProperty (key))
        return;

    if constexpr (std::is_same_v<Value, juce::Time>)
        field = juce::Time::fromISO8601 (object[key].toString().replaceCharacter (' ', 'T'));
    else
        field = object[key];
}

juce::RelativeTime LocalOffsetFromUtc()
{
    const auto now = std::time (nullptr);
    std::tm utc {};
    gmtime_r (&now, &utc);
    utc.tm_isdst = -1;
    return juce::RelativeTime ((double) (now - std::mktime (&utc)));
}

void ReadDescription (const juce::var& product, TCatItem& item)
{
    Read (product, "name", item.name);
    Read (product, "tag_line", item.shortDescription);
    Read (product, "description", item.description);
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

    const auto status = product["status"].toString();
    item.bIsUnderDevelopment = status == "in_development";
    item.bIsInBeta = status == "in_beta";
    item.bNeedsApproval = status == "testing";

    if (item.bIsUnderDevelopment || item.bIsInBeta || item.bNeedsApproval)
        item.editURL = product["edit_url"];
}

void ReadSettings (const juce::var& settings, TCatItem& item)
{
    Read (settings, "not_sold_individually", item.not_sold_individually);
    Read (settings, "release_build", item.release_build);
    Read (settings, "help_url", item.help_url);
    Read (settings, "hide_in_store", item.bHideProduct);
    Read (settings, "last_published_at", item.publishedDate);

    if (const auto keywords = settings["keywords"].toString(); keywords.isNotEmpty())
        item.keywords = juce::StringArray::fromTokens (keywords, ",", {});
}

void ReadLists (const juce::var& product, TCatItem& item)
{
    if (const auto categories = ElementsOf (product["categories"]); ! categories.empty())
        item.category = categories.front();

    Read (product, "category", item.category);
    item.sounds.clear();

    for (const auto& sound : ElementsOf (product["sounds"]))
        item.sounds.add (sound);

    const auto related = ElementsOf (product["products"]);

    if (! related.empty())
        item.relatedProducts.clear();

    for (const auto& id : related)
        if (id.toString().isNotEmpty())
            item.relatedProducts.addIfNotAlreadyThere (id);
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

    if (item.priceInUSCents <= 0)
        item.priceInUSCents = std::max (0, juce::roundToInt (item.price.getDoubleValue() * 100.0));

    // A sale ends at the stated time on the user's own clock.
    if (product.hasProperty ("sale_end_date"))
        item.saleEndDate = juce::Time::fromISO8601 (product["sale_end_date"].toString()) - LocalOffsetFromUtc();
}

void ReadOwnership (const juce::var& product, TCatItem& item)
{
    Read (product, "compatible_build", item.compatibleBuild);

    if (product.hasProperty ("compatible_build") && item.compatibleBuild <= 0)
        item.revisionNumber = 0;

    if (! item.bOwnedByUser)
        Read (product, "purchase_date", item.acquiredDate);

    item.isNewProduct |= ! item.bOwnedByUser || item.revisionNumber != item.compatibleBuild;
    item.bOwnedByUser = true;
}
}

juce::String Catalog::UpdateOneItemCatalog (const juce::var& product, bool fromLibrary, ProductIDs* ownedIDs)
{
    auto id = product["id"].toString();

    if (! IsValidProductID (id))
        return {};

    const juce::ScopedLock lock (*this);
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

    item.serverCategory = item.category;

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
