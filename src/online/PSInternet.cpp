#include "online/PSInternet.h"

#include "online/StoreJson.h"
#include "settings/PSPrefs.h"
#include "store/LoginWindow.h"
#include "support/Log.h"
#include "support/Text.h"
#include "support/Threads.h"

namespace
{
constexpr int idlePauseMs = 50;
// With every slot idle and nothing queued, only asking a slot brings work, and asking wakes the worker: the pause is
// then bounded only for what a section might start of itself.
constexpr int restingPauseMs = 1000;
constexpr int transferPauseMs = 5;
constexpr size_t longestReplyBytes = 64 << 20;

const StoreSettings& Settings()
{
    return PSPrefs::get()->store;
}

std::unique_ptr<HttpStream> MyCreateInputStream (const HttpRequest& request, const HttpStream::Progress& keepGoing,
                                                 juce::StringPairArray& responseHeaders, int& statusCode)
{
    auto stream = std::make_unique<HttpStream>();
    const bool connected = stream->Connect (request, keepGoing);

    responseHeaders = stream->GetResponseHeaders();
    statusCode = stream->GetStatusCode();
    return connected ? std::move (stream) : nullptr;
}

/** String::replace would copy a long reply once for every match. */
std::string Without (std::string_view text, std::string_view part)
{
    std::string kept;

    for (size_t at = 0; ! part.empty() && (at = text.find (part)) != text.npos; text.remove_prefix (at + part.size()))
        kept += text.substr (0, at);

    return kept.append (text);
}

void CallIfSet (const std::function<void()>& callback)
{
    if (callback)
        callback();
}
}

PSInternet::PSInternet()
    : Thread ("Internet Monitor"), baseURLs { Settings().productionURL, Settings().stagingURL },
      websiteURL (Settings().websiteURL), clientSecret (Settings().clientSecret), clientID (Settings().clientID),
      basicAuthCode (Settings().basicAuthCode), webVars (Settings().session)
{
    webVars.accessToken = AccessTokenOf (webVars.accessToken);
    addActionListener (&catalog);
    startThread();
}

PSInternet::~PSInternet()
{
    // Every wait for the network watches for the exit. After a time limit the framework would kill an installation.
    stopThread (-1);

    cancelPendingUpdate();
    CancelDownloads();
    removeActionListener (&catalog);
}

PSInternet* PSInternet::get()
{
    if (mInstance == nullptr)
        mInstance = new PSInternet();

    return mInstance;
}

void PSInternet::Release()
{
    if (--refCount > 0)
        return;

    delete mInstance;
    mInstance = nullptr;
}

void PSInternet::Initialize (const Owner& owner, const juce::String& user, const juce::String& password)
{
    ApplyCommandLineCredentials (user, password);
    catalog.Initialize (refCount == 1);
    notify(); // The worker reads the cache file before its next pass.
    bUseStagingServer = PSPrefs::get()->UseTestServer;
    Start (owner, true, true, true);
}

void PSInternet::run()
{
    while (! threadShouldExit())
    {
        // First, so that no reply of the store is merged into the catalog before the file that it is newer than.
        catalog.AwaitCache();
        catalog.RunWorkerJobs();
        RunPass();

        for (const auto& message : std::exchange (broadcastMessages, {}))
            sendActionMessage (message);

        // After the messages, or the window would take the failure that it is opened for as its own.
        if (bLoginWindowPending)
            triggerAsyncUpdate();

        PauseBetweenPasses();
    }
}

void PSInternet::RunPass()
{
    Thread_Handle_Login();
    Thread_Handle_TokenCheck();
    Thread_Handle_PrepareModules();
    Thread_Handle_GetCatalog();
    Thread_Handle_GetUserProducts();
    Thread_Handle_Images();
    Thread_Handle_File_Downloads();
    Thread_Handle_UserInfo();
    Thread_Handle_Order();
    Thread_Handle_Publishing();
    Thread_Handle_Review_Request();
    Thread_Handle_AddReview();
    Thread_Handle_GetLatestReviews();
    Thread_Handle_CartRequest();
    Thread_Handle_Notifications();
    Thread_Handle_GetUserStoreView();
    HandOffFinishedDownloads();
}

void PSInternet::PauseBetweenPasses()
{
    if (std::exchange (bPassMovedData, false))
        return;

    const auto& slots = downloadPool.slots;
    const bool awaitsData = std::exchange (bPassAwaitsReply, false) || imageRequest.IsRunning()
                            || std::any_of (slots.begin(), slots.end(), [] (auto& slot) { return slot.IsRunning(); });

    wait (awaitsData ? transferPauseMs : IsResting() ? restingPauseMs : idlePauseMs);
}

bool PSInternet::IsResting()
{
    const juce::ScopedLock lock (*this);
    const auto& slots = downloadPool.slots;

    for (const TURLRequest* slot : std::initializer_list<const TURLRequest*> {
             &loginRequest, &userInfoRequest, &catalogRequest, &userProductsRequest, &userStoreViewRequest,
             &tokenCheckRequest, &latestReviewsRequest, &prepareModulesRequest, &seenNotificationRequest,
             &getNotificationsRequest, &productReviewRequest, &addReviewRequest, &cartRequest, &buyProductRequest,
             &publishRequest, &imageRequest })
        if (! slot->IsIdle())
            return false;

    return std::all_of (slots.begin(), slots.end(), [] (auto& slot) { return slot.IsIdle(); })
           && imageRequest.idQueue.isEmpty() && downloadPool.queue.empty() && finishedDownloads.empty()
           && actionList.isEmpty();
}

