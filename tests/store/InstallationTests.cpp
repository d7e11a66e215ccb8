/*
 * Installs products from download files that the tests write themselves, and checks which files
 * and catalog records are left. Own records an owned item, then Install or InstallZip puts the
 * bytes where the catalog keeps its unfinished download and has them saved as the product. The
 * tests look at the downloads folder, the module's file and the update that waits for the next
 * start.
 */
#include "StoreClient.h"

#include <gmock/gmock.h>

namespace
{
class StoreInstallation : public testing::Test, public StoreClient
{
protected:
    static TCatItem Own (const juce::String& id, const char* type, int build = 1, const char* name = "Product")
    {
        TCatItem item;
        // Read first so that an item already in the catalog keeps the fields not set below, such
        // as the revision number of the installed build when Own raises the compatible one from 1
        // to 2.
        catalog().GetItemByID (id, item);
        item.name = name;
        item.productType = type;
        item.compatibleBuild = build;
        item.bOwnedByUser = true;
        catalog().UpdateItem (item);
        return item;
    }

    static bool Install (const TCatItem& item, const juce::MemoryBlock& bytes, const juce::String& fileName = {})
    {
        WriteFile (catalog().GetProductUnfinishedDownloadFile (item, true), bytes);
        return catalog().SaveProductFromDownloadFile (item, false, fileName);
    }

    static bool InstallZip (const TCatItem& item, const std::vector<ZipItem>& items)
    {
        WriteZip (catalog().GetProductUnfinishedDownloadFile (item, true), items);
        return catalog().SaveProductFromDownloadFile (item, true, {});
    }

    const juce::File downloads = productFolder.getChildFile ("Cache/Downloads");
};
}

TEST_F (StoreInstallation, AProductIsReplacedOnlyByAWholeNewOne)
{
    const auto item = Own ("5", "software");
    const auto old = downloads.getChildFile ("5/app/old");
    ASSERT_TRUE (InstallZip (item, { { "app/old", Bytes ("old") } }));

    // The first entry is harmless, so this shows that one bad path refuses the whole archive and
    // leaves nothing of it.
    EXPECT_FALSE (InstallZip (item, { { "app/new", Bytes ("new") }, { "../../escaped", Bytes ("x") } }));
    EXPECT_FALSE (InstallZip (item, { { "link", Bytes (folders.root.getFullPathName()), true } }));
    EXPECT_FALSE (Install (item, {}));
    EXPECT_TRUE (catalog().DeleteProductUnfinishedDownloadFile (item));
    // The exact list also rules out leftovers of the three refused installations.
    EXPECT_EQ (downloads.findChildFiles (juce::File::findFiles, true), juce::Array { old });
    EXPECT_TRUE (folders.root.findChildFiles (juce::File::findFiles, true, "escaped").isEmpty());

    ASSERT_TRUE (InstallZip (item, { { "app/new", Bytes ("new") } }));
    EXPECT_EQ (downloads.findChildFiles (juce::File::findFiles, true),
               juce::Array { downloads.getChildFile ("5/app/new") });
}

