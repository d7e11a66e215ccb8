#include "online/PSInternet.h"

#include "support/Log.h"

namespace
{
constexpr double retryAfterMs = 1000.0;

/** A fast line makes thousands of passes a second, and the interface needs no message for each. */
constexpr double progressMessageIntervalMs = 50.0;

constexpr auto zipType = "application/zip";

double NowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

bool IsBuildType (const juce::String& type)
{
    return type == "application/octet-stream" || type == zipType || type == "application/x-dosexec"
           || type == "application/x-xar";
}

juce::String FailureLine (const TDownloadFileRequestObj& slot, const juce::String& reason)
{
    return "Download product failed. ID " + slot.currentDownloadData.productID + " . " + reason;
}

/** False when the bytes, or after the last of them the whole file, did not reach the disk. */
bool Append (juce::FileOutputStream& file, std::string_view bytes, juce::int64 totalBytes)
{
    if (file.failedToOpen() || ! file.write (bytes.data(), bytes.size()))
        return false;

    if (file.getPosition() < totalBytes)
        return true;

    file.flush();
    return file.getStatus().wasOk() && file.getFile().getSize() == totalBytes;
}
}

void PSInternet::PrepareModules (const juce::Array<TCatItem>& modules)
{
    juce::StringArray ids;

    for (const auto& module : modules)
        ids.add (EscapeForPath (module.productID));

    const juce::ScopedLock lock (*this);

    if (HasToken() && ! ids.isEmpty())
        Ask (prepareModulesRequest,
             "/api/products/" + ids.joinIntoString (",") + "/prepare?api_version=" + juce::String (storeApiVersion),
             false);
}

void PSInternet::Thread_Handle_PrepareModules()
{
    const auto onReply = [this] (const TReply& reply)
    {
        if (reply.statusCode == HttpStatus::ok)
        {
            Log (reply.text);
        }
        else
        {
            Log ("Bad result for prepare.  We are cancelling all pending downloads.");
            CancelDownloads();
        }

        broadcastMessages.add (MSG_DONE_DOING_SOMETHING);
        CheckForBadToken (prepareModulesRequest, reply);
    };

    Serve (prepareModulesRequest, { .startLine = "Prepare Modules For Download => ",
                                    .requestName = "Thread_Handle_PrepareModules()",
                                    .statusLine = "Prepare Modules Status Code = ",
                                    .onOpened = [this] { broadcastMessages.add (MSG_PREPARING_MODULES); },
                                    .onReply = onReply });
}

void PSInternet::Thread_Handle_File_Downloads()
{
    for (auto& slot : downloadPool.slots)
    {
        if (slot.IsRunning() && prepareModulesRequest.IsIdle() && ! threadShouldExit())
            ContinueDownload (slot);

        if (! slot.IsRunning())
            StartDownload (slot);
    }
}

void PSInternet::StartDownload (TDownloadFileRequestObj& slot)
{
    slot.stream.reset();
    slot.unfinishedFile.reset();

    const auto& download = slot.currentDownloadData;

    {
        const juce::ScopedLock lock (*this);

        if (! slot.IsAsked() || NowMs() <= slot.notBeforeMs || ! prepareModulesRequest.IsIdle())
            return;
    }

    const auto onAsked = [&]
    {
        slot.extraHeaders = ApiHeaders();
        Log ("Started Download for file " + download.productID + " (" + download.item.name + ")");
    };

    const auto onNoStream = [&]
    {
        Log (FailureLine (slot, "Webstream == nullptr - timeout"));
        broadcastMessages.add (MSG_PRODUCT_DOWNLOAD_FAILED + download.productID);
        CancelDownloads();
    };

    Open (slot, { .onAsked = onAsked,
                  .onOpened = [&] { broadcastMessages.add (MSG_PRODUCT_DOWNLOAD_STARTING + download.productID); },
                  .onNoStream = onNoStream });
}

void PSInternet::ContinueDownload (TDownloadFileRequestObj& slot)
{
    if (slot.unfinishedFile != nullptr || AcceptBuildReply (slot))
        TransferChunk (slot);
}

