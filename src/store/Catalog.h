#pragma once

#include "store/TCatItemFilter.h"

#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <set>

class PSInternet;
struct TListingBatch;

/** The local copy of the store's products, the places of their files, and their installation.

    Operations are for any thread unless they say otherwise, and hand out copies. The catalog is its own lock; whoever
    holds it must not call the client.
*/
class Catalog final : public juce::ActionListener, public juce::ActionBroadcaster, public juce::CriticalSection
{
public:
    enum class TCatalogUpdateMode
    {
        catalogListing,
        userLibrary,
        userPriceView
    };

    using ProductIDs = std::set<juce::String>;

    /** The most products the catalog holds, from the store or from its file. */
    static constexpr int mostProducts = 200000;

    explicit Catalog (PSInternet& owner);
    ~Catalog() override;

    /** A processor's start, on the message thread: creates the folders, swaps a waiting module update in and asks for
        the cache file to be read. The client's worker reads it before its next pass, so that a big file never holds
        up the window; until then queries see the catalog as it was, and then all of it at once. */
    void Initialize (bool saveOnDestroy);

    // The cache file

    /** Reads the cache file here and now, in place of what the catalog holds. */
    void ReadCatalog();
    void WriteCatalog();

    /** Any thread: when a start has asked for the cache file and it is not in yet, reads it on this thread, or waits
        while another thread reads it, and puts it in. Every change and every download decision comes after it, so
        that nothing the store or the user does in the first moments is lost to the older file. */
    void AwaitCache();

    /** The store worker, after AwaitCache: does what was asked of it, in order, and writes the cache file when a
        change has asked for that. */
    void RunWorkerJobs();

    /** Message thread: runs the action once the cache file asked for at start is in, after whatever was asked before
        it: at once when nothing is pending, or else on a later turn of the message loop, so that the window never
        waits for the file. What has not run when the catalog goes is dropped. */
    void OnceCacheIsIn (std::function<void()> action, bool download = false);

    /** Whether a download decision asked through OnceCacheIsIn has still to be made. */
    bool HasDownloadsWaiting();

    /** Message thread: answers whether products are downloading once every download decision asked before has been
        made, at once when none waits, so that a quit asks only about a download that is under way: a decision that
        waits for the cache file may well download nothing. */
    void WhenDownloadsAreDecided (std::function<void (bool downloading)> answer);

    /** Message thread, at a quit: when a job waits for the worker and no other instance uses the client, the worker
        stops first, after the pass under way; then this does here, in order, what was asked of the worker, and drops
        what waits for the message thread. A cache clear asked before the quit has then emptied the folder before the
        last session is written into it, and cuts nothing that the worker was writing there. */
    void FinishJobs();

    /** Empties the cache folder, and writes the items back as due for a refresh, all on the store worker behind the
        cache file; then, on the message thread, onDeleted. */
    void DeleteCache (std::function<void()> onDeleted = {});

    // Queries

    /** The item's index, or -1 with only the id set in the result. Ids are compared as numbers. */
    int GetItemByID (const juce::String& productID, TCatItem& result) const;

    /** Replaces the array's content, in order of id, and answers its size. A null filter passes everything. */
    int GetItems (juce::Array<TCatItem>& result, const TCatItemFilter* filter) const;

    /** These are default records with the right id while the catalog lacks them. */
    TCatItem GetPluginModuleInfo() const;
    TCatItem GetInstallerItem() const;
    TCatItem GetBundleInfo() const;

    bool IsEmpty() const;
    juce::StringArray GetManufacturers() const;
    juce::StringArray GetCategories() const;
    juce::String GetCatalogUpdateDate() const;

    /** The account whose library the catalog reflects. */
    juce::String GetCatalogEmail() const;
    void SetCatalogEmail (const juce::String& email);

    /** False when it is not cached; it is then asked for, and MSG_IMAGE_DOWNLOADED follows. Message thread. */
    bool GetImage (const juce::String& imageID, juce::Image& image, bool onlyCheckExists, bool unused = false);

    /** Caches a PNG or JPEG image. Anything else, or a damaged one, is refused and changes nothing. */
    bool StoreImage (const juce::String& imageID, std::string_view data);

    // Places. Folder paths end in a separator, and none of these creates anything.

