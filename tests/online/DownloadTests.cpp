/*
 * Runs the store client against a local server and checks which builds it asks for, what reaches
 * the disk and which messages it sends. Offer and Put fill the store, Script prepares a special
 * reply for requests whose path contains the given text, and LogIn or Sync sets the client going.
 * Hears waits for a message and uses it up, so heard is cleared where an older message could
 * satisfy a later wait. TakeFetched likewise returns only what is new since its last call. The
 * SafeImage test needs no store and calls the decoder directly.
 */
#include "StoreClient.h"

#include "support/SafeImage.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

namespace
{
class StoreDownloads : public testing::Test, public StoreClient
{
protected:
    // Length and contents both depend on the id, so a build saved under the wrong product cannot
    // pass for the right one.
    static juce::MemoryBlock BuildOf (int id) { return NoiseBytes (100000 + (size_t) id, id); }

    /** Products 1 to 5, which no sync fetches unasked. */
    [[nodiscard]] bool LogInWithFiveInstallers()
    {
        for (int id = 1; id <= 5; ++id)
            Offer (id, "software", WriteFile (folders / ("builds/setup" + juce::String (id)), BuildOf (id)), 7);

        const bool loggedIn = LogIn();
        // Drops the messages of the login, so that later waits and counts concern the downloads
        // alone.
        heard.clear();
        return loggedIn;
    }

    static void DownloadAllFive() { client().DownloadProducts ({ Item (1), Item (2), Item (3), Item (4), Item (5) }); }

    /** The ids whose builds have been asked for since the last call. */
    std::vector<int> TakeFetched()
    {
        // The store returns all its requests so far, and numTaken marks where the previous call
        // stopped. From "products/12/builds" the text after the slash is "12/builds", of which
        // getIntValue reads 12.
        const auto requests = store.Requests ("/download");
        std::vector<int> ids;

        for (; numTaken < requests.size(); ++numTaken)
            ids.push_back (requests[numTaken].target.fromFirstOccurrenceOf ("products/", false, false).getIntValue());

        return ids;
    }

    size_t numTaken = 0;
};
}

TEST_F (StoreDownloads, FiveProductsPassThroughThreeSlotsByteForByte)
{
    ASSERT_TRUE (LogInWithFiveInstallers());

    // Three replies that stop halfway keep all three slots busy, so 4 and 5 have to wait in the
    // queue.
    for (const auto* id : { "/1/", "/2/", "/3/" })
        store.Script (id, { .delivery = Delivery::stalled });

    // This header names no file, so the product's id becomes the file name, "4".
    store.Script ("/4/", { .headers = { { "Content-Disposition", "attachment" } } });
    DownloadAllFive();
    // Product 5 is already queued. Asking again must move it ahead of 4 without adding an entry,
    // so the count stays at five.
    catalog().DownloadProduct ("5", true);

    ASSERT_TRUE (WaitUntil ([] { return client().PercentDownloaded ("3") >= 49; }));
    EXPECT_THAT (TakeFetched(), UnorderedElementsAreArray ({ 1, 2, 3 }));
    EXPECT_EQ (client().queuedDownloadCount, 5);
    EXPECT_EQ (client().PercentDownloaded ("4"), 0);
    EXPECT_EQ (client().CurrentDownloadingProduct(), "Product 1");

    // The record changes while its download runs. Finishing the download must not write back the
    // older copy that was queued.
    catalog().ChangeItem ("1", [] (TCatItem& item) { item.name = "Merged meanwhile"; });
    store.Resume();
    ASSERT_TRUE (Hears (MSG_ALL_PRODUCTS_DOWNLOADED));
    DeliverMessages();

    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ (BytesOf (Item (id).GetFile()), BuildOf (id)) << id;

    // Hears has used up the one message expected, so a count of 0 here means it was not sent
    // twice.
    EXPECT_EQ (TimesHeard (MSG_ALL_PRODUCTS_DOWNLOADED), 0);
    EXPECT_EQ (TimesHeard (CATALOG_INSTALLER_DOWNLOADED), 5);
    EXPECT_THAT (TakeFetched(), ElementsAre (5, 4)) << "asking again moves a product to the front";
    EXPECT_THAT (Asked ("/1/"), ElementsAre ("GET /api/products/1/builds/latest/download?api_version=12"));
    // The request made through the catalog names the offered revision, 7, while the one from the
    // list asks for the latest.
    EXPECT_THAT (Asked ("/5/"), ElementsAre ("GET /api/products/5/builds/7/download?api_version=12"));
    EXPECT_EQ (Item (1).name, "Merged meanwhile");
    EXPECT_EQ (Item (5).GetFile().getFileName(), "setup5");
    EXPECT_EQ (Item (4).GetFile().getFileName(), "4");
    EXPECT_EQ (client().queuedDownloadCount, 0);
}