TEST_F (StoreInstallation, HostileNamesAndIdsReachNothingOutsideTheProductsFolder)
{
    // The last part after a slash or backslash is kept without its colon, so /tmp/x\a:b gives ab.
    // Where nothing usable is left, as for .. or a/, the product's id 5 names the file.
    for (const auto& [given, used] :
         { std::pair ("../../up.pkg", "up.pkg"), { "/tmp/x\\a:b", "ab" }, { "..", "5" }, { "~", "~" }, { "a/", "5" } })
    {
        ASSERT_TRUE (Install (Own ("5", "software"), Bytes ("x"), given)) << given;
        EXPECT_EQ (Item (5).filePath, downloads.getFullPathName() + "/5/" + used);
    }

    const std::vector<ZipItem> presets { { "Pads/Glass.nbvexpreset", Bytes ("x") } };
    ASSERT_TRUE (InstallZip (Own ("6", "presets"), presets));

    // A preset product has no such fallback to its id: a name that gives no folder of its own
    // refuses the installation.
    for (const auto* name : { "", ".", "..", "/" })
        EXPECT_FALSE (InstallZip (Own ("7", "presets", 1, name), presets)) << name;

    // Such an id can only come from the cache file.
    const auto hostile = Own ("..", "software");
    EXPECT_EQ (catalog().GetProductUnfinishedDownloadFile (hostile, true), juce::File());
    EXPECT_FALSE (catalog().SaveProductFromDownloadFile (hostile, false, "x"));
    catalog().DeleteProductUnfinishedDownloadFile (hostile);

    EXPECT_TRUE (Item (5).GetFile().exists());
    EXPECT_TRUE (Item (6).GetFile().getChildFile (presets[0].path).exists());
}

TEST_F (StoreInstallation, ADeletedOrEmptyUpdateIsDueAgain)
{
    const auto one = ModuleBytes (Bytes ("one")), two = ModuleBytes (Bytes ("two"));
    ASSERT_TRUE (Install (Own ("1001", "plugins", 1), one));
    // With a module already there, the second build waits in updateFile, while the record counts
    // as build 2 at once, so no update is due.
    ASSERT_TRUE (Install (Own ("1001", "plugins", 2), two));
    EXPECT_EQ (catalog().NumUpdatesToDownload (false), 0);

    catalog().DeleteAnyUpdateFiles();
    EXPECT_FALSE (updateFile.exists());
    EXPECT_EQ (Item (moduleID).revisionNumber, 1);

    ASSERT_TRUE (Install (Own ("1001", "plugins", 2), two));
    WriteFile (updateFile, "");
    Launch();

    EXPECT_FALSE (updateFile.exists());
    // The start drops the empty update and keeps build 1, which is below the compatible build 2,
    // so one update is due.
    EXPECT_EQ (BytesOf (moduleFile), one);
    EXPECT_EQ (catalog().NumUpdatesToDownload (false), 1);
}

TEST_F (StoreInstallation, AnEmptyUpdateDeletedAtStartIsWrittenBackWhileTheCatalogStaysFreeForTheInterface)
{
    ASSERT_TRUE (Install (Own ("1001", "plugins", 1), ModuleBytes (Bytes ("one"))));
    ASSERT_TRUE (Install (Own ("1001", "plugins", 2), ModuleBytes (Bytes ("two"))));

    // Enough products that their writing lasts while this thread looks.
    for (int id = 2000; id < 52000; ++id)
    {
        TCatItem item;
        item.productID = juce::String (id);
        item.name = "Product " + juce::String (id);
        catalog().UpdateItem (item);
    }

    catalog().WriteCatalog();
    WriteFile (updateFile, "");
    LaunchWithoutWaiting();

    // The start reverts the module's record on top of the file, and writes it back.
    const auto folder = productFolder.getChildFile ("Cache");
    bool sawTheWrite = false, sawItFree = false;

    ASSERT_TRUE (WaitUntil (
        [&]
        {
            // No temporary file means that the write has not begun or is over. Only the second
            // ends the wait, so a lock never found free fails below and not by a timeout.
            if (folder.findChildFiles (juce::File::findFiles, false, ".*.tmp").isEmpty())
                return sawTheWrite;

            sawTheWrite = true;

            if (catalog().tryEnter())
            {
                sawItFree = true;
                catalog().exit();
            }

            return sawItFree;
        },
        60000));

    EXPECT_TRUE (sawItFree) << "the file was written with the catalog's lock held";
    EXPECT_FALSE (updateFile.exists());
    Launch();
    EXPECT_EQ (catalog().NumUpdatesToDownload (false), 1);
    // The last of the 50000 products is read back, so the file was not cut short.
    EXPECT_EQ (Item (51999).name, "Product 51999");
}