    juce::File GetModuleDataFile() const;
    juce::String GetProductCatalogCacheFile (bool common) const;
    juce::String GetProductCacheFolder (const juce::String& subfolder) const;
    juce::String GetLocalProductFolder (const juce::String& subfolder, bool common) const;
    juce::String GetSettingsFolder() const;

    /** Empty for an id that is not a number. */
    juce::String GetProductDownloadFolder (const juce::String& productID) const;

    // Merging

    /** Stores one product object over what is known of it. Answers its id, or an empty text when it has no valid one.
     */
    juce::String UpdateOneItemCatalog (const juce::var& product, bool fromLibrary, ProductIDs* ownedIDs);

    /** Merges one reply page. The last one of a catalog listing also removes what the store no longer has. */
    void UpdateCatalog (const juce::var& batch, TCatalogUpdateMode mode, bool lastBatch);

    void UpdateCatalogReviews (const juce::var& reply);
    void ClearProductsOfType (const juce::String& productType);

    /** Replaces the record of that id, or inserts it. */
    void UpdateItem (const TCatItem& item, bool unused = false);

    /** Changes the current record in place, under the lock. False when there is none. */
    bool ChangeItem (const juce::String& productID, const std::function<void (TCatItem&)>& change);

    // Download planning

    bool NeedsToDownload (const TCatItem& item, bool onlyMissing, bool logReasons) const;

    /** Owned products with a newer build; with countAll, also those that were never installed. */
    int NumUpdatesToDownload (bool countAll) const;

    /** Message thread. Both decide once the cache file is in (see OnceCacheIsIn). */
    void DownloadAllPurchasedProducts (bool onlyMissing);
    void DownloadProduct (const juce::String& productID, bool force);

    // Installation

    /** No file for an id that is not a number. */
    juce::File GetProductUnfinishedDownloadFile (const TCatItem& item, bool createFolder) const;

    /** False only when the file stays. */
    bool DeleteProductUnfinishedDownloadFile (const TCatItem& item) const;

    /** Installs the item's complete download. On failure whatever was installed before is as it was. */
    bool SaveProductFromDownloadFile (const TCatItem& item, bool zipped, const juce::String& fileName);

    /** Moves a pending update onto the module data file, and keeps the build that it replaces until the update has
        loaded. */
    void ReadyUpdatedPluginForLoadingIfAvailable();
    void DeleteAnyUpdateFiles();

    /** Message thread, after the module data file loaded: the build that it replaced goes. */
    void KeepLoadedModule();

    /** Message thread, after the module data file failed to load: puts back the build that it replaced, when there is
        one, and answers whether it did. The refused build counts as not installed. */
    bool RestorePreviousModule();

    /** Which listings have been merged to their end in this run. */
    std::atomic<bool> bLibraryReceived { false }, bCatalogReceived { false }, bUserViewReceived { false };
    std::atomic<bool> bAllReceived { false };

    /** Updates were found that the user wants to be asked about. Whoever asks clears it. */
    std::atomic<bool> bUpdatesToOffer { false };

private:
    static constexpr auto bundlesCategory = "Bundles";

    /** The cache file's content, read without the lock, in catalog order. */
    struct CacheContent
    {
        bool isValid = false, hasData = false;
        juce::String updateDate, email;
        juce::OwnedArray<TCatItem> items;
        juce::StringArray manufacturers, categories;
        std::set<juce::String> manufacturersSeen, categoriesSeen;
    };

    static std::unique_ptr<CacheContent> ReadCacheContent (const juce::File& file);
    void PutCacheIn (CacheContent& content); // The caller holds the lock.

    void actionListenerCallback (const juce::String& message) override;

    enum class JobThread
    {
        message,
        worker
    };

    /** Runs the action on that thread after the cache file and after every action asked before it. */
    void Queue (JobThread thread, std::function<void()> action, bool download = false);
    void EndJob();
    void RunJobs (JobThread here);
    void RunLeftWorkerJobs(); ///< Here, after the job under way, in order; the message thread's are dropped.
    void WakeJobs();
    bool IsCachePending(); // The caller holds the catalog's lock.
    bool HasWorkerJobsWaiting();

    /** The worker writes the cache file soon, outside the lock: the window must never wait for a big catalog's file. */
    void AskToWrite();