TEST_F (StoreDownloads, AFirstSyncPreparesWaitsAndInstallsAndASecondFetchesNothing)
{
    const auto module = ModuleBuild ("one");
    store.Put (
        { JsonObject ({ { "id", moduleID }, { "type", "plugins" }, { "compatible_build", 3 } }), true, module, 1 });
    Offer (20, "presets", PresetsBuild ("Glass"), 1, "Bank: A, B");
    ASSERT_TRUE (LogIn());

    const auto download = "GET /api/products/1001/builds/latest/download?api_version=12";
    // The build is requested twice but installed once, as the single CATALOG_PLUGIN_DOWNLOADED
    // below shows: the first request does not deliver it yet.
    EXPECT_THAT (Asked ("/1001/"), ElementsAre ("GET /api/products/1001/prepare?api_version=12", download, download));
    EXPECT_EQ (BytesOf (moduleFile), BytesOf (module));
    EXPECT_EQ (TimesHeard (CATALOG_PLUGIN_DOWNLOADED), 1);
    // The revision comes from compatible_build in the product's record.
    EXPECT_EQ (Item (moduleID).revisionNumber, 3);
    EXPECT_TRUE (Item (20).GetFile().getChildFile ("Pads/Glass.nbvexpreset").exists());
    EXPECT_EQ (productFolder.getChildFile ("Cache/Downloads").getNumberOfChildFiles (juce::File::findDirectories), 0);

    // Called for its effect: it discards the requests of the first sync, so the check at the end
    // sees only the second launch.
    TakeFetched();
    Launch();
    ASSERT_TRUE (WaitForSession());
    EXPECT_THAT (TakeFetched(), IsEmpty());
}

TEST_F (StoreDownloads, EachUpdateModeFetchesExactlyWhatItShould)
{
    const auto module = ModuleBuild ("one"), presets = PresetsBuild ("Glass");
    prefs().UpdateMode = UpdateModes::never;
    Offer (moduleID, "plugins", module);
    ASSERT_TRUE (LogIn());
    EXPECT_THAT (TakeFetched(), ElementsAre (moduleID)) << "a missing module is no update";

    Offer (moduleID, "plugins", ModuleBuild ("two"), 2);
    Offer (20, "presets", presets);

    // The steps build on each other. "never" fetches nothing, "ask" fetches the new presets but
    // only announces the module's update, and "automatic" fetches that update, with the presets
    // already there.
    const std::pair<int, std::vector<int>> steps[] = { { UpdateModes::never, {} },
                                                       { UpdateModes::ask, { 20 } },
                                                       { UpdateModes::automatic, { moduleID } } };

    for (const auto& [mode, expected] : steps)
    {
        prefs().UpdateMode = mode;
        ASSERT_TRUE (Sync());
        EXPECT_THAT (TakeFetched(), UnorderedElementsAreArray (expected)) << mode;
        // The exchange also resets the flag, so that each step is judged on its own.
        EXPECT_EQ (catalog().bUpdatesToOffer.exchange (false), mode == UpdateModes::ask);
    }

    EXPECT_EQ (TimesHeard (CATALOG_PLUGIN_UPDATED), 1);
    // The update has been downloaded but waits in a file of its own; the installed module stays as
    // it was until the next launch.
    EXPECT_EQ (BytesOf (moduleFile), BytesOf (module));

    prefs().LoadPluginLocally = true;
    Offer (moduleID, "plugins", module, 3);
    ASSERT_TRUE (Sync());
    EXPECT_THAT (TakeFetched(), IsEmpty());

    Launch();
    // The launch puts the waiting build in place. It is "two", since revision 3 was not fetched
    // while LoadPluginLocally was set.
    EXPECT_EQ (BytesOf (moduleFile), ModuleBytes (Bytes ("two")));
    EXPECT_FALSE (updateFile.exists());
}

