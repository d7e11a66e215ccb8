/*
 * Checks the product catalog: how JSON from the store or the user's library is merged into
 * records, how those are filtered and removed, and how they travel through the cache file. Merge()
 * feeds in one product, UpdateCatalog() a whole listing, and Item() and IDs() show the result.
 * WriteCatalog() and ReadCatalog() move the records to and from disk, while Launch() starts the
 * client again on the same file. The last tests cover writing and reading beside other threads,
 * and files with unusual or excessive content.
 */
#include "StoreClient.h"

#include "support/BoundedValueTree.h"

#include <gmock/gmock.h>

#include <thread>

namespace
{
class StoreCatalog : public testing::Test, public StoreClient
{
protected:
    // Returns an empty string for a product that was skipped. With fromLibrary set the product
    // counts as owned, and fields such as the compatible build are taken from it.
    static juce::String Merge (const char* product, bool fromLibrary = false)
    {
        return catalog().UpdateOneItemCatalog (juce::JSON::parse (product), fromLibrary, nullptr);
    }

    const juce::File cacheFile = productFolder.getChildFile ("Cache/Catalog.db");
};
}

TEST_F (StoreCatalog, AProductObjectBecomesARecordThatTheCacheFileGivesBack)
{
    // In POSIX notation the sign is reversed, so EAST-2 lies two hours ahead of UTC. tzset() makes
    // the C library notice the change.
    setenv ("TZ", "EAST-2", 1);
    tzset();
    Merge (R"({"id": 12, "name": "Synth", "tag_line": "Short", "type": "plugins", "download_size": 5000000000,
               "categories": ["Keys", "Other"], "compatible_build": 3, "status": "in_beta", "edit_url": "edit",
               "release_build": "1.0.0", "help_url": "top", "published_at": "2020-01-01 00:00:00",
               "settings": {"release_build": "2.0.0", "help_url": "inner", "keywords": "a, b,,c",
                            "last_published_at": "2021-01-01 00:00:00Z"},
               "purchase_date": "2022-01-01T00:00:00Z", "sale_end_date": "2024-01-31T23:59:59Z", "avg_rating": 4.5,
               "sounds": [1, 2], "products": [5, "", 5, 6], "current_price_in_cents": -5, "current_price": "$9",
               "manufacturer_name": "Maker"})",
           true);
    unsetenv ("TZ");
    tzset();

    // The same product from the store: its name is replaced, fields it doesn't mention keep their
    // values, and its compatible build and purchase date are ignored.
    Merge (R"({"id": 12, "name": "Renamed", "compatible_build": 9, "purchase_date": "2023-01-01T00:00:00Z"})");
    EXPECT_EQ (Item (12).editURL, "edit");
    // Checked before the relaunch, which clears the path because no such file exists.
    EXPECT_EQ (Item (12).GetFile(), moduleFile);
    Launch();

    const auto item = Item (12);
    EXPECT_EQ (item.name, "Renamed");
    EXPECT_EQ (item.shortDescription, "Short");
    // More than 32 bits can hold, so the size has to stay a 64-bit number through JSON and cache
    // file.
    EXPECT_EQ (item.download_size, 5000000000);
    EXPECT_EQ (item.serverCategory, "Keys");
    EXPECT_EQ (item.compatibleBuild, 3) << "only the library says which build fits";
    EXPECT_TRUE (item.bOwnedByUser && item.isNewProduct && item.bIsInBeta && ! item.bNeedsApproval);
    // The nested settings win for the build, while for help_url the top level wins. Both places
    // are filled with different values to tell them apart.
    EXPECT_EQ (item.release_build, "2.0.0");
    EXPECT_EQ (item.help_url, "top");
    // Keywords are split at commas and nothing more: the space before b and the empty entry stay.
    // The related products below lose blanks and duplicates instead, so 5, "", 5, 6 becomes 5|6.
    EXPECT_EQ (item.keywords.joinIntoString ("|"), "a| b||c");
    EXPECT_EQ (item.relatedProducts.joinIntoString ("|"), "5|6");
    EXPECT_TRUE (item.sounds.isEmpty());
    EXPECT_EQ (item.publishedDate, juce::Time::fromISO8601 ("2021-01-01T00:00:00Z"));
    EXPECT_EQ (item.acquiredDate, juce::Time::fromISO8601 ("2022-01-01T00:00:00Z"));
    // The end of a sale is read as local time in spite of its Z: 23:59:59 at two hours ahead is
    // 21:59:59 UTC. The purchase date above is read as UTC.
    EXPECT_EQ (item.saleEndDate, juce::Time::fromISO8601 ("2024-01-31T21:59:59Z"));
    EXPECT_EQ (item.ratings, 4.5f);
    // A price below zero becomes 0.
    EXPECT_EQ (item.priceInUSCents, 0);
    EXPECT_EQ (item.filePath, "") << "there is no such file";
    EXPECT_EQ (catalog().GetManufacturers(), juce::StringArray ("Maker"));
    EXPECT_EQ (catalog().GetCategories(), juce::StringArray ("Keys"));

    const auto node = ReadValueTree (cacheFile).getChildWithName ("data").getChildWithName ("i0");
    // A property added to the record changes this count, so it has to be updated together with the
    // file format.
    EXPECT_EQ (node.getNumProperties(), 48);
    EXPECT_TRUE (node["ratings"].isDouble() && node["download_size"].isInt64() && node["manufacturerID"].isInt());
}

