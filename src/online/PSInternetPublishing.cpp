#include "online/PSInternet.h"

#include "online/StoreJson.h"
#include "support/Log.h"

namespace
{
constexpr double progressPerStage = 0.16;

juce::String FieldErrors (const juce::var& errors)
{
    juce::String text;

    for (const auto* field : { "product_type", "product_type_id", "manufacturer_id", "name" })
        if (const auto messages = ElementsOf (errors[field]); ! messages.empty())
            text << JsonText (messages.front()).value_or ("");

    return text;
}

/** The file that a stage uploads, and the name that the store is to see. */
std::pair<juce::File, const char*> UploadOf (const TPublishRequest& slot)
{
    switch (slot.stage)
    {
        case TPublishRequest::resourceUpload: return { slot.publication.resourceFile, "module.resource" };
        case TPublishRequest::windowsUpload: return { slot.publication.windowsBinary, "windows.dll" };
        default: return { slot.publication.macBinary, "mac" };
    }
}
}

bool PSInternet::Publish (const Owner& owner, const TPublication& publication)
{
    const juce::ScopedLock lock (*this);
    auto& slot = publishRequest;

    if (! HasToken() || ! slot.IsIdle())
        return false;

    Ask (slot, "/api/products", true,
         ToJsonText (JsonObject ({ { "name", publication.name },
                                   { "description", publication.description },
                                   { "product_type", publication.productType },
                                   { "manufacturer_id", publication.manufacturerID } })));

    slot.owner = ResolveOwner (owner);
    slot.publication = publication;
    slot.stage = TPublishRequest::creation;
    slot.cancel = slot.finished = false;
    slot.progress = 0.0;
    slot.productID = slot.editURL = juce::String();
    return true;
}

TPublishStatus PSInternet::GetPublishStatus() const
{
    const juce::ScopedLock lock (*this);
    const auto& slot = publishRequest;
    return { slot.progress, slot.finished, slot.productID, slot.editURL, slot.errorText };
}

void PSInternet::Thread_Handle_Publishing()
{
    auto& slot = publishRequest;

    if (const juce::ScopedLock lock (*this); slot.cancel && ! slot.IsIdle())
    {
        slot.End();
        AddMessageOnce (MSG_DONE_DOING_SOMETHING);
    }

    const auto onAsked = [&]
    {
        if (slot.stage == TPublishRequest::creation)
            broadcastMessages.add (MSG_PUSLISHING_START);
        else
            Log ("Publish URL => " + WithoutAddresses (slot.url));
    };

    const auto onNoStream = [&]
    {
        if (slot.cancel)
            AddMessageOnce (MSG_DONE_DOING_SOMETHING);
        else if (slot.stage == TPublishRequest::creation)
            Log ("Bad request for publish -> Possibly bad access token or no internet");
        else
            broadcastMessages.add (MSG_RESULT_NO_INTERNET);
    };

    Serve (slot, { .onAsked = onAsked,
                   .onNoStream = onNoStream,
                   .onReply = [this] (const TReply& reply) { OnPublishReply (reply); },
                   .onProgress = [this] (auto sent, auto total) { return MyPublishProgressCallback (sent, total); } });

    if (slot.IsIdle())
        slot.stagingFolder.reset();
}

bool PSInternet::MyPublishProgressCallback (juce::int64 bytesSent, juce::int64 totalBytes)
{
    const juce::ScopedLock lock (*this);

    if (totalBytes > 0)
        publishRequest.progress =
            ((int) publishRequest.stage + (double) bytesSent / (double) totalBytes) * progressPerStage;

    return ! publishRequest.cancel;
}

void PSInternet::OnPublishReply (const TReply& reply)
{
    auto& slot = publishRequest;
    Log ("Publish Status Code = " + juce::String (reply.statusCode) + " for url => " + WithoutAddresses (slot.url));

    if (! reply.IsSuccess())
    {
        Log ("Publish error => " + reply.text);
        FailPublishing (reply.ErrorText() + FieldErrors (reply.json["errors"]));
        return CheckForBadToken (slot, reply);
    }

    if (slot.stage == TPublishRequest::macUpload)
    {
        slot.finished = true;
        broadcastMessages.add (MSG_PUBLISH_SUCCESS);
        return GetUserProducts (lastOwner, false, {}, {});
    }

    if (slot.stage == TPublishRequest::creation)
    {
        slot.productID = catalog.UpdateOneItemCatalog (reply.json["data"], true, nullptr);
        slot.editURL = JsonText (reply.json["data"]["edit_url"]).value_or ("");

        if (slot.productID.isEmpty())
            return FailPublishing ("The store gave the new product no id");
    }

    UploadNextFile();
}

void PSInternet::UploadNextFile()
{
    auto& slot = publishRequest;
    slot.stage = (TPublishRequest::Stage) (slot.stage + 1);
    slot.stagingFolder = std::make_unique<PrivateFolder> (juce::File::getSpecialLocation (juce::File::tempDirectory));

    const auto [source, name] = UploadOf (slot);
    const auto copy = *slot.stagingFolder / name;

    slot.url = GetBaseURL() + "/api/products/" + slot.productID + "/builds/"
               + juce::String (slot.publication.buildNumber) + "/files";
    slot.upload = copy;
    slot.deadlineMs = buildDeadlineMs;
    slot.AskAgain();

    // The slot is busy again, so nobody refills it while a big file is copied without the lock.
    if (const juce::ScopedUnlock unlock (*this); copy != juce::File() && source.copyFileTo (copy))
        return;

    FailPublishing ("Failed to create temp file for "
                    + (slot.stage == TPublishRequest::resourceUpload ? "resource" : source.getFileName()));
}

void PSInternet::FailPublishing (const juce::String& errorText)
{
    publishRequest.End();
    publishRequest.errorText = errorText;
    broadcastMessages.add (MSG_PUBLISH_FAILED);
}