TEST_F (StoreDownloads, ABadModuleLeavesTheInstalledOneAndThePendingUpdateAndReportsFailure)
{
    Offer (moduleID, "plugins", ModuleBuild ("one"));
    ASSERT_TRUE (LogIn());
    // From here on "one" is installed and "two" is waiting, and no failure below may touch either.
    Offer (moduleID, "plugins", ModuleBuild ("two"), 2);
    ASSERT_TRUE (Sync());

    const auto good = ModuleBytes (NoiseBytes (200000));
    // Unlike the shortened body in the list below, this is a module in full, and it still has to
    // be turned down.
    const auto crashing = ModuleBytes (Bytes ("three"), "crashing-constructor-module.so");
    Offer (moduleID, "plugins", WriteFile (folders / "builds/three", good), 3);

    const auto expectFailure = [&]
    {
        // The failure message of the previous pass would otherwise end the wait at once.
        heard.clear();
        catalog().DownloadProduct ("1001", true);
        ASSERT_TRUE (Hears ("download_failed_file_1001"));
        EXPECT_FALSE (client().HasActiveDownloads());
        EXPECT_EQ (TimesHeard ("downloaded_file_1001"), 0);
        EXPECT_EQ (BytesOf (moduleFile), ModuleBytes (Bytes ("one")));
        EXPECT_EQ (BytesOf (updateFile), ModuleBytes (Bytes ("two")));
    };

    const auto zipped = [&] (const std::vector<ZipItem>& items)
    {
        const auto bytes = BytesOf (WriteZip (folders / "bad.zip", items));
        return StandInStore::Fault { .body = std::string (bytes.begin(), bytes.end()),
                                     .headers = { { "Content-Type", "application/zip" } } };
    };

    // Covers broken transfers, wrong statuses and types, bad contents and bad archives. Several
    // archives carry the good module, so only the packing can be the reason to refuse them: one
    // file too many, or a path that climbs out of the folder. The last entry holds the path of a
    // good module instead of the module.
    const StandInStore::Fault faults[] = {
        { .delivery = Delivery::cut },
        { .delivery = Delivery::unsized },
        { .status = 201 },
        { .status = 500 },
        { .headers = { { "Content-Type", "text/html" } } },
        { .body = "garbage" },
        { .body = std::string (good.begin(), good.end() - 10) },
        { .body = std::string (crashing.begin(), crashing.end()) },
        zipped ({ { "a", good }, { "b", good } }),
        zipped ({ { "a", Bytes ("garbage") } }),
        zipped ({ { "../../Plugin/plugindatafile", good } }),
        zipped ({ { "a", Bytes ((folders / "builds/three").getFullPathName()), true } }),
    };

    for (const auto& fault : faults)
    {
        // The difference of the two pointers is the fault's index, which names the failing pass.
        SCOPED_TRACE (&fault - faults);
        store.Script ("/download", fault);
        expectFailure();
    }

    // Also when only the last few bytes, which wait in the stream's buffer, find no room.
    for (const int bytesLeft : { 1000, (int) good.getSize() - 1 })
    {
        // No reply is scripted here, so the store sends the good build and only the room is
        // lacking. The limit ends with each pass, which leaves space for the download after the
        // loop.
        const FullDisk full (bytesLeft);
        expectFailure();
    }

    // The same module, packed in a folder, is accepted and replaces the waiting update, so the
    // failures have blocked nothing.
    store.Script ("/download", zipped ({ { "folder/a", good } }));
    catalog().DownloadProduct ("1001", true);
    ASSERT_TRUE (Hears (CATALOG_PLUGIN_UPDATED));
    EXPECT_EQ (BytesOf (updateFile), good);
}

