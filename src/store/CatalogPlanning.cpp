/*
 * Decides which owned products need a download and hands them to the client. NeedsToDownload
 * judges a single item, and both the counting and the queuing build on it. Download requests pass
 * through OnceCacheIsIn and look up the records inside the callback, so they judge them as they
 * are at that time. DownloadAfterLibrary applies the user's update mode when the library listing
 * has ended.
 */
#include "store/Catalog.h"

#include "online/PSInternet.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"

juce::Array<TCatItem> Catalog::GetOwnedItems() const
{
    const TCatItemFilter filter { .bUseOwned = true, .wantOwned = true };
    juce::Array<TCatItem> owned;
    GetItems (owned, &filter);
    return owned;
}

bool Catalog::NeedsToDownload (const TCatItem& item, bool onlyMissing, bool logReasons) const
{
    const bool isModule = item.productType == ProductTypes::plugins;

    const auto because = [&] (const juce::String& reason, bool log)
    {
        if (log)
            Log ("Catalog::NeedsToDownload() -> " + item.name + reason);

        return true;
    };

    // Other product types are never due by this test, so DownloadProduct fetches them only with
    // force.
    if ((! isModule && item.productType != ProductTypes::presets) || item.compatibleBuild <= 0)
        return false;

    // Any difference counts, not only a newer build: revision 12 with compatible build 10 is due,
    // and so is the -1 that RevertModuleRevision records for an unknown build.
    if (! onlyMissing && item.revisionNumber != item.compatibleBuild)
        return because (" needs to download for version reasons. Compat version on server = "
                            + juce::String (item.compatibleBuild)
                            + " cur revision = " + juce::String (item.revisionNumber)
                            + " latest server version = " + juce::String (item.revisionNumberOnServer),
                        logReasons);

    if (! item.GetFile().exists())
        return because (" as file does not exist!", logReasons);

    if (isModule && PSPrefs::get()->bWriteSharedLogin
        && ! GetModuleDataFile().getSiblingFile (item.GetFile().getFileName()).exists())
        return because (" as there was not a machine level version of the plugin data file!", true);

    return false;
}

int Catalog::NumUpdatesToDownload (bool countAll) const
{
    const auto owned = GetOwnedItems();

    // Without countAll, a product whose file is missing is left out, as it would be a first
    // download and not an update.
    return (int) std::count_if (owned.begin(), owned.end(),
                                [&] (const TCatItem& item) {
                                    return NeedsToDownload (item, false, false)
                                           && (countAll || item.GetFile().exists());
                                });
}

void Catalog::DownloadAllPurchasedProducts (bool onlyMissing)
{
    OnceCacheIsIn ([this, onlyMissing] { DownloadOwnedProducts (onlyMissing); }, true);
}

void Catalog::DownloadOwnedProducts (bool onlyMissing)
{
    juce::Array<TCatItem> modules, presets;

    for (const auto& item : GetOwnedItems())
    {
        if (NeedsToDownload (item, onlyMissing, true))
            (item.productType == ProductTypes::plugins ? modules : presets).add (item);

        juce::Image unused;
        // With onlyCheckExists nothing is decoded; the call serves to request the picture if its
        // file is missing.
        GetImage (item.placeholder_id, unused, true);
    }

    // In one hold of the lock, so that the worker cannot finish the presets and announce the end before the modules.
    const juce::ScopedLock lock (client);
    client.DownloadProducts (presets);

    if (! PSPrefs::get()->LoadPluginLocally)
    {
        client.PrepareModules (modules);
        client.DownloadProducts (modules);
    }
}

void Catalog::DownloadProduct (const juce::String& productID, bool force)
{
    OnceCacheIsIn (
        [this, productID, force]
        {
            // A product that is not in the catalog is skipped even with force.
            if (TCatItem item; GetItemByID (productID, item) >= 0 && (force || NeedsToDownload (item, false, false)))
                client.DownloadProduct (item);
        },
        true);
}

void Catalog::DownloadAfterLibrary()
{
    const int mode = PSPrefs::get()->UpdateMode;

    if (mode == UpdateModes::automatic || mode == UpdateModes::ask)
    {
        // If there are updates to ask about, only missing files are fetched now and the outdated
        // ones wait for the offer. Otherwise everything due is fetched at once.
        const bool mustAsk = mode == UpdateModes::ask && NumUpdatesToDownload (false) > 0;
        DownloadAllPurchasedProducts (mustAsk);

        if (mustAsk)
            bUpdatesToOffer = true;
    }
    else if (const auto module = GetPluginModuleInfo();
             module.bOwnedByUser && (module.revisionNumber == 0 || ! module.GetFile().existsAsFile()))
    {
        // An owned module that is not installed starts this in the remaining modes, and it then
        // covers all owned products that are due.
        DownloadAllPurchasedProducts (false);
    }
}