    /** Runs the message thread's jobs, and is cancelled with the catalog. */
    struct MessageThreadJobs final : juce::AsyncUpdater
    {
        explicit MessageThreadJobs (Catalog& catalog) : owner (catalog) {}
        ~MessageThreadJobs() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { owner.RunJobs (JobThread::message); }
        Catalog& owner;
    };

    // The caller of these holds the lock.
    void ChooseFolders();
    int IndexOf (const juce::String& productID) const;
    void Insert (TCatItem item);
    void NoteManufacturerAndCategory (const TCatItem& item);
    static void NoteManufacturerAndCategory (const TCatItem& item, juce::StringArray& makers,
                                             std::set<juce::String>& makersSeen, juce::StringArray& kinds,
                                             std::set<juce::String>& kindsSeen);
    void EndListing (TCatalogUpdateMode mode, const juce::String& timestamp);
    void RemoveStaleProducts();
    juce::File GetUpdateFile() const { return moduleDataFile.getSiblingFile ("plugindatafile_update"); }
    juce::File GetPreviousFile() const { return moduleDataFile.getSiblingFile ("plugindatafile_previous"); }
    bool PutPreviousBack();
    void RevertModuleRevision();

    TCatItem GetItemOrDefault (const juce::String& productID) const;
    juce::Array<TCatItem> GetOwnedItems() const;
    juce::File GetImageFile (const juce::String& imageID) const;

    void MergeBatches (TCatalogUpdateMode mode, const char* messageName);
    void AnnounceBatch (TCatalogUpdateMode mode, bool listingHasEnded);
    void DownloadAfterLibrary();
    void DownloadOwnedProducts (bool onlyMissing);

    bool InstallDownload (const TCatItem& item, bool zipped, const juce::String& fileName);
    bool InstallPresets (const TCatItem& item, const juce::File& source);
    bool InstallModule (const TCatItem& item, const juce::File& source, bool zipped);
    juce::File UnzipModule (const TCatItem& item, const juce::File& source) const;
    bool CommitModule (const TCatItem& item, const juce::File& checkedFile);
    bool InstallFiles (const TCatItem& item, const juce::File& source, bool zipped, const juce::String& fileName);
    void RecordInstallation (const TCatItem& item, const juce::File& installed);

    PSInternet& client;
    const juce::String productFolderName;

    // Guarded by the lock
    juce::File pluginFolder, moduleDataFile, imagesFolder, soundsFolder;
    juce::OwnedArray<TCatItem> items; ///< In order of id. Pointers, because a listing inserts anywhere.
    ProductIDs ownedProductIDs, catalogProductIDs;
    bool bListingIsPartial = false; ///< A product's absence from the current catalog listing then says nothing.
    juce::StringArray manufacturers, categories;
    std::set<juce::String> manufacturersSeen, categoriesSeen; ///< What the two lists hold.
    juce::String catalogEmail, catalogUpdateDate, ratingsUpdateDate;
    bool bSaveOnDestroy = false;
    bool bPreparingStart = false; ///< While a start swaps a waiting update in, before it asks for the file.

    juce::uint64 writesAsked = 0; ///< Copies of the items made for the file.
    juce::uint64 itemChanges = 0; ///< Counts every change of the items, so that a copy made in parts can tell.

    std::mutex fileLock; ///< Taken by the writer of the file only, after it has let go of the catalog.
    juce::uint64 generationOnDisk = 0;

    // The cache file asked for at start. Whoever holds the catalog's lock may take this one, never the other way.
    enum class CacheRead
    {
        none,
        asked,
        reading,
        read
    };

    std::mutex cacheLock;
    std::condition_variable cacheReadEnded;
    CacheRead cacheRead = CacheRead::none;
    juce::File cacheFileToRead;
    std::unique_ptr<CacheContent> cacheContent; ///< Read, and not yet put in.

    struct Job
    {
        JobThread thread;
        std::function<void()> action;
        bool download = false; ///< A download decision.
    };

    std::deque<Job> jobs; ///< Guarded by cacheLock, in the order asked.
    bool AnyJobWaiting (const std::function<bool (const Job&)>& which);
    bool jobRunning = false;
    std::condition_variable jobEnded;
    std::atomic<bool> writeAsked { false };
    MessageThreadJobs messageThreadJobs { *this };

    std::optional<int> revisionBeforeUpdate; ///< While a module update of this run is pending.
    std::optional<int> revisionAfterCache;   ///< For the module's record, which the cache file has yet to bring.
};
