#pragma once

#include <juce_core/juce_core.h>

/** The values of TCatItem::productType that mean something here. */
namespace ProductTypes
{
inline constexpr auto plugins = "plugins";
inline constexpr auto presets = "presets";
inline constexpr auto software = "software";
inline constexpr auto bundles = "bundles";
}

/** One store product. A field's name is also its key in the catalog's file. */
struct TCatItem
{
    /** No file while filePath is empty. */
    juce::File GetFile() const { return juce::File::createFileWithoutCheckingPath (filePath); }

    juce::String productID;
    juce::String name;
    juce::String productType;
    juce::String description;
    juce::String shortDescription;
    juce::String manufacturer;
    int manufacturerID = 0;
    juce::String url;
    juce::String help_url;

    int priceInUSCents = 0;
    juce::String localizedDisplayPrice;
    juce::String price;
    juce::String marketingPrice;
    juce::String basePrice;

    float ratings = 5.0f;
    int num_reviews = 0;
    juce::String imageID;
    juce::String placeholder_id; ///< An image, like imageID.
    juce::StringArray sounds;
    juce::StringArray keywords;

    bool bOwnedByUser = false;
    bool bIsUnderDevelopment = false;
    bool bIsInBeta = false;
    bool bNeedsApproval = false;
    bool bHideProduct = false;
    bool not_sold_individually = false;
    juce::String editURL; ///< Not stored.

    int revisionNumber = 0;         ///< The build that is installed here; 0 is none.
    int revisionNumberOnServer = 0; ///< The newest build.
    int compatibleBuild = 0;        ///< The build that this application should have; 0 or less is none.
    int apiLevel = 0;
    bool isNewProduct = false;
    juce::Time publishedDate;
    juce::Time acquiredDate; ///< Stored for owned products only.
    juce::Time downloadDate;
    juce::String release_build; ///< Three numbers joined by points.
    juce::String metaTags;      ///< Read from the file, never written.
    juce::String serverCategory;
    int ecosystemID = 0;

    bool bIsOnSale = false;
    juce::String saleName;
    juce::Time saleEndDate;
    bool bIsUpgradeForUser = false;

    bool localProduct = false; ///< Set by no reply. Such a product stays though the store does not list it.
    juce::String category;
    juce::String filePath; ///< The installed file or folder.
    juce::StringArray relatedProducts;
    juce::String downloadURL;
    juce::int64 download_size = 0;
    juce::int64 download_partial_bytes = 0;
};

/** An id names a folder and orders the catalog, so it must be a decimal number that fits in 64 bits. */
inline bool IsValidProductID (const juce::String& id)
{
    return id.isNotEmpty() && id.length() <= std::numeric_limits<juce::int64>::digits10
           && id.containsOnly ("0123456789");
}

struct CatItemSortByIDNumericallyLowToHigh
{
    static juce::int64 ValueOf (const juce::String& id) { return std::strtoll (id.toRawUTF8(), nullptr, 10); }

    static int compareElements (const TCatItem* first, const TCatItem* second)
    {
        const auto a = ValueOf (first->productID), b = ValueOf (second->productID);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
};
