#include "online/PSInternet.h"

#include "support/Log.h"
#include "support/SafeNames.h"

namespace
{
constexpr juce::int64 largestImageBytes = 64 << 20;

bool IsImageType (const juce::String& type)
{
    return type == "image/png" || type == "image/jpg" || type == "image/jpeg" || type == "image/gif";
}
}

void PSInternet::DownloadImage (const juce::String& imageID)
{
    const juce::ScopedLock lock (*this);
    const bool isOnItsWay = ! imageRequest.IsIdle() && imageRequest.currentDownloadData.productID == imageID;

    if (! HasToken() || ! IsPlainFileName (imageID) || isOnItsWay)
        return;

    auto& queue = imageRequest.idQueue;

    if (const int position = queue.indexOf (imageID); position < 0)
        queue.add (imageID);
    else if (position > 1)
        queue.move (position, 1);

    if (imageRequest.IsIdle())
        AskNextImage();
}

void PSInternet::AskNextImage()
{
    auto& download = imageRequest.currentDownloadData = {};
    download.kind = TStoreDownload::Kind::image;
    download.productID = imageRequest.idQueue.strings.removeAndReturn (0);
    Ask (imageRequest, "/api/images/" + EscapeForPath (download.productID), false);
    imageRequest.deadlineMs = imageDeadlineMs;
}

void PSInternet::Thread_Handle_Images()
{
    if (imageRequest.IsRunning())
        ContinueImage();

    const auto onAsked = [this]
    {
        if (! HasActiveDownloads())
            broadcastMessages.add (MSG_DOWNLOADING_IMAGE);

        Log ("Start Download for image " + imageRequest.currentDownloadData.productID);
    };

    Open (imageRequest, { .onAsked = onAsked, .onNoStream = [this] { imageRequest.idQueue.clear(); } });
}

void PSInternet::ContinueImage()
{
    auto& slot = imageRequest;
    const auto total = slot.stream->GetTotalLength();
    const auto chunk = slot.stream->Read (bytesPerPass);
    bPassMovedData |= ! chunk.empty();

    const juce::ScopedLock lock (*this);

    if (! slot.IsRunning())
        return;

    auto& download = slot.currentDownloadData;
    download.data += chunk;
    download.bytesDone = (juce::int64) download.data.size();

    const auto fail = [&] (const juce::String& reason)
    {
        slot.errorText = "Download image failed. ID " + download.productID + " . " + reason;
        Log (slot.errorText);
        EndImage();
    };

    if (slot.statusCode != HttpStatus::ok)
        return fail ("Error code: " + juce::String (slot.statusCode) + ". ");

    if (const auto type = slot.responseHeaders["Content-Type"]; ! IsImageType (type))
    {
        Log ("Get Image Status Code = " + juce::String (slot.statusCode));
        return fail ("Type wrong. Type = " + type);
    }

    if (total <= 0 || total > largestImageBytes || (download.bytesDone < total && slot.stream->IsExhausted()))
        return fail ("Got " + juce::String (download.bytesDone) + " of " + juce::String (total) + " bytes.");

    if (download.bytesDone >= total)
    {
        Log ("Finished Download for image " + download.productID);
        finishedDownloads.push_back (std::move (download));
        EndImage();
    }
}

void PSInternet::EndImage()
{
    imageRequest.End();
    imageRequest.currentDownloadData = {};

    if (imageRequest.statusCode == HttpStatus::unauthorised)
        OnBadAccessToken (imageRequest.owner);

    if (imageRequest.idQueue.isEmpty())
        AddMessageOnce (MSG_DONE_DOING_SOMETHING);
    else
        AskNextImage();
}
