// The store's catalogue as the client keeps it between runs.
#include "FuzzSupport.h"

#include "online/PSInternet.h"
#include "online/StoreJson.h"

#include <Instance.h>

namespace
{
Catalog& TheCatalog()
{
    FuzzInstance();
    return PSInternet::get()->catalog;
}

juce::File CatalogFile()
{
    return juce::File (TheCatalog().GetProductCatalogCacheFile (PSPrefs::get()->ShouldUseCommonMachineLevelArea()));
}
}

/** Two products as the store lists them. */
juce::var StoreListing();

void WriteSeeds (const juce::File& folder)
{
    auto& catalog = TheCatalog();
    catalog.UpdateCatalog (StoreListing(), Catalog::TCatalogUpdateMode::catalogListing, true);
    catalog.WriteCatalog();
    WriteSeed (folder, "two products", BytesOf (CatalogFile()));
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& catalog = TheCatalog();
    WriteFuzzFile (CatalogFile(), data, size);
    catalog.ReadCatalog();

    // What was read is written back as the client does after a change.
    catalog.WriteCatalog();
    DeliverMessages();
    return 0;
}