TEST_F (StoreDownloads, ACancelInMidTransferLeavesEverySlotIdleAndReadyForMore)
{
    ASSERT_TRUE (LogInWithFiveInstallers());
    store.Script ("/1/", { .delivery = Delivery::stalled });
    // The first download stops in mid-body and the second never gets a reply, so the cancel meets
    // both kinds of waiting.
    store.Script ("/2/", { .delivery = Delivery::silent });
    DownloadAllFive();
    // Waits until product 2 has been requested; otherwise the cancel might come before that
    // transfer has begun.
    ASSERT_TRUE (WaitUntil ([&] { return ! Asked ("/2/").empty(); }));

    client().CancelDownloads();
    EXPECT_FALSE (client().HasActiveDownloads());
    EXPECT_EQ (client().CurrentProductDownloading(), "");
    ASSERT_TRUE (Hears (MSG_ALL_PRODUCTS_DOWNLOADED));

    // The same slots, with other products in them, while the worker is still busy with the old ones.
    client().DownloadProducts ({ Item (4), Item (5) });
    ASSERT_TRUE (Hears (MSG_ALL_PRODUCTS_DOWNLOADED));

    EXPECT_EQ (BytesOf (Item (4).GetFile()), BuildOf (4));
    EXPECT_EQ (BytesOf (Item (5).GetFile()), BuildOf (5));
    // The cancelled products must not have been given a file, so all three paths are empty.
    EXPECT_EQ (Item (1).filePath + Item (2).filePath + Item (3).filePath, "");
}

TEST_F (StoreDownloads, AnotherAccountsLoginDropsTheModulesRecordAndItsDownload)
{
    Offer (moduleID, "plugins", WriteFile (folders / "builds/big", ModuleBytes (NoiseBytes (100000))));
    store.Script ("/download", { .delivery = Delivery::stalled });
    client().LogIn (nullptr, store.email, store.password);
    // True only in mid-transfer, since 0 and 100 both leave a remainder of 0.
    ASSERT_TRUE (WaitUntil ([] { return client().PercentDownloaded ("1001") % 100 > 0; }));
    // The first login has to finish its sync before its messages are cleared and the second one
    // starts.
    ASSERT_TRUE (Hears (MSG_NO_NOTIFICATIONS_RECEIVED));
    heard.clear();

    store.Script ("/oauth/token", { .status = 200, .body = R"({"access_token": "other"})" });
    client().LogIn (nullptr, "other@example.test", "other");
    ASSERT_TRUE (Hears (MSG_RESULT_LOGGED_IN));

    EXPECT_EQ (IDs(), "");
    EXPECT_FALSE (client().HasActiveDownloads());
    EXPECT_FALSE (productFolder.getChildFile ("Cache/Downloads/1001").exists());
}

TEST_F (StoreDownloads, ARefusedPreparationOrARejectedTokenStopsEverything)
{
    Offer (moduleID, "plugins", ModuleBuild ("one"));
    store.Script ("/prepare", { .status = 500 });
    ASSERT_TRUE (LogInWithFiveInstallers());
    EXPECT_THAT (TakeFetched(), IsEmpty());

    store.RevokeTokens();
    DownloadAllFive();
    ASSERT_TRUE (Hears (MSG_ALL_PRODUCTS_DOWNLOADED));
    EXPECT_FALSE (client().bLoggedIn);
    // How many of the three slots send their request before the first rejection is a matter of
    // timing, but 4 and 5 must never be asked for.
    EXPECT_THAT (TakeFetched(), testing::IsSubsetOf ({ 1, 2, 3 }));
}

