#include "store/Catalog.h"

#include "online/PSInternet.h"
#include "settings/PSPrefs.h"
#include "settings/UtilityFunctions.h"

namespace
{
using Order = CatItemSortByIDNumericallyLowToHigh;
}

Catalog::Catalog (PSInternet& owner) : client (owner), productFolderName (PSPrefs::get()->identity.folderName)
{
    ChooseFolders();
}

Catalog::~Catalog()
{
    // The worker has stopped: what was asked of it is done here, in order. What waits for the message thread goes.
    RunLeftWorkerJobs();

    if (bSaveOnDestroy || writeAsked)
        WriteCatalog();
}

void Catalog::FinishJobs()
{
    // Stopping waits for the worker's pass under way, an installation too, so it is done only for a job that would
    // meet it. Other instances' windows still need the worker, and it goes on for them: their queued jobs then run
    // here beside it, which only tests meet, as the standalone application has a single processor.
    if (PSInternet::refCount <= 1 && HasWorkerJobsWaiting())
        client.StopWorker();

    RunLeftWorkerJobs();
}

void Catalog::RunLeftWorkerJobs()
{
    for (;;)
    {
        std::function<void()> action;

        {
            std::unique_lock guard (cacheLock);
            jobEnded.wait (guard, [this] { return ! jobRunning; });

            if (jobs.empty())
                break;

            if (jobs.front().thread == JobThread::worker)
                action = std::move (jobs.front().action);

            jobs.pop_front();
            jobRunning = action != nullptr;
        }

        if (action)
        {
            AwaitCache();
            action();
            EndJob();
        }
    }
}

bool Catalog::AnyJobWaiting (const std::function<bool (const Job&)>& which)
{
    const std::scoped_lock guard (cacheLock);
    return std::any_of (jobs.begin(), jobs.end(), which);
}

bool Catalog::HasDownloadsWaiting()
{
    return AnyJobWaiting ([] (const Job& job) { return job.download; });
}

bool Catalog::HasWorkerJobsWaiting()
{
    return AnyJobWaiting ([] (const Job& job) { return job.thread == JobThread::worker; });
}

void Catalog::WhenDownloadsAreDecided (std::function<void (bool downloading)> answer)
{
    if (const bool downloading = client.HasActiveDownloads(); downloading || ! HasDownloadsWaiting())
        return answer (downloading);

    // Behind the decisions waiting now, and behind any that they or the store ask for meanwhile.
    OnceCacheIsIn ([this, answer = std::move (answer)]() mutable { WhenDownloadsAreDecided (std::move (answer)); });
}

void Catalog::EndJob()
{
    {
        const std::scoped_lock guard (cacheLock);
        jobRunning = false;
    }

    jobEnded.notify_all();
}

void Catalog::Queue (JobThread thread, std::function<void()> action, bool download)
{
    std::unique_lock guard (cacheLock);
    const bool runsNow = thread == JobThread::message && juce::MessageManager::existsAndIsCurrentThread()
                         && cacheRead == CacheRead::none && jobs.empty() && ! jobRunning;

    if (! runsNow)
    {
        jobs.push_back ({ thread, std::move (action), download });
        guard.unlock();
        return WakeJobs();
    }

    // As one of the queue, so that what is asked meanwhile comes after it.
    jobRunning = true;
    guard.unlock();
    action();

    EndJob();
    WakeJobs();
}

void Catalog::WakeJobs()
{
    const std::scoped_lock guard (cacheLock);

    if (jobs.empty() || jobRunning || cacheRead != CacheRead::none)
        return;

    if (jobs.front().thread == JobThread::message)
        messageThreadJobs.triggerAsyncUpdate();
    else
        client.WakeWorker();
}

void Catalog::RunJobs (JobThread here)
{
    for (;;)
    {
        std::unique_lock guard (cacheLock);

        if (jobs.empty() || jobRunning || cacheRead != CacheRead::none)
            return;

        // A job that asked to quit ends the window's turn: what is left is dropped with the catalog.
        if (here == JobThread::message && juce::MessageManager::getInstance()->hasStopMessageBeenSent())
            return;

        // The other thread's turn: it goes on from there.
        if (jobs.front().thread != here)
        {
            guard.unlock();
            return WakeJobs();
        }

        const auto action = std::move (jobs.front().action);
        jobs.pop_front();
        jobRunning = true;
        guard.unlock();

        action();
        EndJob();
    }
}

void Catalog::RunWorkerJobs()
{
    RunJobs (JobThread::worker);

    if (writeAsked.exchange (false))
        WriteCatalog();
}

void Catalog::OnceCacheIsIn (std::function<void()> action, bool download)
{
    Queue (JobThread::message, std::move (action), download);
}

void Catalog::AskToWrite()
{
    writeAsked = true;
    client.WakeWorker();
}

bool Catalog::IsCachePending()
{
    const std::scoped_lock guard (cacheLock);
    return bPreparingStart || cacheRead != CacheRead::none;
}

void Catalog::ChooseFolders()
{
    imagesFolder = GetProductCacheFolder ("Images");
    soundsFolder = GetProductCacheFolder ("Sounds");
    pluginFolder = GetLocalProductFolder ("Plugin", PSPrefs::get()->ShouldUseCommonMachineLevelArea());
    moduleDataFile = pluginFolder.getChildFile ("plugindatafile");
}

