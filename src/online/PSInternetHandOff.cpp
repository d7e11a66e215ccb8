#include "online/PSInternet.h"

void PSInternet::HandOffFinishedDownloads()
{
    juce::StringArray messages;
    bool handedOffBuild = false;

    // Only this thread changes the list, so it reads it without the lock, which an installation must not hold.
    for (const auto& download : finishedDownloads)
    {
        if (download.kind == TStoreDownload::Kind::image)
        {
            if (catalog.StoreImage (download.productID, download.data))
                messages.add (MSG_IMAGE_DOWNLOADED + download.productID);

            continue;
        }

        const bool installed = catalog.SaveProductFromDownloadFile (
            download.item, download.kind == TStoreDownload::Kind::zippedFile, download.fileName);

        messages.add ((installed ? MSG_PRODUCT_DOWNLOADED : MSG_PRODUCT_DOWNLOAD_FAILED) + download.productID);
        handedOffBuild = true;
    }

    const juce::ScopedLock lock (*this);
    finishedDownloads.clear();

    if (! HasActiveDownloads())
    {
        queuedDownloadCount = finishedDownloadCount = 0;

        if (handedOffBuild)
            messages.add (MSG_ALL_PRODUCTS_DOWNLOADED);
    }

    for (const auto& message : messages)
        sendActionMessage (message);
}