void PSInternet::Serve (TURLRequest& slot, const TSection& section)
{
    // A reply is read as it comes, so that one that trickles in holds up no other request.
    if (slot.IsRunning() && slot.stream != nullptr && ! slot.stream->Poll (longestReplyBytes))
        bPassAwaitsReply = true;
    else if (slot.IsRunning())
        HandleReply (slot, section);

    Open (slot, section);

    // The next pass comes soon then, as a reply that is on its way, such as a listing's next page, is due soon.
    bPassAwaitsReply |= slot.IsRunning();
}

void PSInternet::Open (TURLRequest& slot, const TSection& section)
{
    const juce::ScopedLock lock (*this);

    if (! slot.IsRunning())
        slot.stream.reset();

    if (! slot.IsAsked() || threadShouldExit())
        return;

    slot.state = TURLRequest::State::running;
    CallIfSet (section.onAsked);

    if (section.startLine != nullptr)
        Log (section.startLine + WithoutAddresses (slot.url));

    const auto keepGoing = [&] (juce::int64 sent, juce::int64 total)
    { return GenericInternetCallback (slot) && (! section.onProgress || section.onProgress (sent, total)); };

    const HttpRequest request = slot;
    juce::StringPairArray responseHeaders;
    int statusCode = 0;

    {
        const juce::ScopedUnlock unlock (*this);
        slot.stream = MyCreateInputStream (request, keepGoing, responseHeaders, statusCode);
    }

    if (! GenericInternetCallback (slot))
        return;

    slot.statusCode = statusCode;
    slot.responseHeaders = responseHeaders;

    if (slot.stream != nullptr)
        return CallIfSet (section.onOpened);

    slot.End();

    if (section.requestName != nullptr)
        Log ("Bad request for " + juce::String (section.requestName) + " -> Possibly bad access token or no internet");

    CallIfSet (section.onNoStream);
}

void PSInternet::HandleReply (TURLRequest& slot, const TSection& section)
{
    const auto stream = std::move (slot.stream);
    const auto body = stream->ReadAll (longestReplyBytes, [&] (auto, auto) { return GenericInternetCallback (slot); });

    const auto text = body ? FromUtf8 (body->c_str(), body->size()) : juce::String();

    TReply reply;
    reply.statusCode = stream->GetStatusCode();
    reply.isComplete = body.has_value();
    reply.text = WithoutAddresses (text);
    reply.json = ParseStoreJson (text);

    const juce::ScopedLock lock (*this);

    if (! GenericInternetCallback (slot))
        return;

    if (section.statusLine != nullptr)
        Log (section.statusLine + juce::String (reply.statusCode));

    slot.End();
    section.onReply (reply);
}

juce::String PSInternet::WithoutAddresses (const juce::String& text) const
{
    auto kept = text.toStdString();

    // JSON may escape its slashes.
    for (const auto& address : { baseURLs[0], baseURLs[1], websiteURL })
        for (const auto& spelling : { address, address.replace ("/", "\\/") })
            kept = Without (kept, spelling.toRawUTF8());

    return kept;
}

void PSInternet::Ask (TURLRequest& slot, const juce::String& path, bool usePost, const juce::String& postData)
{
    static_cast<HttpRequest&> (slot) = { GetBaseURL() + path, usePost, ApiHeaders(), postData, {} };
    slot.owner = lastOwner;
    slot.statusCode = 0;
    slot.responseHeaders.clear();
    slot.errorText.clear();
    slot.AskAgain();
    notify();
}

juce::String PSInternet::ApiHeaders() const
{
    return "Authorization: Bearer " + webVars.accessToken
           + "\r\n"
             "Content-Type: application/json\r\n"
             "Accept: application/json\r\n";
}

bool PSInternet::WantsVerboseLog() const
{
    return bUseStagingServer || userInfo.roles.contains ("admin") || userInfo.roles.contains ("logs");
}

PSInternet::Owner PSInternet::ResolveOwner (const Owner& owner)
{
    // Other threads cannot tell whether it lives. They pass it on, and it is resolved before a window opens over it.
    if (! IsMessageThread())
        return owner;

    if (owner != nullptr)
        lastOwner = owner;

    return lastOwner;
}

void PSInternet::CheckForBadToken (const TURLRequest& slot, const TReply& reply)
{
    if (reply.statusCode == HttpStatus::unauthorised)
        OnBadAccessToken (slot.owner);
}

bool PSInternet::UsesSharedInstallation()
{
    return PSPrefs::get()->ShouldUseCommonMachineLevelArea() && ! PSPrefs::get()->bWriteSharedLogin;
}

juce::String PSInternet::TReply::ErrorText() const
{
    return "Error code: " + juce::String (statusCode) + ". " + JsonText (json["message"]).value_or ("");
}
