#include "online/TDownloadPool.h"

namespace
{
template <typename Queue>
auto Find (Queue& queue, const juce::String& productID)
{
    return std::find_if (queue.begin(), queue.end(), [&] (const auto& item) { return item.productID == productID; });
}
}

bool TDownloadPool::Downloading (const juce::String& productID) const
{
    const auto holdsIt = [&] (const auto& slot)
    { return ! slot.IsIdle() && slot.currentDownloadData.productID == productID; };

    return Find (queue, productID) != queue.end() || std::any_of (slots.begin(), slots.end(), holdsIt);
}

void TDownloadPool::BumpDownloadToFront (const juce::String& productID)
{
    if (const auto found = Find (queue, productID); found != queue.end())
        std::rotate (queue.begin(), found, found + 1);
}

void TDownloadPool::RemoveProductFromDownload (const juce::String& productID)
{
    if (const auto found = Find (queue, productID); found != queue.end())
        queue.erase (found);
}

const TDownloadFileRequestObj* TDownloadPool::FirstActiveSlot() const
{
    for (const auto& slot : slots)
        if (! slot.IsIdle())
            return &slot;

    return nullptr;
}