TEST_F (StoreCatalog, AProductWhoseIdIsNoNumberIsSkipped)
{
    // Missing, a path, letters, a number followed by a path, negative, too big for 64 bits, and no
    // object at all. "1/.." shows that the whole text is checked, not just its first digits.
    for (const auto* product : { R"({"name": "x"})", R"({"id": "../.."})", R"({"id": "abc"})", R"({"id": "1/.."})",
                                 R"({"id": -1})", R"({"id": "99999999999999999999"})", "[1]" })
        EXPECT_EQ (Merge (product), "") << product;

    EXPECT_EQ (IDs(), "");
}

TEST_F (StoreCatalog, AFailedWriteKeepsTheOldFileAndADamagedFileReadsAsEmpty)
{
    Merge (R"({"id": 1})");
    catalog().WriteCatalog();
    Merge (R"({"id": 2})");

    {
        // Writing fails while this object lives, so the block has to end before the files are used
        // again.
        const FullDisk full;
        catalog().WriteCatalog();
    }

    // Memory holds products 1 and 2 by now. Reading replaces them with the file's content, which
    // is still that of the first write.
    catalog().ReadCatalog();
    EXPECT_EQ (IDs(), "1");

    const auto bytes = BytesOf (cacheFile);
    // Half a file must not give half a catalog.
    WriteFile (cacheFile, { bytes.getData(), bytes.getSize() / 2 });
    catalog().ReadCatalog();
    EXPECT_EQ (IDs(), "");
}

TEST_F (StoreCatalog, RemovingStaleProductsSparesTheModuleAndFilesThatOthersName)
{
    const auto own = WriteFile (folders / "own", "x"), shared = WriteFile (folders / "shared", "x");
    WriteFile (moduleFile, "x");
    Merge (R"({"id": 1, "type": "plugins"})");
    Merge (R"({"id": 5, "status": "testing"})");

    // Product 2 has a file of its own, while 3 and 4 name the same one.
    for (const auto& [id, file] : { std::pair ("2", own), { "3", shared }, { "4", shared } })
    {
        TCatItem item;
        item.productID = id;
        item.filePath = file.getFullPathName();
        catalog().UpdateItem (item);
    }

    // The listing contains 4 alone, and the last argument asks for the removal of what it lacks.
    // Products 1, 2 and 3 go, while 5 stays with its testing status. File "own" goes with 2, but
    // "shared" stays because 4 still names it, and the module's file stays although 1 is gone.
    catalog().UpdateCatalog (juce::JSON::parse (R"({"data": [{"id": 4}]})"),
                             Catalog::TCatalogUpdateMode::catalogListing, true);

    EXPECT_EQ (IDs(), "4 5");
    EXPECT_TRUE (moduleFile.exists() && shared.exists());
    EXPECT_FALSE (own.exists());
}

TEST_F (StoreCatalog, FiltersCombineTheirCriteria)
{
    Merge (R"({"id": 1, "name": "apple", "avg_rating": 3, "current_price_in_cents": 99, "category": "Keys"})", true);
    Merge (R"({"id": 2, "name": "Night", "avg_rating": 4, "current_price_in_cents": 100, "type": "presets"})");
    Merge (R"({"id": 3, "is_on_sale": true})");

    // Without criteria everything matches, but with matchAny nothing does. Upper limits are
    // exclusive: rating 4, price 100 and the letter N each leave product 2 out. Product 3 has no
    // price and counts as 0, so it joins product 1 in the price range. Names and categories are
    // compared without regard to case. In the last case product 1 matches as owned and 3 as on
    // sale.
    const std::pair<TCatItemFilter, int> cases[] = {
        { {}, 3 },
        { { .matchAny = true }, 0 },
        { { .bUseRating = true, .ratingMin = 3, .ratingMax = 4 }, 1 },
        { { .bUsePrice = true, .priceMin = 0, .priceMax = 100 }, 2 },
        { { .bUseNameRange = true, .nameFrom = 'A', .nameTo = 'N' }, 1 },
        { { .bUseCategory = true, .categoryName = "KEYS" }, 1 },
        { { .bUseOwned = true, .wantOwned = false, .productTypeName = "presets" }, 1 },
        { { .matchAny = true, .bUseOwned = true, .wantOwned = true, .bUseOnSale = true, .wantOnSale = true }, 2 },
    };

    juce::Array<TCatItem> items;

    // The pointer difference is the index of the case, which tells a failure's place in the table.
    for (const auto& example : cases)
        EXPECT_EQ (catalog().GetItems (items, &example.first), example.second) << &example - cases;
}

