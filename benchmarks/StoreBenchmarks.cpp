#include "StoreClient.h"
#include "Target.h"

#include <fstream>
#include <malloc.h>

namespace
{
double NowSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

// The high-water mark of resident memory, which does not fall when memory is freed. A figure for
// one step therefore needs the mark to be reset first, as BigDownload does. A missing field gives
// 0.
double PeakMemoryMegabytes()
{
    std::ifstream status ("/proc/self/status");
    double kilobytes = 0.0;

    for (std::string word; status >> word;)
        if (word == "VmHWM:")
            status >> kilobytes;

    return kilobytes / 1024.0;
}

/** Pages of a hundred, with the highest id first, so that every product is inserted at the front. */
double SecondsToMerge (int numProducts)
{
    // Built outside the timed work, so that making the JSON does not count.
    std::vector<juce::var> pages;

    for (int id = numProducts; id > 0;)
    {
        juce::Array<juce::var> products;

        // Fills each page to a hundred without looking at zero, so numProducts has to be a
        // multiple of 100: 250 would give three full pages, with ids down to -49.
        for (; products.size() < 100; --id)
            products.add (JsonObject ({ { "id", id },
                                        { "name", "Product " + juce::String (id) },
                                        { "type", "presets" },
                                        { "category", "Category " + juce::String (id % 20) },
                                        { "manufacturer_name", "Maker " + juce::String (id % 50) },
                                        { "current_price", "19.99" } }));

        pages.push_back (JsonObject ({ { "data", products } }));
    }

    const auto merge = [&]
    {
        // Part of the timed work, because each of the five runs has to insert the products anew.
        StoreClient::catalog().ClearProductsOfType ("presets");

        // The second mode brings the same ids again, so the figure covers products already met as
        // well as new ones. The last argument is true for the final page of each mode; comparing
        // addresses works because the loop takes the pages by reference.
        for (const auto mode :
             { Catalog::TCatalogUpdateMode::catalogListing, Catalog::TCatalogUpdateMode::userLibrary })
            for (const auto& page : pages)
                StoreClient::catalog().UpdateCatalog (page, mode, &page == &pages.back());
    };

    return FastestOf (5, merge);
}
}

namespace
{
/** Pages of a hundred products with every field that the cache file keeps. */
std::vector<juce::var> CatalogPages (int numProducts)
{
    std::vector<juce::var> pages;

    for (int id = 1; id <= numProducts;)
    {
        juce::Array<juce::var> products;

        // Unlike in SecondsToMerge, the ids rise and the last page may be short: 250 products make
        // pages of 100, 100 and 50.
        for (; products.size() < 100 && id <= numProducts; ++id)
            products.add (JsonObject ({ { "id", id },
                                        { "name", "Product " + juce::String (id) },
                                        { "type", "presets" },
                                        { "tag_line", "A sound of its own" },
                                        { "description", "Sounds for every kind of music, made with care." },
                                        { "category", "Category " + juce::String (id % 20) },
                                        { "manufacturer_name", "Maker " + juce::String (id) },
                                        { "current_price", "19.99" },
                                        { "sounds", juce::Array<juce::var> ("1", "2") },
                                        { "products", juce::Array<juce::var> (id + 1) } }));

        pages.push_back (JsonObject ({ { "data", products } }));
    }

    return pages;
}

void FillCatalog (int numProducts)
{
    auto& catalog = StoreClient::catalog();
    // Clears presets only; products of other types are not asked to go.
    catalog.ClearProductsOfType ("presets");

    for (const auto& page : CatalogPages (numProducts))
        catalog.UpdateCatalog (page, Catalog::TCatalogUpdateMode::catalogListing, false);
}

/** The seconds to write and to read the cache file of a catalog of that many products. */
std::pair<double, double> SecondsToWriteAndRead (int numProducts)
{
    FillCatalog (numProducts);
    auto& catalog = StoreClient::catalog();
    const auto write = FastestOf (3, [&] { catalog.WriteCatalog(); });
    const auto read = FastestOf (3, [&] { catalog.ReadCatalog(); });

    // A negative index means that the item was not found. The product with the highest id was
    // filled in last, so a catalog that was cut short fails here.
    if (TCatItem last; catalog.GetItemByID (juce::String (numProducts), last) < 0)
        std::abort();

    return { write, read };
}
}

MEASUREMENT (CatalogFile)
{
    const StoreClient session;
    const auto [write10k, read10k] = SecondsToWriteAndRead (10000);
    const auto [write100k, read100k] = SecondsToWriteAndRead (100000);

    // Ten times the products should take about ten times as long. The limit of 15 leaves room for
    // noise, while quadratic growth would give about 100.
    ReportAtMost ("Writing the catalog of 100,000 products, against 10,000", write100k / write10k, 15.0, "x");
    ReportAtMost ("Reading the catalog of 100,000 products, against 10,000", read100k / read10k, 15.0, "x");
}