TEST_F (StoreDownloads, OnlyWholeImagesThatDecodeAreCachedAndTheQueueGoesOnPastTheRest)
{
    ASSERT_TRUE (LogIn());
    const auto png = ImageBytes (juce::PNGImageFormat()), jpeg = ImageBytes (juce::JPEGImageFormat());

    // The halves arrive complete, so only decoding can reveal the damage; "cut" and "unsized" fail
    // in the transfer instead.
    store.PutImage ("halfPng", { png.getData(), png.getSize() / 2 });
    store.PutImage ("halfJpeg", { jpeg.getData(), jpeg.getSize() / 2 }, "image/jpeg");
    store.PutImage ("junkJpeg", juce::MemoryBlock ("\xff\xd8\xff\xc0\x00\x02 and thirty more bytes of no use", 38));
    store.PutImage ("html", png, "text/html");
    store.PutImage ("jpeg", jpeg, "image/jpeg");

    for (const auto* id : { "cut", "unsized", "png" })
        store.PutImage (id, png);

    store.Script ("/cut", { .delivery = Delivery::cut });
    store.Script ("/unsized", { .delivery = Delivery::unsized });
    // The file really exists, so "../outside" would find a picture if the id were used as a path
    // unchecked.
    const auto outside = WriteFile (productFolder.getChildFile ("Cache/outside.png"), png);
    juce::Image image;

    for (const auto* id :
         { "../outside", "missing", "cut", "unsized", "halfPng", "halfJpeg", "junkJpeg", "html", "jpeg", "png", "png" })
        EXPECT_FALSE (catalog().GetImage (id, image, false)) << id;

    ASSERT_TRUE (Hears ("downloaded_image_png"));
    ASSERT_TRUE (Hears ("downloaded_image_jpeg"));

    const auto images = productFolder.getChildFile ("Cache/Images");
    EXPECT_EQ (images.getNumberOfChildFiles (juce::File::findFiles), 2);
    EXPECT_EQ (BytesOf (images.getChildFile ("png.png")), png);
    // Eleven calls make nine requests: "../outside" is never sent, and the second "png" joins the
    // first.
    EXPECT_EQ (Asked ("/images/").size(), 9u);
    ASSERT_TRUE (catalog().GetImage ("jpeg", image, false));
    EXPECT_EQ (image.getWidth(), 300);
}

TEST (SafeImage, DamageAnywhereInAPictureCrashesNothing)
{
    for (const auto& good : { ImageBytes (juce::PNGImageFormat(), 9, 9), ImageBytes (juce::JPEGImageFormat(), 9, 9) })
    {
        ASSERT_EQ (DecodeImage (good.getData(), good.getSize()).getWidth(), 9);

        for (size_t at = 0; at < good.getSize(); ++at)
        {
            // Every shorter length must give no image at all, from 0 bytes up to one less than the
            // whole.
            EXPECT_TRUE (DecodeImage (good.getData(), at).isNull()) << at;

            auto damaged = good;
            damaged[at] ^= 0x11;
            // The result is not checked, because a picture with one changed byte may still decode;
            // the call only has to return.
            DecodeImage (damaged.getData(), damaged.getSize());
        }
    }
}

TEST_F (StoreDownloads, ARefusedDownloadLeavesNothingBehindInTheDownloadsFolder)
{
    Offer (moduleID, "plugins", ModuleBuild ("one"));
    Offer (20, "presets", PresetsBuild ("Glass"));
    ASSERT_TRUE (LogIn());
    const auto downloads = productFolder.getChildFile ("Cache/Downloads");

    for (const auto* id : { "1001", "20" })
    {
        SCOPED_TRACE (id);

        for (const auto& fault : { StandInStore::Fault { .body = "garbage" }, { .delivery = Delivery::cut } })
        {
            heard.clear();
            store.Script ("/download", fault);
            catalog().DownloadProduct (id, true);
            EXPECT_TRUE (Hears (MSG_PRODUCT_DOWNLOAD_FAILED + juce::String (id)));
            // The failure can be heard before the slot is idle, so the folder is examined only
            // after that.
            ASSERT_TRUE (WaitUntil ([] { return ! client().HasActiveDownloads(); }));
            EXPECT_EQ (downloads.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 0);
        }
    }
}
