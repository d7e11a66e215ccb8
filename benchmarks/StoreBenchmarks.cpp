#include "StoreClient.h"
#include "Target.h"

#include <fstream>

namespace
{
double NowSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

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
    std::vector<juce::var> pages;

    for (int id = numProducts; id > 0;)
    {
        juce::Array<juce::var> products;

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
        StoreClient::catalog().ClearProductsOfType ("presets");

        for (const auto mode :
             { Catalog::TCatalogUpdateMode::catalogListing, Catalog::TCatalogUpdateMode::userLibrary })
            for (const auto& page : pages)
                StoreClient::catalog().UpdateCatalog (page, mode, &page == &pages.back());
    };

    return FastestOf (5, merge);
}
}

MEASUREMENT (CatalogMerge)
{
    const StoreClient session;
    ReportAtMost ("Merging 10,000 products, against 1,000", SecondsToMerge (10000) / SecondsToMerge (1000), 15.0, "x");
}

MEASUREMENT (BigDownload)
{
    constexpr size_t megabytes = 500;
    StoreClient session;
    session.prefs().LoadPluginLocally = true;
    session.Offer (
        session.moduleID, "plugins",
        WriteFile (session.folders / "big", session.ModuleBytes (juce::MemoryBlock (megabytes << 20, true))));

    if (! session.LogIn())
        std::abort();

    std::ofstream ("/proc/self/clear_refs") << "5"; // Resets the peak.
    const auto memoryBefore = PeakMemoryMegabytes();
    const auto start = NowSeconds();
    auto lastTurn = start, longestTurn = 0.0;

    // Each turn takes both locks, as the interface does.
    const auto isInstalled = [&]
    {
        longestTurn = std::max (longestTurn, NowSeconds() - std::exchange (lastTurn, NowSeconds()));
        return ! session.client().HasActiveDownloads() && session.Item (session.moduleID).revisionNumber == 1;
    };

    session.catalog().DownloadProduct (juce::String (session.moduleID), true);

    if (! WaitUntil (isInstalled, 120000))
        std::abort();

    ReportAtLeast ("A 500 MB module, downloaded and installed", megabytes / (NowSeconds() - start), 100.0, "MB/s");
    ReportAtMost ("Extra memory meanwhile", PeakMemoryMegabytes() - memoryBefore, 50.0, "MB");
    ReportAtMost ("Longest turn of the message loop meanwhile", longestTurn * 1000.0, 100.0, "ms");
}

MEASUREMENT (WaitingDownload)
{
    StoreClient session;
    session.Offer (1, "software", WriteFile (session.folders / "setup", NoiseBytes (100000)));
    session.store.Script ("/download", { .delivery = StandInStore::Delivery::stalled });

    if (! session.LogIn())
        std::abort();

    session.catalog().DownloadProduct ("1", true);
    const auto start = std::clock();
    juce::Thread::sleep (2000);
    ReportAtMost ("Processor load while a download is stalled", 50.0 * (double) (std::clock() - start) / CLOCKS_PER_SEC,
                  5.0, "%");
}