TEST_F (StoreCatalog, EveryNumberTextAndListFromTheStoreStaysWithinItsField)
{
    const auto huge = juce::String::repeatedString ("x", 5000);
    const auto many = "[" + juce::String::repeatedString ("1,", 5000) + "1]";
    // Gives some fields a known value first, so that a refused update can be told from one that
    // sets the field to zero.
    Merge (R"({"id": 12, "name": "Synth", "download_size": 7, "current_build": 4, "avg_rating": 3})");

    // Merged as from the library, because a compatible build from the store would be ignored
    // anyway and its check would prove nothing.
    Merge ((R"({"id": 12, "name": ")" + huge + R"(", "download_size": 1e300, "current_build": 9999999999,
                "api_level": "12345678901234567890", "manufacturer_id": -1e300, "compatible_build": 2.5,
                "current_price_in_cents": "NaN", "avg_rating": 1e300, "ecosystem_id": {"a": 1}, "sounds": )"
            + many + R"(, "products": )" + many + R"(, "is_on_sale": [true]})")
               .toRawUTF8(),
           true);

    const auto item = Item (12);
    // Text that is too long is refused whole, not cut, and numbers out of range leave the earlier
    // value. Fields that had none stay 0, as does the compatible build, since 2.5 is no whole
    // number.
    EXPECT_EQ (item.name, "Synth");
    EXPECT_EQ (item.download_size, 7);
    EXPECT_EQ (item.revisionNumberOnServer, 4);
    EXPECT_EQ (item.apiLevel, 0);
    EXPECT_EQ (item.manufacturerID, 0);
    EXPECT_EQ (item.compatibleBuild, 0);
    EXPECT_EQ (item.priceInUSCents, 0);
    EXPECT_EQ (item.ratings, 3.0f);
    // Lists are cut at 1000 entries instead of being refused. The 5001 equal products shrink to
    // one, as duplicates are dropped.
    EXPECT_EQ (item.sounds.size(), 1000);
    EXPECT_EQ (item.relatedProducts.joinIntoString ("|"), "1");
    EXPECT_FALSE (item.bIsOnSale);

    // Numbers written as text are accepted, and so is a fraction that is zero: 3.0 gives 3.
    Merge (R"({"id": "2", "download_size": "-12", "current_build": 3.0, "description": "Long"})");
    EXPECT_EQ (Item (2).download_size, -12);
    EXPECT_EQ (Item (2).revisionNumberOnServer, 3);
    EXPECT_EQ (Item (2).description, "Long");
}

TEST_F (StoreCatalog, TheCacheFileIsWrittenWhileTheCatalogStaysFreeForTheInterface)
{
    // Enough products that their writing lasts while this thread looks.
    for (int page = 0; page < 500; ++page)
    {
        juce::Array<juce::var> products;

        // Page 0 holds 1 to 100 and page 499 holds 49901 to 50000, so the 500 pages give 50000
        // products without gaps.
        for (int id = page * 100 + 1; id <= page * 100 + 100; ++id)
            products.add (JsonObject ({ { "id", id }, { "name", "Product " + juce::String (id) } }));

        catalog().UpdateCatalog (JsonObject ({ { "data", products } }), Catalog::TCatalogUpdateMode::catalogListing,
                                 false);
    }

    std::atomic<bool> written = false;
    std::thread writer (
        [&]
        {
            catalog().WriteCatalog();
            written = true;
        });

    const auto folder = cacheFile.getParentDirectory();
    bool sawItFree = false;

    // Ends when the writer has finished or when the catalog's lock could be taken during the
    // writing, whichever comes first.
    while (! written && ! sawItFree)
    {
        // The temporary file shows that writing is under way. It is tested first, so the lock is
        // tried only then, and each successful try is matched by the exit() below.
        if (folder.findChildFiles (juce::File::findFiles, false, ".*.tmp").isEmpty() || ! catalog().tryEnter())
            continue;

        sawItFree = true;
        catalog().exit();
    }

    // Joined before the check, because the thread uses this function's variables by reference.
    writer.join();
    EXPECT_TRUE (sawItFree);

    Launch();
    EXPECT_EQ (Item (50000).name, "Product 50000");
}