MEASUREMENT (CatalogReadAtStart)
{
    StoreClient session;
    FillCatalog (100000);
    // The file has to be on disk before the session quits, because the launch below is timed while
    // it reads this catalog.
    session.catalog().WriteCatalog();
    session.Quit();

    // A real start is a new process: what the session before freed is handed back first, or the start's first
    // allocation would pay for sorting it.
    malloc_trim (0);

    // The start itself is one turn of the message loop.
    auto lastTurn = NowSeconds();
    // The clock was read just before this call, so the launch counts towards the first turn.
    session.LaunchWithoutWaiting();
    double longestTurn = 0.0;

    const auto isRead = [&]
    {
        // The exchange returns the time of the previous call and stores the present one. Calls at
        // 10.00, 10.02 and 10.09 s give gaps of 0.02 and 0.07 s, and the longest is kept. Whatever
        // the message loop did between two calls lies within the gap.
        longestTurn = std::max (longestTurn, NowSeconds() - std::exchange (lastTurn, NowSeconds()));
        return session.heard.contains (CATALOG_READ_FROM_DISK);
    };

    // The look-up runs only if the wait succeeded, and confirms that the last product came back
    // from the file.
    if (TCatItem last; ! WaitUntil (isRead, 60000) || session.catalog().GetItemByID ("100000", last) < 0)
        std::abort();

    ReportAtMost ("Longest turn of the message loop while a start reads the catalog of 100,000 products",
                  longestTurn * 1000.0, 100.0, "ms");
}

MEASUREMENT (StartPathsWithABigCatalog)
{
    StoreClient session;
    FillCatalog (100000);
    StoreClient::catalog().WriteCatalog();

    // Each start makes a new client.
    const auto catalog = []() -> Catalog& { return StoreClient::catalog(); };
    const auto previousBuild = session.moduleFile.getSiblingFile ("plugindatafile_previous");
    const auto cacheFolder = session.productFolder.getChildFile ("Cache");
    const auto moduleID = juce::String (StoreClient::moduleID);

    // One way that a start can go. The first function runs while no session is up and prepares
    // files; the second runs right after the launch. Either may be empty, which the loop below
    // checks before calling.
    struct Path
    {
        const char* name;
        std::function<void()> beforeStart, atStart;
        bool writesTheCatalog = false; ///< Beside the window, which takes the catalog's lock meanwhile.
    };

    // Each as the window calls it at the start, right after the processor has asked for the file.
    const std::vector<Path> paths {
        { "a module that fails to load",
          {},
          [&]
          {
              catalog().RestorePreviousModule();
              catalog().DownloadProduct (moduleID, false);
          } },
        { "putting the build before back",
          [&]
          {
              // Both files are put in place between Quit and the launch, so that the new session
              // finds them at its start.
              WriteFile (session.moduleFile, "damaged");
              WriteFile (previousBuild, "build");
          },
          [&] { catalog().RestorePreviousModule(); }, true },
        { "a run that only finishes an installation",
          {},
          [&] { catalog().OnceCacheIsIn ([&] { catalog().NumUpdatesToDownload (true); }); } },
        { "clearing the cache", {}, [&] { catalog().DeleteCache(); } },
        { "downloading all", {}, [&] { catalog().DownloadAllPurchasedProducts (false); } },
        { "a waiting update that was deleted", [&] { WriteFile (session.updateFile, ""); }, {}, true },
    };

    for (const auto& path : paths)
    {
        // Ends the session of the round before, or at first the one that wrote the catalog, so
        // that each path has a start of its own.
        session.Quit();

        if (path.beforeStart)
            path.beforeStart();

        // The turn that starts goes on with the path. The launch itself, which reads the settings first, is the
        // start's own measurement.
        session.LaunchWithoutWaiting();
        auto lastTurn = NowSeconds();

        if (path.atStart)
            path.atStart();

        bool done = false, sawWrite = false;
        // The flag is captured by reference. It outlives the callback because the wait below
        // cannot succeed until the callback has run, and a wait that fails ends the process.
        catalog().OnceCacheIsIn ([&] { done = true; });
        double longestTurn = 0.0;

        const auto hasEnded = [&]
        {
            longestTurn = std::max (longestTurn, NowSeconds() - std::exchange (lastTurn, NowSeconds()));
            // A temporary file in the cache folder shows that a write is under way.
            const bool writing = ! cacheFolder.findChildFiles (juce::File::findFiles, false, ".*.tmp").isEmpty();
            // Remembers a write once it has been seen. Without this, the time before the write
            // begins would look the same as the time after it has ended.
            sawWrite |= writing;
            // IsEmpty stands first so that it is called at every turn, whatever the other
            // conditions say. A path that writes the catalog ends only after its write was seen
            // and is over; the others need no write, but wait for one that is running.
            return ! catalog().IsEmpty() && done && ! writing && (sawWrite || ! path.writesTheCatalog);
        };

        if (! WaitUntil (hasEnded, 60000))
            std::abort();

        ReportAtMost (std::string ("Longest turn of the message loop at a start with a catalog of 100,000 products: ")
                          + path.name,
                      longestTurn * 1000.0, 100.0, "ms");
    }
}