juce::File Catalog::GetModuleDataFile() const
{
    const juce::ScopedLock lock (*this);
    return moduleDataFile;
}

juce::String Catalog::GetLocalProductFolder (const juce::String& subfolder, bool common) const
{
    return GetUserFolder (common, true) + "/" + productFolderName + "/" + subfolder + "/";
}

juce::String Catalog::GetProductCatalogCacheFile (bool common) const
{
    return GetLocalProductFolder ("Cache", common) + "Catalog.db";
}

juce::String Catalog::GetProductCacheFolder (const juce::String& subfolder) const
{
    const auto cache = GetLocalProductFolder ("Cache", PSPrefs::get()->ShouldUseCommonMachineLevelArea());
    return subfolder.isEmpty() ? cache : cache + subfolder + "/";
}

juce::String Catalog::GetProductDownloadFolder (const juce::String& productID) const
{
    return IsValidProductID (productID) ? GetProductCacheFolder ("Downloads") + productID + "/" : juce::String();
}

juce::String Catalog::GetSettingsFolder() const
{
    return GetLocalProductFolder ("Settings", false);
}

int Catalog::IndexOf (const juce::String& productID) const
{
    const auto wanted = Order::ValueOf (productID);
    const auto found =
        std::partition_point (items.begin(), items.end(),
                              [wanted] (const TCatItem* item) { return Order::ValueOf (item->productID) < wanted; });

    return found != items.end() && Order::ValueOf ((*found)->productID) == wanted ? (int) (found - items.begin()) : -1;
}

void Catalog::Insert (TCatItem item)
{
    const auto isNotAfter = [&] (const TCatItem* other) { return Order::compareElements (other, &item) <= 0; };
    const auto index = std::partition_point (items.begin(), items.end(), isNotAfter) - items.begin();
    items.insert ((int) index, std::make_unique<TCatItem> (std::move (item)));
    ++itemChanges;
}

void Catalog::NoteManufacturerAndCategory (const TCatItem& item)
{
    NoteManufacturerAndCategory (item, manufacturers, manufacturersSeen, categories, categoriesSeen);
}

void Catalog::NoteManufacturerAndCategory (const TCatItem& item, juce::StringArray& makers,
                                           std::set<juce::String>& makersSeen, juce::StringArray& kinds,
                                           std::set<juce::String>& kindsSeen)
{
    // Looked up in sets, as a store may have as many makers and categories as products.
    if (item.manufacturer.isNotEmpty() && makersSeen.insert (item.manufacturer).second)
        makers.add (item.manufacturer);

    if (! item.localProduct && item.category.isNotEmpty() && item.category != bundlesCategory
        && kindsSeen.insert (item.category).second)
        kinds.add (item.category);
}

void Catalog::UpdateItem (const TCatItem& item, bool)
{
    AwaitCache();
    const juce::ScopedLock lock (*this);

    if (! ChangeItem (item.productID, [&] (TCatItem& record) { record = item; }))
        Insert (item);
}

bool Catalog::ChangeItem (const juce::String& productID, const std::function<void (TCatItem&)>& change)
{
    AwaitCache();
    const juce::ScopedLock lock (*this);
    auto* record = items[IndexOf (productID)];

    if (record != nullptr)
    {
        change (*record);
        ++itemChanges;
    }

    return record != nullptr;
}

int Catalog::GetItemByID (const juce::String& productID, TCatItem& result) const
{
    const juce::ScopedLock lock (*this);
    const int index = IndexOf (productID);

    if (index >= 0)
        result = *items[index];
    else
        result.productID = productID;

    return index;
}

int Catalog::GetItems (juce::Array<TCatItem>& result, const TCatItemFilter* filter) const
{
    const juce::ScopedLock lock (*this);
    result.clear();

    for (const auto* item : items)
        if (filter == nullptr || filter->Passes (*item))
            result.add (*item);

    return result.size();
}

TCatItem Catalog::GetItemOrDefault (const juce::String& productID) const
{
    TCatItem item;
    GetItemByID (productID, item);
    return item;
}

TCatItem Catalog::GetPluginModuleInfo() const
{
    return GetItemOrDefault (PSPrefs::get()->identity.moduleProductID);
}

TCatItem Catalog::GetInstallerItem() const
{
    return GetItemOrDefault (PSPrefs::get()->identity.macInstallerProductID);
}

TCatItem Catalog::GetBundleInfo() const
{
    return GetItemOrDefault (PSPrefs::get()->identity.bundleProductID);
}

bool Catalog::IsEmpty() const
{
    const juce::ScopedLock lock (*this);
    return items.isEmpty();
}

juce::StringArray Catalog::GetManufacturers() const
{
    const juce::ScopedLock lock (*this);
    return manufacturers;
}

juce::StringArray Catalog::GetCategories() const
{
    const juce::ScopedLock lock (*this);
    return categories;
}

juce::String Catalog::GetCatalogUpdateDate() const
{
    const juce::ScopedLock lock (*this);
    return catalogUpdateDate;
}

juce::String Catalog::GetCatalogEmail() const
{
    const juce::ScopedLock lock (*this);
    return catalogEmail;
}

void Catalog::SetCatalogEmail (const juce::String& email)
{
    AwaitCache();
    const juce::ScopedLock lock (*this);
    catalogEmail = email;
}