TEST_F (StoreCatalog, TheCacheFileReadAtStartArrivesWholeAndWhatTheStoreOrADownloadChangesMeanwhileWins)
{
    constexpr int numProducts = 20000;

    for (int id = 1; id <= numProducts; ++id)
    {
        TCatItem item;
        item.productID = juce::String (id);
        item.name = "Cached";
        // A value that a download sets and the store's listing doesn't mention, which shows below
        // whose changes survived.
        item.download_partial_bytes = 5;
        catalog().UpdateItem (item);
    }

    catalog().WriteCatalog();

    // As the interface may hold the catalog while it reads it: the start must neither wait for it nor have put in the
    // file already, and what changes the catalog waits for the file.
    LaunchWithoutWaiting (
        [&]
        {
            EXPECT_TRUE (catalog().IsEmpty()) << "the file was read on the message thread";
            catalog().UpdateCatalog (juce::JSON::parse (R"({"data": [{"id": 7, "name": "From the store"}]})"),
                                     Catalog::TCatalogUpdateMode::catalogListing, false);
            // True although the catalog was empty a moment ago: the change waits for the file and
            // then finds product 8 in it.
            EXPECT_TRUE (catalog().ChangeItem ("8", [] (TCatItem& item) { item.download_partial_bytes = 0; }));
        });

    ASSERT_TRUE (Hears (CATALOG_READY) && Hears (CATALOG_READ_FROM_DISK));
    EXPECT_EQ (Item (numProducts).name, "Cached");
    EXPECT_EQ (Item (7).name, "From the store");
    // Product 7 is a blend: the name is the store's, and the partial bytes come from the file.
    EXPECT_EQ (Item (7).download_partial_bytes, 5);
    EXPECT_EQ (Item (8).download_partial_bytes, 0);

    juce::Array<TCatItem> items;
    // Still 20000, so the store's product 7 was merged with the cached one and not added beside
    // it.
    EXPECT_EQ (catalog().GetItems (items, nullptr), numProducts);

    // And a quit so soon after the start writes them all back.
    LaunchWithoutWaiting();
    Launch();
    EXPECT_EQ (catalog().GetItems (items, nullptr), numProducts);
    EXPECT_EQ (Item (7).name, "From the store");
}

TEST_F (StoreCatalog, AFileInAnyOrderOrWithNodesOfItsOwnReadsSortedAndAnyOtherAsEmpty)
{
    juce::ValueTree data ("data");

    // Out of order, with a duplicate, an id that is no number and a child node that the catalog
    // doesn't write.
    for (const auto* id : { "10", "9", "x", "9" })
        data.appendChild (juce::ValueTree ("item", { { "productID", id }, { "name", juce::String ("n") + id } },
                                           { juce::ValueTree ("extra", { { "a", 1 } }) }),
                          nullptr);

    // The root has another name and a foreign child before the data, so the reader must look for
    // "data" by name, not by position.
    const juce::ValueTree root ("anything", { { "catalog_update_date", "d" } }, { juce::ValueTree ("other"), data });
    WriteFile (cacheFile, ValueTreeToBytes (root));
    catalog().ReadCatalog();
    // Sorted as numbers, since as text 10 would come before 9. The id that is no number goes
    // first, and duplicates are kept.
    EXPECT_EQ (IDs(), "x 9 9 10");
    EXPECT_EQ (catalog().GetCatalogUpdateDate(), "d");

    // Written by hand in the form JUCE uses for a ValueTree: name, number of properties, number of
    // children, then the children.
    juce::MemoryOutputStream tooMany;
    tooMany.writeString ("catalog");
    tooMany.writeCompressedInt (0);
    tooMany.writeCompressedInt (1);
    tooMany.writeString ("data");
    tooMany.writeCompressedInt (0);
    tooMany.writeCompressedInt (Catalog::mostProducts + 1);

    // Three zero bytes are the smallest node: empty name, no properties, no children. Running up
    // to and including the limit writes one node too many, matching the count announced above, so
    // the number alone is what makes the file unacceptable.
    for (int i = 0; i <= Catalog::mostProducts; ++i)
        tooMany.write ("\0\0\0", 3);

    for (const auto& bytes : { tooMany.getMemoryBlock(), juce::MemoryBlock ("\x05\0\x7f\x7f", 4) })
    {
        WriteFile (cacheFile, bytes);
        catalog().ReadCatalog();
        EXPECT_EQ (IDs(), "");
    }
}