MEASUREMENT (CatalogWrittenMeanwhile)
{
    StoreClient session;
    constexpr int installerID = 200000; // Beyond the products of the catalog.
    session.Offer (installerID, "software", WriteFile (session.folders / "setup", NoiseBytes (1000)));

    if (! session.LogIn())
        std::abort();

    // The installer was offered as "software", so it is not among the presets that FillCatalog
    // clears.
    FillCatalog (100000);
    double longestTurn = 0.0;

    // An installation writes the cache file on the worker; each turn takes the catalog's lock, as the interface does.
    for (int installation = 0; installation < 3; ++installation)
    {
        const auto installed = "downloaded_file_" + juce::String (installerID);
        // The same message comes in all three rounds, so a round has to wait for the count to
        // rise; merely having heard it would be true at once from the second round on.
        const auto before = session.TimesHeard (installed);
        auto lastTurn = NowSeconds();
        session.catalog().DownloadProduct (juce::String (installerID), true);

        const auto isInstalled = [&]
        {
            longestTurn = std::max (longestTurn, NowSeconds() - std::exchange (lastTurn, NowSeconds()));
            // Waiting for the downloads to end as well lets the next round start from an idle
            // client.
            return ! session.catalog().IsEmpty() && session.TimesHeard (installed) > before
                   && ! session.client().HasActiveDownloads();
        };

        if (! WaitUntil (isInstalled, 120000))
            std::abort();
    }

    ReportAtMost ("Longest turn of the message loop while a catalog of 100,000 products is written",
                  longestTurn * 1000.0, 100.0, "ms");
}

MEASUREMENT (CatalogMerge)
{
    const StoreClient session;
    // Each call clears the presets before it merges, so neither depends on what the other left
    // behind.
    ReportAtMost ("Merging 10,000 products, against 1,000", SecondsToMerge (10000) / SecondsToMerge (1000), 15.0, "x");
}

MEASUREMENT (BigDownload)
{
    constexpr size_t megabytes = 500;
    StoreClient session;
    session.prefs().LoadPluginLocally = true;
    // The shift makes 500 x 1,048,576 = 524,288,000 zero bytes. The block is a temporary that is
    // freed at the end of this statement, before the memory baseline is taken.
    session.Offer (
        session.moduleID, "plugins",
        WriteFile (session.folders / "big", session.ModuleBytes (juce::MemoryBlock (megabytes << 20, true))));

    if (! session.LogIn())
        std::abort();

    // Memory that earlier measurements freed but the allocator kept would be used again unseen.
    malloc_trim (0);
    std::ofstream ("/proc/self/clear_refs") << "5"; // Resets the peak.
    // Just after the reset the peak equals what is resident now, so it serves as the baseline.
    const auto memoryBefore = PeakMemoryMegabytes();
    const auto start = NowSeconds();
    auto lastTurn = start, longestTurn = 0.0;

    // Each turn takes both locks, as the interface does.
    const auto isInstalled = [&]
    {
        longestTurn = std::max (longestTurn, NowSeconds() - std::exchange (lastTurn, NowSeconds()));
        // The revision number shows that the module was really installed. Having no active
        // download would also be true before one had begun.
        return ! session.client().HasActiveDownloads() && session.Item (session.moduleID).revisionNumber == 1;
    };

    session.catalog().DownloadProduct (juce::String (session.moduleID), true);

    if (! WaitUntil (isInstalled, 120000))
        std::abort();

    // The time runs from before the request to the end of the installation: 4 s would give 125
    // MB/s, and the limit is reached at 5 s.
    ReportAtLeast ("A 500 MB module, downloaded and installed", megabytes / (NowSeconds() - start), 100.0, "MB/s");
    ReportAtMost ("Extra memory meanwhile", PeakMemoryMegabytes() - memoryBefore, 50.0, "MB");
    ReportAtMost ("Longest turn of the message loop meanwhile", longestTurn * 1000.0, 100.0, "ms");
}

MEASUREMENT (WaitingDownload)
{
    StoreClient session;
    session.Offer (1, "software", WriteFile (session.folders / "setup", NoiseBytes (100000)));
    // Set before the download is requested, so that the request meets the stalled delivery.
    session.store.Script ("/download", { .delivery = StandInStore::Delivery::stalled });

    if (! session.LogIn())
        std::abort();

    session.catalog().DownloadProduct ("1", true);
    // Counts the processor time of the whole process, not the time that passes, so the sleep below
    // adds nothing itself and the other threads' work shows.
    const auto start = std::clock();
    juce::Thread::sleep (2000);
    // Over 2 s, each second of processor time is 50 % of one core: 0.1 s gives 5 %, which is the
    // limit.
    ReportAtMost ("Processor load while a download is stalled", 50.0 * (double) (std::clock() - start) / CLOCKS_PER_SEC,
                  5.0, "%");
}
