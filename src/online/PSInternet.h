#pragma once

#include "online/StoreMessages.h"
#include "online/TDownloadPool.h"
#include "settings/StoreSettings.h"
#include "store/Catalog.h"

class LoginWindow;

/** The process's one client of the store. It owns the session, the catalog and the worker that does all network work.

    A request fills a slot and returns at once; results arrive as the broadcast ids of StoreMessages.h. Operations are
    for any thread unless they say otherwise. The client is its own lock: it is taken before the catalog's, and is never
    held while the network is waited for.
*/
class PSInternet final : public juce::ActionBroadcaster,
                         private juce::Thread,
                         public juce::CriticalSection,
                         private juce::AsyncUpdater
{
public:
    using Owner = juce::WeakReference<juce::Component>;
    using TWebVars = ::TWebVars;
    using TUserInfo = ::TUserInfo;
    using TNotification = ::TNotification;
    using TStoreDownload = ::TStoreDownload;
    using TCartRequestType = ::TCartRequestType;
    using TProductReviews = ::TProductReviews;

    /** The one instance, made on first use from the settings, which must outlive it. Message thread. */
    static PSInternet* get();

    /** Count the processors that use the client. The last one to go stops and deletes it. Message thread. */
    static void Retain() { ++refCount; }
    static void Release();

    static inline PSInternet* mInstance = nullptr;
    static inline int refCount = 0;

    /** A processor's start: takes the command line's account, readies the catalog and starts the session. */
    void Initialize (const Owner& owner, const juce::String& user, const juce::String& password);

    // Session

    /** Checks the stored token, logs in or asks for the login window, and then fetches what the flags ask for. */
    void Start (const Owner& owner, bool refreshLibrary, bool refreshCatalog, bool verifyToken);

    /** Start, with the owner and flags of the last one. */
    void Restart();

    /** Any thread, with any lock held, as it takes none: the worker's next pass comes now, as it has work that was
        not asked through a request slot. */
    void WakeWorker() { notify(); }

    /** Message thread, at the end of the client's last user: the worker ends the pass under way and stops for good, so
        that what is done after it in the folders that it writes into meets no write of its own. */
    void StopWorker() { stopThread (-1); }

    void LogIn (const Owner& owner, const juce::String& email, const juce::String& password);
    void OnBadAccessToken (const Owner& owner);

    /** Unless it is open already or, without forceShow, an account is logged in. Message thread. */
    void DoLoginWindow (const Owner& parent, bool forceShow);

    /** For an interface that is about to go. Message thread. */
    void CloseLoginWindowOver (const juce::Component& parent);

    TWebVars GetWebVars() const;
    void SetWebVars (const TWebVars& session);
    TUserInfo GetUserInfo() const;
    void UpdateShowNotifications (bool want);

    /** The production or the staging address. Empty when the settings have none. */
    juce::String GetBaseURL() const { return baseURLs[bUseStagingServer ? 1 : 0]; }

    static juce::String GetCleanComputerName (const juce::String& name = juce::SystemStats::getComputerName());

    // Listings

    /** With a product id, for that product only. */
    void UpdateCatalog (const Owner& owner, bool unused, const juce::String& productID);
    void GetUserProducts (const Owner& owner, bool unused, const juce::StringArray& types,
                          const juce::String& ecosystem);
    void UpdateUserStoreView (const Owner& owner);

    /** Empties a queue of reply pages, oldest first. */
    std::vector<TListingBatch> TakeBatches (Catalog::TCatalogUpdateMode listing);

    // Downloads

    /** Asks the store to make these modules ready. No build is fetched until it has answered. */
    void PrepareModules (const juce::Array<TCatItem>& modules);

    void DownloadProducts (const juce::Array<TCatItem>& items);

    /** Unlike DownloadProducts, this works in the machine-wide area too. */
    void DownloadProduct (const TCatItem& item);

    void DownloadImage (const juce::String& imageID);

    /** Stops every product and image download. */
    void CancelDownloads();

    /** True while a product is queued, on its way or being installed. */
    bool HasActiveDownloads() const;
    bool IsCurrentlyDownloading (const juce::String& productID) const;

    /** 0 while it waits, and 100 when it is not being downloaded. */
    int PercentDownloaded (const juce::String& productID) const;

    /** The name and the id of the product in the first active slot, or an empty text. */
    juce::String CurrentDownloadingProduct() const;
    juce::String CurrentProductDownloading() const;

    // Orders, cart and reviews

    void AddFreeItemToLibrary (const juce::String& productID);

    /** For the ids that followed MSG_BOUGHT_PRODUCT or MSG_PURCHASE_PRODUCT_FAILED. */
    juce::String GetOrderResult (const juce::String& orderedIDs) const;

    void RequestCart (TCartRequestType type, const juce::StringArray& productIDs);
    TCart GetCart() const;

    void RequestLatestReviews();
    void AddReview (const juce::String& productID, const TSingleProdReview& review);
    std::vector<TProductReviews> GetProductReviews() const;

    // Publishing

    /** False when nobody is logged in or another publication is under way. */
    bool Publish (const Owner& owner, const TPublication& publication);
    void CancelPublishing() { publishRequest.cancel = true; }
    TPublishStatus GetPublishStatus() const;

    // Notifications

    void RequestNotifications();
    std::vector<TNotification> GetNotifications() const;

    /** Takes it off the list and tells the store, unless it is not on the list. */
    void MarkNotificationRead (const juce::String& id);

    std::atomic<bool> bLoggedIn { false };
    std::atomic<bool> bLoginVerified { false }; ///< The server has confirmed the session in this run.
    std::atomic<bool> bUseStagingServer { false };

    /** Builds queued and finished since the pool was last idle. */
    std::atomic<int> queuedDownloadCount { 0 };
    std::atomic<int> finishedDownloadCount { 0 };

    Catalog catalog { *this };

private:
    struct TReply
    {
        bool IsSuccess() const { return statusCode == HttpStatus::ok || statusCode == HttpStatus::created; }
        juce::String ErrorText() const;

        int statusCode = 0;
        bool isComplete = false; ///< The text is empty otherwise.
        juce::String text;       ///< For the log, so without the store's addresses.
        juce::var json;
    };

    /** How the worker serves one slot. Everything in it is optional, and is called with the lock held. */
    struct TSection
    {
        const char* startLine = nullptr;   ///< Logged with the address.
        const char* requestName = nullptr; ///< Logged when no stream opens.
        const char* statusLine = nullptr;  ///< Logged with the status code.
        std::function<void()> onAsked = {};
        std::function<void()> onOpened = {};
        std::function<void()> onNoStream = {};
        std::function<void (const TReply&)> onReply = {}; ///< The slot is idle by then, and may be asked again.
        HttpStream::Progress onProgress = {};
    };

    struct TListing;

    /** The most that one download moves in a pass, so that all requests share the worker. */
    static constexpr size_t bytesPerPass = 32768;

    /** How long a build may take to come or to go up, and an image to come. Every other request has a minute. Each
        fails sooner when no byte moves for half a minute. */
    static constexpr int buildDeadlineMs = 60 * 60 * 1000;
    static constexpr int imageDeadlineMs = 5 * 60 * 1000;

    PSInternet();
    ~PSInternet() override;

    // The worker and its slots
    void run() override;
    void RunPass();
    void PauseBetweenPasses();
    /** True while no slot is asked or running and nothing waits in a queue. */
    bool IsResting();
    void Serve (TURLRequest& slot, const TSection& section);
    void Open (TURLRequest& slot, const TSection& section);
    void HandleReply (TURLRequest& slot, const TSection& section);
    bool GenericInternetCallback (const TURLRequest& slot) const { return slot.IsRunning() && ! threadShouldExit(); }

    /** Whatever may hold the addresses of the store or the web site goes through this on its way to the log. */
    juce::String WithoutAddresses (const juce::String& text) const;

    // The caller of these holds the lock.
    void Ask (TURLRequest& slot, const juce::String& path, bool usePost, const juce::String& postData = {});
    juce::String ApiHeaders() const;
    bool HasToken() const { return webVars.accessToken.isNotEmpty(); }
    bool WantsVerboseLog() const;
    Owner ResolveOwner (const Owner& owner);
    void CheckForBadToken (const TURLRequest& slot, const TReply& reply);
    void AddMessageOnce (const char* id) { broadcastMessages.addIfNotAlreadyThere (id); }

    /** True when products are installed for all users by another run, and this one only plays them. */
    static bool UsesSharedInstallation();
    static juce::String EscapeForPath (const juce::String& id) { return juce::URL::addEscapeChars (id, true); }

    // Session
    static juce::String AccessTokenOf (const juce::var& value);
    void ApplyCommandLineCredentials (const juce::String& user, const juce::String& password);
    void PlanActions();
    void HandleNextAction();
    void VerifyAccessToken();
    juce::String MakeLoginBody (const juce::String& email, const juce::String& password) const;
    void Thread_Handle_Login();
    void OnLoginReply (const TReply& reply);
    void Thread_Handle_TokenCheck();
    void OnTokenCheckReply (const TReply& reply);
    void OnTokenUnchecked();
    void AskForLoginWindow (const Owner& owner);
    void handleAsyncUpdate() override;

    void WriteSharedLoginInfo() const;
    void ReadSharedLoginInfo();
    static void ClearSharedLoginInfo();

    void RequestUserInfo();
    void Thread_Handle_UserInfo();
    void OnUserRecord (const juce::var& data);

    // Listings
    void AskListing (TListingRequest& slot, const Owner& owner, const juce::String& firstPath,
                     std::function<juce::String (int)> pathOfPage);
    void Thread_Handle_GetCatalog();
    void Thread_Handle_GetUserProducts();
    void Thread_Handle_GetUserStoreView();
    void ServeListing (const TListing& listing);
    void OnListingPage (const TListing& listing, const TReply& reply);

    // Downloads
    bool QueueDownload (const TCatItem& item);
    void FillDownloadSlot (TDownloadFileRequestObj& slot, TCatItem item, const juce::String& build);
    void DiscardUnfinishedDownload (const TCatItem& item);
    void Thread_Handle_PrepareModules();
    void Thread_Handle_File_Downloads();
    void StartDownload (TDownloadFileRequestObj& slot);
    void ContinueDownload (TDownloadFileRequestObj& slot);
    bool AcceptBuildReply (TDownloadFileRequestObj& slot);
    void TransferChunk (TDownloadFileRequestObj& slot);
    void FinishDownload (TDownloadFileRequestObj& slot);
    void FailDownload (TDownloadFileRequestObj& slot, const juce::String& reason);
    void EndDownloadSlot (TDownloadFileRequestObj& slot);

    void AskNextImage();
    void Thread_Handle_Images();
    void ContinueImage();
    void EndImage();

    void HandOffFinishedDownloads();

    // The other requests
    void Thread_Handle_Order();
    void OnOrderReply (const TReply& reply);
    void Thread_Handle_CartRequest();
    void OnCartReply (const TReply& reply);
    void Thread_Handle_Review_Request();
    void Thread_Handle_AddReview();
    void Thread_Handle_GetLatestReviews();
    void Thread_Handle_Publishing();
    bool MyPublishProgressCallback (juce::int64 bytesSent, juce::int64 totalBytes);
    void OnPublishReply (const TReply& reply);
    void UploadNextFile();
    void FailPublishing (const juce::String& errorText);
    void Thread_Handle_Notifications();
    void OnNotifications (const juce::var& data);

    const std::array<juce::String, 2> baseURLs;
    const juce::String websiteURL, clientSecret, clientID, basicAuthCode;

    std::atomic<bool> bLoginWindowPending { false };
    std::unique_ptr<LoginWindow> loginWindow; ///< The message thread's alone.

    // The worker's alone
    juce::StringArray broadcastMessages; ///< Sent at the end of the pass.
    bool bPassMovedData = false;
    bool bPassAwaitsReply = false;
    double lastProgressMessageMs = 0.0;

    // Everything below is guarded by the lock.
    TWebVars webVars;
    TUserInfo userInfo;
    bool bLoggingIn = false;
    bool bCredentialsFromCommandLine = false;
    bool startRefreshLibrary = true, startRefreshCatalog = true, startVerifyToken = true;
    Owner lastOwner;
    juce::StringArray actionList;

    TLoginRequest loginRequest;
    TUserInfoRequest userInfoRequest;
    TListingRequest catalogRequest, userProductsRequest, userStoreViewRequest;
    TURLRequest tokenCheckRequest, latestReviewsRequest, prepareModulesRequest;
    TURLRequest seenNotificationRequest, getNotificationsRequest;
    TReviewRequest productReviewRequest, addReviewRequest;
    TCartRequestObj cartRequest;
    TBuyProductRequestObj buyProductRequest;
    TPublishRequest publishRequest;
    TDownloadImageRequestObj imageRequest;
    TDownloadPool downloadPool;

    std::vector<TListingBatch> catalogBatches, userProductsBatches, userStoreViewBatches;
    std::vector<TStoreDownload> finishedDownloads; ///< Each stays until it is installed, so is not queued again.
    std::vector<TProductReviews> productReviews;
    std::vector<TNotification> notifications;
};
