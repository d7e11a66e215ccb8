#include "store/Catalog.h"

#include "online/StoreMessages.h"
#include "settings/PSPrefs.h"
#include "support/BoundedValueTree.h"
#include "support/Log.h"
#include "support/SafeFile.h"

namespace
{
/** Calls visit (key, field) for what every item's node holds, in the file's order. */
template <typename Item, typename Visitor>
void VisitStoredFields (Item& item, const Visitor& visit)
{
    visit ("productID", item.productID);
    visit ("name", item.name);
    visit ("productType", item.productType);
    visit ("description", item.description);
    visit ("shortDescription", item.shortDescription);
    visit ("manufacturer", item.manufacturer);
    visit ("priceInUSCents", item.priceInUSCents);
    visit ("localizedDisplayPrice", item.localizedDisplayPrice);
    visit ("publishedDate", item.publishedDate);
    visit ("price", item.price);
    visit ("marketingPrice", item.marketingPrice);
    visit ("basePrice", item.basePrice);
    visit ("bIsOnSale", item.bIsOnSale);
    visit ("saleName", item.saleName);
    visit ("bIsUpgradeForUser", item.bIsUpgradeForUser);
    visit ("saleEndDate", item.saleEndDate);
    visit ("ratings", item.ratings);
    visit ("num_reviews", item.num_reviews);
    visit ("bOwnedByUser", item.bOwnedByUser);
    visit ("bIsUnderDevelopment", item.bIsUnderDevelopment);
    visit ("bIsInBeta", item.bIsInBeta);
    visit ("bNeedsApproval", item.bNeedsApproval);
    visit ("revisionNumber", item.revisionNumber);
    visit ("compatibleBuild", item.compatibleBuild);
    visit ("apiLevel", item.apiLevel);
    visit ("revisionNumberOnServer", item.revisionNumberOnServer);
    visit ("localProduct", item.localProduct);
    visit ("not_sold_individually", item.not_sold_individually);
    visit ("category", item.category);
    visit ("serverCategory", item.serverCategory);
    visit ("ecosystemID", item.ecosystemID);
    visit ("url", item.url);
    visit ("help_url", item.help_url);
    visit ("filePath", item.filePath);
    visit ("relatedProducts", item.relatedProducts);
    visit ("keywords", item.keywords);
    visit ("imageID", item.imageID);
    visit ("sounds", item.sounds);
    visit ("placeholder_id", item.placeholder_id);
    visit ("manufacturerID", item.manufacturerID);
    visit ("isNewProduct", item.isNewProduct);
    visit ("release_build", item.release_build);
    visit ("bHideProduct", item.bHideProduct);
    visit ("downloadDate", item.downloadDate);
    visit ("downloadURL", item.downloadURL);
    visit ("download_size", item.download_size);
    visit ("download_partial_bytes", item.download_partial_bytes);
}

template <typename Value>
juce::var ToVar (const Value& field)
{
    if constexpr (std::is_same_v<Value, juce::Time>)
        return field.toISO8601 (true);
    else if constexpr (std::is_same_v<Value, juce::StringArray>)
        return field.joinIntoString (",");
    else
        return field;
}

template <typename Value>
void FromVar (const juce::var& value, Value& field)
{
    if constexpr (std::is_same_v<Value, juce::Time>)
        field = juce::Time::fromISO8601 (value.toString());
    else if constexpr (std::is_same_v<Value, juce::StringArray>)
        field = juce::StringArray::fromTokens (value.toString(), ",", {});
    else
        field = value;
}

juce::ValueTree ToNode (const TCatItem& item, int index)
{
    juce::ValueTree node ("i" + juce::String (index));
    VisitStoredFields (item, [&] (const char* key, auto& field) { node.setProperty (key, ToVar (field), nullptr); });

    if (item.bOwnedByUser)
        node.setProperty ("acquiredDate", ToVar (item.acquiredDate), nullptr);

    return node;
}

TCatItem FromNode (const juce::ValueTree& node)
{
    TCatItem item;
    VisitStoredFields (item, [&] (const char* key, auto& field) { FromVar (node[key], field); });
    FromVar (node["acquiredDate"], item.acquiredDate);
    FromVar (node["metaTags"], item.metaTags);

    if (! item.GetFile().exists())
        item.filePath.clear();

    return item;
}
}

void Catalog::WriteCatalog()
{
    const juce::ScopedLock lock (*this);
    const auto path = GetProductCatalogCacheFile (PSPrefs::get()->ShouldUseCommonMachineLevelArea());
    Log ("Catalog::Write() " + path + " - Enter ");

    juce::ValueTree data ("data");

    for (int i = 0; i < items.size(); ++i)
        data.appendChild (ToNode (*items[i], i), nullptr);

    const juce::ValueTree root (
        "catalog", { { "catalog_update_date", catalogUpdateDate }, { "catalog_email", catalogEmail } }, { data });

    if (const auto result = ReplaceFile (path, ValueTreeToBytes (root)); result.failed())
        Log (result.getErrorMessage());
}

void Catalog::ReadCatalog()
{
    const juce::ScopedLock lock (*this);
    Log ("Catalog::Clear()");
    items.clear();
    manufacturers.clear();
    categories.clear();

    const auto path = GetProductCatalogCacheFile (PSPrefs::get()->ShouldUseCommonMachineLevelArea());
    Log ("Catalog::ReadCatalog() " + path + " - Enter ");

    const auto root = ReadValueTree (juce::File (path));
    catalogUpdateDate = root["catalog_update_date"];
    catalogEmail = root["catalog_email"];

    if (const auto data = root.getChildWithName ("data"); data.isValid())
    {
        for (const auto& node : data)
        {
            auto item = FromNode (node);
            NoteManufacturerAndCategory (item);
            Insert (std::move (item));
        }

        sendActionMessage (CATALOG_READY);
    }

    if (std::exchange (bPendingUpdateWasDeleted, false))
        RevertModuleRevision();

    sendActionMessage (CATALOG_READ_FROM_DISK);
    categories.sortNatural();
    Log ("Catalog::ReadCatalog() - Exit ");
}

void Catalog::DeleteCache()
{
    const juce::ScopedLock lock (*this);
    bCatalogReceived = bLibraryReceived = bUserViewReceived = false;

    Log ("Catalog::DeleteCache()");
    juce::File (GetProductCacheFolder ({})).deleteRecursively();
    catalogUpdateDate.clear();
    ratingsUpdateDate.clear();
    WriteCatalog();
}