bool PSInternet::AcceptBuildReply (TDownloadFileRequestObj& slot)
{
    const juce::ScopedLock lock (*this);

    if (! slot.IsRunning())
        return false;

    const auto& item = slot.currentDownloadData.item;
    const auto status = juce::String (slot.statusCode);
    const auto type = slot.responseHeaders["Content-Type"];

    if (slot.statusCode == HttpStatus::accepted)
    {
        Log ("Product " + item.name + " still preparing - delaying download for a bit.");
        slot.notBeforeMs = NowMs() + retryAfterMs;
        slot.AskAgain();
    }
    else if (slot.statusCode != HttpStatus::ok && slot.statusCode != HttpStatus::partialContent)
    {
        FailDownload (slot, FailureLine (slot, "Error code: " + status + ". "));
    }
    else if (! IsBuildType (type))
    {
        Log ("Download product ID Status Code = " + status);
        FailDownload (slot, FailureLine (slot, "Type wrong. Type = " + type));
    }
    else if (const auto total = slot.stream->GetTotalLength(); total <= 0)
    {
        FailDownload (slot, "Download had size of " + juce::String (total) + " Failing this download for " + item.name
                                + ".Deleteing unfinished download file");
    }
    else
    {
        // Created under the lock, so that it cannot appear just after a cancel has looked for it.
        const auto file = catalog.GetProductUnfinishedDownloadFile (item, true);
        file.deleteFile();
        slot.unfinishedFile = std::make_unique<juce::FileOutputStream> (file);
        lastProgressMessageMs = 0.0;
        return true;
    }

    return false;
}

void PSInternet::TransferChunk (TDownloadFileRequestObj& slot)
{
    const auto total = slot.stream->GetTotalLength();
    const auto chunk = slot.stream->Read (bytesPerPass);
    const bool succeeded = chunk.empty() ? ! slot.stream->IsExhausted() : Append (*slot.unfinishedFile, chunk, total);
    bPassMovedData |= ! chunk.empty();

    const juce::ScopedLock lock (*this);

    if (! slot.IsRunning())
        return;

    if (NowMs() - lastProgressMessageMs >= progressMessageIntervalMs)
    {
        lastProgressMessageMs = NowMs();
        broadcastMessages.add (MSG_DOWNLOADING_PRODUCT);
    }

    auto& download = slot.currentDownloadData;

    if (! succeeded)
    {
        Log ("Failed to writeInputstream to download file for " + download.item.name + " with "
             + juce::String (std::min (total - download.bytesDone, (juce::int64) bytesPerPass))
             + " bytes. Will attempt to delete unfinished download file");
        Log ("Download file = " + slot.unfinishedFile->getFile().getFullPathName());

        return FailDownload (slot, "Total bytes of unfinished download file = " + juce::String (total)
                                       + " bytes read so far = " + juce::String (download.bytesDone));
    }

    download.bytesDone += (juce::int64) chunk.size();

    if (download.bytesDone < total)
        download.percent = (int) (download.bytesDone * 100 / total);
    else
        FinishDownload (slot);
}

void PSInternet::FinishDownload (TDownloadFileRequestObj& slot)
{
    auto& finished = finishedDownloads.emplace_back (slot.currentDownloadData);
    Log ("Finished Download for => " + finished.item.name + " product id = " + finished.productID);

    if (slot.responseHeaders["Content-Type"] == zipType)
        finished.kind = TStoreDownload::Kind::zippedFile;

    finished.fileName = slot.responseHeaders["Content-Disposition"]
                            .fromFirstOccurrenceOf ("filename=\"", false, false)
                            .upToFirstOccurrenceOf ("\"", false, false);
    ++finishedDownloadCount;
    EndDownloadSlot (slot);
}

void PSInternet::FailDownload (TDownloadFileRequestObj& slot, const juce::String& reason)
{
    slot.errorText = reason;
    Log (reason);
    DiscardUnfinishedDownload (slot.currentDownloadData.item);
    broadcastMessages.add (MSG_PRODUCT_DOWNLOAD_FAILED + slot.currentDownloadData.productID);

    if (slot.statusCode == HttpStatus::unauthorised)
    {
        OnBadAccessToken (slot.owner);
        CancelDownloads();
    }

    EndDownloadSlot (slot);
}

void PSInternet::EndDownloadSlot (TDownloadFileRequestObj& slot)
{
    slot.End();
    slot.currentDownloadData = {};

    if (downloadPool.queue.empty())
        return AddMessageOnce (MSG_DONE_DOING_SOMETHING);

    const auto& next = downloadPool.queue.front();
    FillDownloadSlot (slot, next, next.compatibleBuild > 0 ? juce::String (next.compatibleBuild) : "latest");
}
