#pragma once

#include "online/StoreRequests.h"

#include <deque>

/** The download slots and the products that wait for one. Its user holds the client's lock. */
struct TDownloadPool
{
    static constexpr size_t maxSlots = 3;

    /** True when the product is queued or in an active slot. */
    bool Downloading (const juce::String& productID) const;

    void BumpDownloadToFront (const juce::String& productID);
    void RemoveProductFromDownload (const juce::String& productID);

    /** Null when every slot is idle. */
    const TDownloadFileRequestObj* FirstActiveSlot() const;

    std::deque<TCatItem> queue;
    std::array<TDownloadFileRequestObj, maxSlots> slots;
};
