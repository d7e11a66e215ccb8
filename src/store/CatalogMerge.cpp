/*
 * Turns the client's messages into changes of the catalog. A success message takes the waiting
 * batches of its mode; each is merged product by product under the lock, and listeners are told
 * afterwards. The last batch closes a listing, and a complete catalog listing also removes the
 * products it did not name. The collected product IDs and the partial flag outlive a single batch,
 * so batches must be merged in the order they came.
 */
#include "store/Catalog.h"

#include "online/PSInternet.h"
#include "online/StoreJson.h"
#include "support/Log.h"

namespace
{
using enum Catalog::TCatalogUpdateMode;

const char* LabelOf (Catalog::TCatalogUpdateMode mode)
{
    return mode == catalogListing ? "Catalog" : (mode == userLibrary ? "User Products" : "User Store View");
}
}

void Catalog::actionListenerCallback (const juce::String& message)
{
    if (message == MSG_CATALOG_SUCCESS)
        MergeBatches (catalogListing, "MSG_CATALOG_SUCCESS");
    else if (message == MSG_USER_STORE_VIEW_SUCCESS)
        MergeBatches (userPriceView, "MSG_USER_STORE_VIEW_SUCCESS");
    else if (message == MSG_USER_PRODUCTS_SUCCESS)
        MergeBatches (userLibrary, "MSG_USER_PRODUCTS_SUCCESS");
    else if (message.contains (MSG_PRODUCT_DOWNLOADED))
        sendActionMessage (message);
}

void Catalog::MergeBatches (TCatalogUpdateMode mode, const char* messageName)
{
    const auto batches = client.TakeBatches (mode);

    if (mode != userPriceView || ! batches.empty())
        Log ("actionListenerCallback " + juce::String (messageName) + ": parsing " + juce::String (batches.size())
             + " json data dumps");

    for (const auto& batch : batches)
    {
        // The lock is released before UpdateCatalog, which waits for the cache file before it
        // takes the lock itself.
        if (const juce::ScopedLock lock (*this); mode == catalogListing)
        {
            // What a failed listing left behind must not count for this one.
            if (batch.isFirst)
                catalogProductIDs.clear();

            bListingIsPartial = batch.isPartial;
        }

        UpdateCatalog (batch.page, mode, batch.isLast);

        // One announcement for each listing that ends, and one for pages left over after it: of
        // three batches with the second marked last, the second announces an end and the third
        // announces progress.
        if (batch.isLast || &batch == &batches.back())
            AnnounceBatch (mode, batch.isLast);
    }
}

void Catalog::AnnounceBatch (TCatalogUpdateMode mode, bool listingHasEnded)
{
    if (mode == catalogListing)
    {
        sendActionMessage (listingHasEnded ? FULL_CATALOG_RECEIVED : CATALOG_RECEIVED);

        if (listingHasEnded && bLibraryReceived)
            sendActionMessage (CATALOG_AND_LIBRARY_RECEIVED);
    }
    else if (mode == userPriceView)
    {
        sendActionMessage (listingHasEnded ? FULL_USER_VIEW_RECEIVED : USER_VIEW_RECEIVED);
    }
    else if (listingHasEnded)
    {
        // Comes before the message, so bUpdatesToOffer is already decided when listeners hear of
        // the library.
        DownloadAfterLibrary();
        sendActionMessage (FULL_USER_CATALOG_RECEIVED);
    }
}

void Catalog::UpdateCatalog (const juce::var& batch, TCatalogUpdateMode mode, bool lastBatch)
{
    Log ("Catalog::UpdateCatalog() - Enter");
    AwaitCache();
    const juce::ScopedLock lock (*this);
    const auto& data = batch["data"];
    // The |= keeps the mark that MergeBatches has just taken from the batch, and adds one for a
    // page that is not an array.
    bListingIsPartial |= mode == catalogListing && ! data.isArray();

    // A single object counts as a page of one product. Anything else returns before EndListing, so
    // no product is removed and the received flags stay as they were.
    if (! data.isArray() && ! IsJsonObject (data))
    {
        Log ("ERROR!! Could not read catalog data from server!");
        Log (batch.toString());
        return Log ("Catalog::UpdateCatalog() - Exit");
    }

    int count = 0;
    const auto numCategories = categories.size();

    for (const auto& product : data.isArray() ? ElementsOf (data) : std::span (&data, 1))
    {
        const auto id = UpdateOneItemCatalog (product, mode == userLibrary, &ownedProductIDs);
        count += id.isNotEmpty() ? 1 : 0;

        if (mode == catalogListing)
            catalogProductIDs.insert (id);
    }

    if (categories.size() != numCategories)
        categories.sortNatural();

    Log ("Update Catalog - update mode=" + juce::String (LabelOf (mode))
         + " Count in this batch = " + juce::String (count) + (lastBatch ? " true" : " false"));

    if (lastBatch)
        EndListing (mode, JsonText (batch["timestamp"]).value_or (""));

    Log ("Catalog::UpdateCatalog() - Exit");
}

