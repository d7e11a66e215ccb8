#include "online/PSInternet.h"

#include "support/Log.h"

void PSInternet::DownloadProducts (const juce::Array<TCatItem>& items)
{
    if (UsesSharedInstallation() || ! bLoggedIn)
        return;

    const juce::ScopedLock lock (*this);

    for (const auto& item : items)
    {
        if (item.productID.isEmpty())
            Log ("PSInternet::DownloadProducts - ERROR productID for " + item.name + " is blank!");
        else if (QueueDownload (item))
            Log ("PSInternet -> Adding " + item.name + " for download. Product ID=" + item.productID);
    }
}

void PSInternet::DownloadProduct (const TCatItem& item)
{
    if (! bLoggedIn)
        return;

    const juce::ScopedLock lock (*this);

    if (item.productID.isEmpty())
        Log ("PSInternet::DownloadProduct - ERROR productID for " + item.name + " is blank!");
    else if (QueueDownload (item))
        Log ("PSInternet::DownloadProduct -> Adding " + item.name + " (ID:" + item.productID + ") for download.");
}

bool PSInternet::QueueDownload (const TCatItem& item)
{
    if (! IsValidProductID (item.productID))
    {
        Log ("Not downloading " + item.name + ": its product id is not a number.");
        return false;
    }

    if (IsCurrentlyDownloading (item.productID))
    {
        downloadPool.BumpDownloadToFront (item.productID);
        return false;
    }

    downloadPool.queue.push_back (item);
    ++queuedDownloadCount;

    auto& slots = downloadPool.slots;

    if (const auto idle = std::find_if (slots.begin(), slots.end(), [] (auto& slot) { return slot.IsIdle(); });
        idle != slots.end())
        FillDownloadSlot (*idle, item, "latest");

    return true;
}

void PSInternet::FillDownloadSlot (TDownloadFileRequestObj& slot, TCatItem item, const juce::String& build)
{
    downloadPool.RemoveProductFromDownload (item.productID);
    catalog.DeleteProductUnfinishedDownloadFile (item);

    Ask (slot,
         "/api/products/" + item.productID + "/builds/" + build
             + "/download?api_version=" + juce::String (storeApiVersion),
         false);

    slot.deadlineMs = buildDeadlineMs;

    auto& download = slot.currentDownloadData = {};
    download.productID = item.productID;
    download.build = build;
    download.item = std::move (item);
    slot.notBeforeMs = 0.0;
}

void PSInternet::DiscardUnfinishedDownload (const TCatItem& item)
{
    if (! catalog.DeleteProductUnfinishedDownloadFile (item))
        Log ("Failed to delete unfinished download file for " + item.name);

    catalog.ChangeItem (item.productID, [] (TCatItem& record) { record.download_partial_bytes = 0; });
}

void PSInternet::CancelDownloads()
{
    Log ("PSInternet::CancelDownloads(false)");
    const juce::ScopedLock lock (*this);

    for (auto& slot : downloadPool.slots)
    {
        if (const auto& item = slot.currentDownloadData.item;
            ! slot.IsIdle() && item.productType == ProductTypes::plugins)
        {
            Log ("PSInternet::CancelDownloads -> Canceling " + item.name);
            DiscardUnfinishedDownload (item);
        }

        slot.End();
        slot.currentDownloadData = {};
    }

    downloadPool.queue.clear();
    imageRequest.End();
    imageRequest.idQueue.clear();
    queuedDownloadCount = finishedDownloadCount = 0;

    if (! HasActiveDownloads())
        sendActionMessage (MSG_ALL_PRODUCTS_DOWNLOADED);

    Log ("PSInternet::CancelDownloads exit");
}

bool PSInternet::HasActiveDownloads() const
{
    const juce::ScopedLock lock (*this);
    const auto isBuild = [] (const auto& download) { return download.kind != TStoreDownload::Kind::image; };

    return ! downloadPool.queue.empty() || downloadPool.FirstActiveSlot() != nullptr
           || std::any_of (finishedDownloads.begin(), finishedDownloads.end(), isBuild);
}

bool PSInternet::IsCurrentlyDownloading (const juce::String& productID) const
{
    const juce::ScopedLock lock (*this);
    const auto isIt = [&] (const auto& download) { return download.item.productID == productID; };

    return downloadPool.Downloading (productID)
           || std::any_of (finishedDownloads.begin(), finishedDownloads.end(), isIt);
}

int PSInternet::PercentDownloaded (const juce::String& productID) const
{
    const juce::ScopedLock lock (*this);

    for (const auto& slot : downloadPool.slots)
        if (! slot.IsIdle() && slot.currentDownloadData.productID == productID)
            return slot.currentDownloadData.percent;

    return downloadPool.Downloading (productID) ? 0 : 100;
}

juce::String PSInternet::CurrentDownloadingProduct() const
{
    const juce::ScopedLock lock (*this);
    const auto* slot = downloadPool.FirstActiveSlot();
    return slot != nullptr ? slot->currentDownloadData.item.name : juce::String();
}

juce::String PSInternet::CurrentProductDownloading() const
{
    const juce::ScopedLock lock (*this);
    const auto* slot = downloadPool.FirstActiveSlot();
    return slot != nullptr ? slot->currentDownloadData.productID : juce::String();
}
