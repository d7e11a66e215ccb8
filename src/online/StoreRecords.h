#pragma once

#include "store/TCatItem.h"

struct TManufacturerInfo
{
    juce::String id, name, slug, website;
};

/** The account that last answered. It is kept after its token is rejected. */
struct TUserInfo
{
    bool bValid = false;
    juce::String id, name, email, username;
    juce::StringArray roles;
    bool allowNotifications = false;
    std::vector<TManufacturerInfo> manufacturers;
};

struct TNotification
{
    juce::String id, title, description, imageID, imageURL, link, manufacturerID, productID;
    bool read = false;
};

struct TSingleProdReview
{
    juce::String title;
    int rating = 0;
    juce::String comment, username, createdAt;
};

struct TProductReviews
{
    juce::String productID;
    std::vector<TSingleProdReview> reviews;
    double avgRating = 0.0;
    int numReviews = 0;
};

enum class TCartRequestType
{
    price,
    get,
    add,
    remove
};

struct TCart
{
    juce::String formattedPrice;
    juce::StringArray cartProductIDs;
};

/** A module product to create in the store, and the files of its build. */
struct TPublication
{
    juce::String name, description, productType, manufacturerID;
    int buildNumber = 0;
    juce::File resourceFile, windowsBinary, macBinary;
};

struct TPublishStatus
{
    double progress = 0.0; ///< From 0 to 1.
    bool finished = false;
    juce::String productID, editURL, errorText;
};

/** One reply page of a listing, on its way to the catalog. */
struct TListingBatch
{
    juce::var page;
    bool isFirst = false;
    bool isLast = false;
    bool isPartial = false; ///< The listing leaves products out: it was for one product, or the server skipped a page.
};

struct TStoreDownload
{
    enum class Kind
    {
        product,
        zippedFile,
        image
    };

    Kind kind = Kind::product;
    juce::String productID; ///< Or the image's id.
    juce::String build;     ///< "latest" or a number.
    juce::String fileName;  ///< As the server named it, unchecked.
    int percent = 0;
    juce::int64 bytesDone = 0;
    std::string data; ///< An image's bytes. A build goes to a file.
    TCatItem item;    ///< As it was when it was queued.
};