void Catalog::EndListing (TCatalogUpdateMode mode, const juce::String& timestamp)
{
    // The library's timestamp does not count here, and while there are no items the date stays as
    // it was.
    if (mode != userLibrary && timestamp.isNotEmpty() && ! items.isEmpty())
        catalogUpdateDate = timestamp;

    switch (mode)
    {
        case catalogListing:
            // Reads and resets the flag in one step, so the next listing starts unmarked. The
            // removal needs catalogProductIDs and must come before it is cleared.
            if (! std::exchange (bListingIsPartial, false))
                RemoveStaleProducts();

            catalogProductIDs.clear();
            bCatalogReceived = true;
            break;

        case userLibrary:
            ownedProductIDs.clear();
            bLibraryReceived = true;
            break;

        case userPriceView: bUserViewReceived = true; break;
    }

    // True once each of the three listings has ended, in whatever order they came.
    if (bCatalogReceived && bLibraryReceived && bUserViewReceived)
        bAllReceived = true;
}

void Catalog::RemoveStaleProducts()
{
    const auto stays = [this] (const TCatItem& item)
    {
        return catalogProductIDs.contains (item.productID) || item.localProduct || item.bOwnedByUser
               || item.bNeedsApproval;
    };

    // Records can share a file, as modules do through moduleDataFile. The files of all items that
    // stay are gathered first, or dropping one stale record could delete a file that a kept one
    // still uses.
    std::set<juce::File> filesInUse { moduleDataFile };

    for (const auto* item : items)
        if (stays (*item))
            filesInUse.insert (item->GetFile());

    // Runs backwards, since removing an entry moves only those that were already visited.
    for (int i = items.size(); --i >= 0;)
    {
        const auto& item = *items[i];

        if (stays (item))
            continue;

        if (item.GetFile().existsAsFile() && ! filesInUse.contains (item.GetFile()))
        {
            Log ("Catalog::UpdateCatalog -> Deleting file: " + item.filePath);
            item.GetFile().deleteFile();
        }

        Log ("Catalog::UpdateCatalog Removing item from catalog :  " + item.name + " product ID: " + item.productID);
        // The reference item points at the entry removed here, so it must not be used after this
        // call.
        items.remove (i);
        ++itemChanges;
    }
}

void Catalog::UpdateCatalogReviews (const juce::var& reply)
{
    Log ("Catalog::UpdateCatalogReviews() - Enter ");
    AwaitCache();
    const juce::ScopedLock lock (*this);

    for (const auto& rating : ElementsOf (reply["data"]))
    {
        if (const auto id = JsonText (rating["product_id"]).value_or (""); id.isNotEmpty())
            ChangeItem (id,
                        [&] (TCatItem& item)
                        {
                            // A rating that is no number or lies outside 0 to 1,000,000 keeps the
                            // old value.
                            item.ratings =
                                (float) JsonNumber (rating["avg_rating"], 0.0, 1.0e6).value_or (item.ratings);
                            item.num_reviews = JsonInteger<int> (rating["num_reviews"]).value_or (item.num_reviews);
                        });
    }

    // A reply without an array leaves the date alone and does not announce the catalog as ready.
    if (reply["data"].isArray())
    {
        ratingsUpdateDate = JsonText (reply["timestamp"]).value_or ("");
        sendActionMessage (CATALOG_READY);
    }

    Log ("Catalog::UpdateCatalogReviews() - Exit ");
}

void Catalog::ClearProductsOfType (const juce::String& productType)
{
    Log ("Catalog::ClearProductsOfType( " + productType + " )");
    AwaitCache();
    const juce::ScopedLock lock (*this);
    catalogUpdateDate.clear();

    for (int i = items.size(); --i >= 0;)
        if (items[i]->productType == productType)
        {
            items.remove (i);
            ++itemChanges;
        }
}
