#include "InstanceTest.h"
#include "RealApplication.h"
#include "StoreClient.h"

#include "gui/SafeDialogManager.h"
#include "platform/Opener.h"
#include "settings/PSPreferencePanel.h"
#include "store/InstallationPanel.h"
#include "store/LoginWindow.h"
#include "store/NotificationDialog.h"
#include "store/SoftwareUpdater.h"
#include "store/WebStatusNoticeWindow.h"
#include "support/BoundedValueTree.h"
#include "toolbar/PSToolbar.h"
#include "toolbar/ToolbarItemIDs.h"
#include "toolbar/ToolbarTempoControl.h"

#include <future>
#include <thread>

namespace
{
class StoreInterface : public InstanceTest
{
protected:
    StoreInterface()
    {
        store.WriteSettings (folders / "user/TamselAudio/NB-VEX/Settings/NB-VEX.settings");
        SetOpener ([this] (const juce::String& address) { return opened.emplace_back (address).isNotEmpty(); });
    }

    // The opener holds a pointer to this fixture, so it is taken out before the list that it
    // writes to is destroyed.
    ~StoreInterface() override { SetOpener ({}); }

    static PSInternet& client() { return *PSInternet::get(); }
    static int NumModalDialogs() { return SafeDialogManager::get()->modalDialogs.size(); }

    template <typename Widget>
    Widget* WaitFor()
    {
        // Searches once more after the wait, and answers null when the time has run out, so
        // callers check the result before they use it.
        return WaitUntil ([this] { return FindWidget<Widget> (gui()) != nullptr; }) ? FindWidget<Widget> (gui())
                                                                                    : nullptr;
    }

    // Null when no such field is shown, which the notification test uses to show that a
    // description is absent.
    juce::TextEditor* Field (const char* name)
    {
        return FindWidget<juce::TextEditor> (gui(), [name] (auto& field) { return field.getName() == name; });
    }

    void Fill (const char* name, const juce::String& text)
    {
        Click (*Field (name));
        // Selecting everything makes the typed text replace the old one. Without it the second
        // password of the first-start test would be added to the rejected one. The field has to be
        // on the screen, as it is used unchecked.
        PressKey ("ctrl+a");
        Type (text);
    }

    /** With the account on the command line, and up to the end of the session's requests. */
    [[nodiscard]] bool StartLoggedIn()
    {
        launchOptions.user = store.email;
        launchOptions.password = store.password;
        StartAsInstalled();
        // The store keeps the requests of earlier sessions, so the first wait means something only
        // for the first start of a test. The flag then tells that the catalog has its answers as
        // well.
        return WaitUntil ([this] { return ! store.Requests ("/notifications").empty(); })
               && WaitUntil ([] { return client().catalog.bAllReceived.load(); });
    }

    /** The store answers its download with the build's file as it is then: one that is not there yet fails. */
    void OfferDemo (const juce::File& build = BuiltFile ("demo/plugindatafile"))
    {
        const auto record =
            JsonObject ({ { "id", 1001 }, { "name", "Demo" }, { "type", "plugins" }, { "compatible_build", 1 } });
        store.Put ({ record, true, build });
    }

    /** Starts logged in with the demo, and then fetches an update of it whose code takes its time to link, which
        keeps the worker in its installation for seconds. Answers the update's download, or no file when it failed. */
    juce::File StartAnInstallationThatHangs()
    {
        InstallDemo();
        OfferDemo();

        // The store's build 1 replaces the installed demo first. Waiting for the end of that
        // reload keeps it apart from the update to build 2, whose installation is the one to be
        // watched.
        if (! StartLoggedIn() || ! WaitUntil ([] { return LogText().contains ("GuiManager::ReloadPlugin() EXIT"); }))
            return {};

        const auto hanging = folders / "builds/hanging";
        packer.Write (BytesOf (BuiltFile ("hanging-constructor-module.so")), hanging);
        store.Put (
            { JsonObject ({ { "id", 1001 }, { "name", "Demo" }, { "type", "plugins" }, { "compatible_build", 2 } }),
              true, hanging });
        client().GetUserProducts (&gui(), false, {}, {});

        // The update can be planned only from a record that names build 2, so the listing has to
        // arrive before OnUpdateFromServer is called.
        if (! WaitUntil ([] { return client().catalog.GetPluginModuleInfo().compatibleBuild == 2; }))
            return {};

        gui().OnUpdateFromServer();
        const auto download =
            client().catalog.GetProductUnfinishedDownloadFile (client().catalog.GetPluginModuleInfo(), false);
        // At its full size, the file is completely transferred but still under its unfinished
        // name, so the installation has not ended. On a timeout the answer is an empty File, which
        // callers compare against.
        return WaitUntil ([&] { return download.getSize() == hanging.getSize(); }) ? download : juce::File();
    }

    /** Whether, watched from a thread of its own while the instance stops, it comes true before the installation of
        StartAnInstallationThatHangs has ended. */
    static std::future<bool> BeforeTheInstallationEnds (std::function<bool()> written)
    {
        // It needs a thread of its own because Stop keeps the caller busy until the instance is
        // gone. Callers therefore start the watch before Stop and ask for its result afterwards.
        return std::async (std::launch::async,
                           [written = std::move (written)]
                           {
                               // Looks every 2 ms for at most 20 seconds. The log is read after
                               // the condition has come true, so a missing refusal proves that the
                               // condition came first. In the opposite order the installation
                               // could end unseen between the two looks.
                               for (const auto end = juce::Time::getMillisecondCounter() + 20'000;
                                    juce::Time::getMillisecondCounter() < end;
                                    std::this_thread::sleep_for (std::chrono::milliseconds (2)))
                                   if (written())
                                       return ! LogText().contains ("The download of Demo was refused");

                               return false;
                           });
    }

    /** The message box of the main window once it shows that dialog, or null. */
    SafeMsgDialog* WaitForBox (const juce::String& dialogId)
    {
        // Matched by its id, because the window's box is there with an empty id even while nothing
        // is asked.
        const auto find = [this, dialogId]
        { return FindWidget<SafeMsgDialog> (gui(), [&] (auto& box) { return box.GetDialogId() == dialogId; }); };
        return WaitUntil ([&] { return find() != nullptr; }) ? find() : nullptr;
    }

    /** Opens the settings dialog on that page, with real clicks. */
    [[nodiscard]] bool ShowSettingsPage (const juce::String& title)
    {
        auto* item = gui().toolbar->FindItem (ToolbarItemIDs::settings);

        if (item == nullptr)
            return false;

        Click (*item);
        // What the click has posted must run before the panel is searched for the title, and the
        // same holds after the second click, before the caller looks at the page.
        DeliverMessages();
        const bool shown = ClickButton (*gui().prefsPanel, title);
        DeliverMessages();
        return shown;
    }

    template <typename Widget>
    Widget* SettingsWidget (const std::function<bool (Widget&)>& matches = {})
    {
        // Answers null when the page shown has no match. The account test relies on this to tell
        // that no progress bar is there yet.
        return FindWidget<Widget> (*gui().prefsPanel, matches);
    }

    juce::ToggleButton* SettingsToggle (const juce::String& text)
    {
        return SettingsWidget<juce::ToggleButton> ([&] (auto& toggle) { return toggle.getButtonText() == text; });
    }

    /** A store item that the application sees as newer than itself. */
    static void OfferNewerApplication()
    {
        client().catalog.UpdateOneItemCatalog (JsonObject ({ { "id", 1002 }, { "release_build", "9.0.0" } }), false,
                                               {});
    }

    /** A product whose download stops halfway until the store is resumed. */
    void OfferStalledSetup()
    {
        // Software is not planned for download by the session itself, so the tests ask for it with
        // DownloadProduct and force set. At half of its 100000 bytes the notice shows 50%.
        const auto record = JsonObject ({ { "id", 5 }, { "name", "Setup" }, { "type", "software" } });
        store.Put ({ record, true, WriteFile (folders / "setup", NoiseBytes (100000)) });
        store.Script ("/download", { .delivery = StandInStore::Delivery::stalled });
    }

    /** Once the login window is up, without a click, as it has the focus from the start. A Return that the window
        takes before it has seen the typed text leaves Log In disabled and is lost, so it is pressed again, but only
        after the one before has had its time to start the login: a press too many logs in a second time as soon as
        any answer of the store has enabled the window again. */
    [[nodiscard]] bool LogInThroughTheWindow (const RealApplication& application) const
    {
        constexpr int returnTakenMs = 10000;

        // A whole application has to start first, hence a minute and not the usual wait.
        if (! WaitUntil ([] { return LogText().contains ("Showing the login window"); }, 60000))
            return false;

        application.Do ("type " + juce::String (store.email));
        application.Do ("key Tab type " + juce::String (store.password));

        // The inner wait of 10 seconds spaces the presses, so the minute of the outer one allows
        // for about six of them.
        return WaitUntil (
            [&]
            {
                application.Do ("key Return");
                return WaitUntil ([] { return LogText().contains ("Log In : "); }, returnTakenMs);
            },
            60000);
    }

    StandInStore store;
    std::vector<juce::String> opened;
};

/** The catalog's lock, taken before the next start and held until LetGo, as any reader of the catalog may hold it:
    the cache file that the start asks for cannot be put in meanwhile. The client's lock comes first, as it always
    does, and keeps the session from going on meanwhile. */
class HeldCatalog
{
public:
    // Retaining both before the start makes the instance use the very objects that are locked
    // here. JUCE's critical sections let the same thread enter again, so the test can still call
    // the client and the catalog, while other threads are kept out. The locks must be let go on
    // the thread that took them.
    explicit HeldCatalog (const ProductIdentity& identity)
    {
        PSPrefs::Retain (identity);
        PSInternet::Retain();
        heldClient.emplace (*PSInternet::get());
        held.emplace (PSInternet::get()->catalog);
    }

    ~HeldCatalog()
    {
        // The locks come off before the releases, as the last release destroys the client. Left to
        // the members' own destruction, they would be unlocked after the object they belong to has
        // gone.
        LetGo();
        PSInternet::Release();
        PSPrefs::Release();
    }

    void LetGo()
    {
        // Reverse order of the locking. Resetting an empty optional does nothing, so the
        // destructor may follow an explicit call.
        held.reset();
        heldClient.reset();
    }

private:
    // Optional, so that the locks can be taken after the client is retained and dropped before
    // this object ends.
    std::optional<juce::ScopedLock> heldClient, held;
};

/** A cache file as the catalog writes it, with the module's record at that build and the date of a listing. */
void WriteCatalogFile (const ProductIdentity& identity, int moduleBuild)
{
    PSPrefs::Retain (identity);
    PSInternet::Retain();
    auto& catalog = PSInternet::get()->catalog;

    TCatItem module;
    module.productID = "1001";
    module.name = "Demo";
    module.productType = "plugins";
    module.bOwnedByUser = true;
    // Equal numbers say that the module is up to date, so this record alone makes no update due.
    module.revisionNumber = module.compatibleBuild = moduleBuild;
    module.filePath = Instance::GetModuleFile().getFullPathName();
    catalog.UpdateItem (module);

    // The listing holds no items and serves only for its timestamp, which becomes the catalog's
    // update date. The Clear Cache Files path later expects that date to be blank.
    const auto noPrices = JsonObject ({ { "data", juce::Array<juce::var>() }, { "timestamp", "2026-01-01 10:00:00" } });
    catalog.UpdateCatalog (noPrices, Catalog::TCatalogUpdateMode::userPriceView, true);
    catalog.WriteCatalog();

    // With no instance running, this is the last release and destroys the client. The next start
    // then has an empty catalog and must read the file, so callers stop their instance first.
    PSInternet::Release();
    PSPrefs::Release();
}

/** The module's record in the cache file on the disk, or an invalid tree. */
juce::ValueTree StoredModuleRecord (const juce::File& cacheFile)
{
    // Reads the file and not the catalog in memory, so it shows what has really been written. An
    // invalid child has nothing to iterate over and falls through to the last return.
    for (const auto& item : ReadValueTree (cacheFile).getChildWithName ("data"))
        if (item["productID"] == "1001")
            return item;

    return {};
}
}

TEST_F (StoreInterface, TheAccountPageSetsTheUpdatesAndShowsTheDownloadUnderWay)
{
    OfferStalledSetup();
    InstallDemo();
    ASSERT_TRUE (StartLoggedIn());
    OfferNewerApplication();
    ASSERT_TRUE (gui().HasUpdatesAvailable());
    ASSERT_TRUE (ShowSettingsPage ("Account"));

    EXPECT_NE (SettingsWidget<juce::Label> ([&] (auto& label) { return label.getText() == store.email; }), nullptr);
    auto* updates = SettingsWidget<juce::ComboBox>();
    ASSERT_NE (updates, nullptr);
    EXPECT_TRUE (updates->isEnabled());

    // The toolbar's update item follows the switch while updates wait.
    auto* onToolbar = SettingsToggle ("Show available updates on the toolbar");
    ASSERT_NE (onToolbar, nullptr);
    const auto updateItemShown = [this] { return gui().toolbar->IndexOf (ToolbarItemIDs::updateAvailable) >= 0; };

    // The first click is expected to switch the item off, so the setting must be on at the start.
    // The three clicks then show both directions, and leave it off.
    for (const bool on : { false, true, false })
    {
        Click (*onToolbar);
        DeliverMessages();
        EXPECT_EQ (prefs().bShouldShowUpdatesOnToolbar, on);
        EXPECT_EQ (updateItemShown(), on);
    }

    // Asking first fetches the library again, so that the question can come.
    const auto libraryRequests = store.Requests ("/api/library").size();
    Click (*updates);
    ASSERT_TRUE (ChooseMenuItem ("Ask Before Installing Updates"));
    DeliverMessages();
    EXPECT_EQ (prefs().UpdateMode, UpdateModes::ask);
    EXPECT_TRUE (WaitUntil ([&] { return store.Requests ("/api/library").size() > libraryRequests; }));

    auto* bar = SettingsWidget<juce::ProgressBar>();
    EXPECT_EQ (bar, nullptr) << "nothing is downloading";
    EXPECT_NE (SettingsWidget<juce::Label> ([] (auto& label) { return label.getText() == "Updates are available"; }),
               nullptr);

    client().catalog.DownloadProduct ("5", true);
    EXPECT_TRUE (WaitUntil ([&] { return SettingsWidget<juce::ProgressBar>() != nullptr; }));
    store.Resume();

    // A session that ends leaves only the login to choose.
    client().bLoggedIn = false;
    // The end of a session is acted out by hand: first the flag, then the message that makes the
    // page look at it. Action messages are delivered later, so the queue is run before the
    // controls are checked.
    client().sendActionMessage (MSG_RESULT_LOGIN_FAILED);
    DeliverMessages();
    EXPECT_FALSE (updates->isEnabled());
    EXPECT_FALSE (onToolbar->isEnabled());
}

TEST_F (StoreInterface, ClearingTheCacheStopsTheDownloadsAndStartsTheSessionAgain)
{
    OfferStalledSetup();
    InstallDemo();
    ASSERT_TRUE (StartLoggedIn());
    const auto cached = juce::File (client().catalog.GetProductCacheFolder ("Images")).getChildFile ("old.png");
    ASSERT_TRUE (cached.create());

    client().catalog.DownloadProduct ("5", true);
    ASSERT_TRUE (WaitUntil ([] { return client().IsCurrentlyDownloading ("5"); }));
    // A session asks for the notifications, so a growing number of these requests shows that a new
    // one has begun.
    const auto sessionChecks = store.Requests ("/notifications").size();

    ASSERT_TRUE (ShowSettingsPage ("General"));
    ASSERT_TRUE (ClickButton (*gui().prefsPanel, "Clear Cache Files"));
    // Checked without waiting: the download must have stopped by the time the click returns, while
    // the files and the new session may take longer.
    EXPECT_FALSE (client().IsCurrentlyDownloading ("5"));
    EXPECT_TRUE (WaitUntil ([&] { return ! cached.exists(); }));
    EXPECT_TRUE (WaitUntil ([&] { return store.Requests ("/notifications").size() > sessionChecks; }));
    store.Resume();
}

// Each path runs twice in effect: first with the catalog locked, when the window must be up with
// an empty catalog and the path must not have acted, and then with the lock let go, when its
// effect must follow. A start that waited for the file would hang on the lock or leave the catalog
// filled.
TEST_F (StoreInterface, NoStartPathWaitsForTheCacheFileAndEachDoesItsPartOnceTheFileIsIn)
{
    const auto moduleFile = GetModuleFile();
    const auto previousBuild = moduleFile.getSiblingFile ("plugindatafile_previous");
    const auto cacheFile = moduleFile.getParentDirectory().getSiblingFile ("Cache").getChildFile ("Catalog.db");
    const auto picture = cacheFile.getSiblingFile ("Images/old.png");

    const auto boxIsOpen = [this] (const char* dialogId)
    { return FindWidget<SafeMsgDialog> (gui(), [&] (auto& box) { return box.GetDialogId() == dialogId; }) != nullptr; };

    size_t downloadsBefore = 0;

    struct Path
    {
        const char* name;
        // Prepare runs while no instance exists, act after the start and while the lock is held.
        // An empty act means that the start itself is the path.
        std::function<void()> prepare, act;
        std::function<bool()> hasActed;
        bool isToldApart = true; ///< Whether its effect can come from nothing else while the file is held.
    };

    // The first path has to stay first: it asks whether the store has had any download request at
    // all, which would be true from the outset after a path that downloads.
    const std::vector<Path> paths {
        { "a module that does not load",
          [&] { WriteFile (moduleFile, "damaged"), OfferDemo(); },
          {},
          [&] { return ! store.Requests ("/download").empty(); } },
        { "putting the build before back",
          [&]
          {
              WriteFile (moduleFile, "damaged");
              // With a build to go back to, the damaged module is replaced from the disk and needs
              // no download.
              WriteFile (previousBuild, BytesOf (BuiltFile ("demo/plugindatafile")));
          },
          {},
          [&]
          {
              // The file was written with revision 2, so -1 shows that the path has marked the
              // record, in memory and then on the disk. A missing record would read as 0 and not
              // pass for it.
              return client().catalog.GetPluginModuleInfo().revisionNumber == -1
                     && (int) StoredModuleRecord (cacheFile)["revisionNumber"] == -1;
          } },
        { "-finish_install",
          [&] { InstallDemo(), launchOptions.finishInstall = true; },
          {},
          [] { return LogText().contains ("Quitting After getting all machine level stuff"); } },
        { "Clear Cache Files", [&] { InstallDemo(), WriteFile (picture, "picture"); },
          [&] { ASSERT_TRUE (ShowSettingsPage ("General") && ClickButton (*gui().prefsPanel, "Clear Cache Files")); },
          [&]
          {
              // The clear takes the pictures and blanks the listing's date, but has to keep the
              // module's record, or the installed build would no longer be known.
              return boxIsOpen ("delCacheFiles") && ! picture.exists() && StoredModuleRecord (cacheFile).isValid()
                     && ReadValueTree (cacheFile)["catalog_update_date"] == "";
          } },
        { "Download all, on the toolbar", [&] { InstallDemo(), OfferDemo(); },
          [&]
          {
              // Shown by hand, because a catalog that is still empty knows of no update that would
              // bring the item up.
              gui().toolbar->ShowUpdateItem (true);
              auto* item = gui().toolbar->FindItem (ToolbarItemIDs::updateAvailable);
              ASSERT_NE (item, nullptr);
              // Behind the overflow button, in a window as narrow as the instrument's.
              if (! item->isVisible())
                  if (auto* overflow = FindWidget<juce::Button> (
                          *gui().toolbar,
                          [this] (juce::Button& button)
                          {
                              // The overflow button is a direct child of the toolbar without being
                              // one of its items, which tells it from the rest.
                              return button.getParentComponent() == gui().toolbar.get()
                                     && dynamic_cast<juce::ToolbarItemComponent*> (&button) == nullptr;
                          }))
                      Click (*overflow);

              ASSERT_TRUE (WaitUntil ([&] { return item->isShowing(); }));
              Click (*item);
          },
          [&] { return store.Requests ("/download").size() > downloadsBefore; },
          // A download of the session before, or of this session's own library, may reach the store at any time.
          false },
    };

    for (const auto& path : paths)
    {
        SCOPED_TRACE (path.name);
        // Taken before the stop, so a download that the old session still starts is counted as
        // well. That is why the toolbar path is not told apart.
        downloadsBefore = store.Requests ("/download").size();
        Stop();
        WriteCatalogFile (identity, 2);
        // Assigned as a whole so that finishInstall does not carry over from an earlier path. It
        // comes before prepare, which may set it again.
        launchOptions = { .user = store.email, .password = store.password };
        path.prepare();

        // Locked before the start, so that the cache file cannot slip in between the start and the
        // checks.
        HeldCatalog held (identity);
        StartAsInstalled();

        if (path.act)
            path.act();

        DeliverMessages();
        // The record written above would be in the catalog if the file had been read, so an empty
        // one proves that the start went on without it.
        EXPECT_TRUE (client().catalog.IsEmpty()) << "the window waited for the cache file";
        if (path.isToldApart)
            EXPECT_FALSE (path.hasActed()) << "it acted before the file was in";

        held.LetGo();
        EXPECT_TRUE (WaitUntil (path.hasActed));
    }
}

TEST_F (StoreInterface, AnEditKeptAtAQuitAfterClearingTheCacheBeforeTheCacheFileIsInComesBackAtTheNextStart)
{
    const auto lastSession = GetModuleFile().getParentDirectory().getSiblingFile ("Cache/LastSession.preset");
    const auto picture = lastSession.getSiblingFile ("Images/old.png");
    Stop();
    WriteCatalogFile (identity, 2);
    InstallDemo();
    WriteFile (picture, "picture");
    launchOptions = { .user = store.email, .password = store.password };

    {
        // Lives until the end of the block and so outlasts the stop inside it: the instance quits
        // while the catalog is still locked.
        HeldCatalog held (identity);
        StartAsInstalled();
        auto* tempo = FindWidget<ToolbarTempoControl> (gui());
        ASSERT_NE (tempo, nullptr);
        // Ten pixels up bring the tempo to 130, the value to be recognised after the restart.
        Drag (*tempo, { 0, -10 });
        DeliverMessages();
        ASSERT_EQ (core().tempo, 130.0);

        ASSERT_TRUE (ShowSettingsPage ("General") && ClickButton (*gui().prefsPanel, "Clear Cache Files"));
        DeliverMessages();
        ASSERT_TRUE (picture.exists()) << "the clear waits for the cache file";

        // The quit comes while the cache file is still held back.
        Stop();
    }

    // Checked without waiting. The holder has the last hold on the client at the end of the block,
    // so the clear must be over when that release returns.
    EXPECT_FALSE (picture.exists()) << "the clear asked for is done";
    // The edit is kept in the Cache folder, the one being cleared, so this shows that the clear
    // did not take it along.
    EXPECT_TRUE (lastSession.existsAsFile());

    StartAsInstalled();
    EXPECT_EQ (prefs().LastPresetLoadedForStandalone, lastSession.getFullPathName());
    EXPECT_EQ (core().tempo, 130.0);
    // The edit comes back as an unsaved change, not as a preset that was loaded untouched.
    EXPECT_TRUE (gui().bPresetDirty);
}

TEST_F (StoreInterface, AQuitHearsOfADownloadDecisionThatWaitsForTheCacheFileOnceItIsMadeAndOnlyAsIt)
{
    OfferStalledSetup();
    InstallDemo();
    ASSERT_TRUE (StartLoggedIn());

    // The last field is the answer expected from WhenDownloadsAreDecided, not an input of the
    // request.
    struct Decision
    {
        const char* name;
        const char* productID;
        bool force, downloads;
    };

    for (const auto& [name, productID, force, downloads] :
         { Decision { "a product asked for", "5", true, true },
           Decision { "an installer, which is never planned", "5", false, false },
           Decision { "a product that the catalog lacks", "4242", true, false } })
    {
        SCOPED_TRACE (name);
        // Puts the present items, product 5 among them, into the file that the later start reads.
        // The decision about that product depends on finding it there.
        client().catalog.WriteCatalog();
        Instance later;
        // Shared with the callback, which may still be waiting when a failed assertion ends the
        // test early.
        const auto answer = std::make_shared<std::optional<bool>>();
        const auto sessions = store.Requests ("/notifications").size();

        {
            // A later start asks for the cache file again, which stays out while the catalog is held.
            HeldCatalog held (identity);
            later.StartAsInstalled();
            client().catalog.DownloadProduct (productID, force);
            // Asked after DownloadProduct, so that there is an undecided request to wait for.
            client().catalog.WhenDownloadsAreDecided ([answer] (bool downloading) { *answer = downloading; });
            DeliverMessages();
            EXPECT_FALSE (answer->has_value()) << "answered before the decision was made";
        }

        ASSERT_TRUE (WaitUntil ([&] { return answer->has_value(); }));
        EXPECT_EQ (**answer, downloads);

        // The later start's session ends before the next, whose cache file it would otherwise put in.
        EXPECT_TRUE (WaitUntil ([&] { return store.Requests ("/notifications").size() > sessions; }));
        DeliverMessages();
        // The stalled product 5 would otherwise still be downloading in the next round, where the
        // expected answer is that nothing is.
        client().CancelDownloads();
        ASSERT_TRUE (WaitUntil ([] { return ! client().HasActiveDownloads(); }));
        later.Stop();
    }

    // Lets the store finish the answer it has held back.
    store.Resume();
}

TEST_F (StoreInterface, AClearOfTheCacheStillAskedAtAQuitWaitsForTheInstallationUnderWay)
{
    const auto download = StartAnInstallationThatHangs();
    ASSERT_NE (download, juce::File());
    const auto picture = juce::File (client().catalog.GetProductCacheFolder ("Images")).getChildFile ("old.png");
    WriteFile (picture, "picture");
    ASSERT_TRUE (ShowSettingsPage ("General") && ClickButton (*gui().prefsPanel, "Clear Cache Files"));

    // The settings live outside the cache folder: they are on the disk while the quit still waits, should it be killed.
    prefs().WindowZoom = 1.3;
    const auto settings = folders / "user/TamselAudio/NB-VEX/Settings/NB-VEX.settings";
    // The search text stops after 1.3 without a closing quote, so it also matches when the number
    // is written with more digits.
    auto savedFirst = BeforeTheInstallationEnds (
        [settings] { return settings.loadFileAsString().contains (R"("WindowZoom" val="1.3)"); });
    Stop();
    EXPECT_TRUE (savedFirst.get());

    const auto log = LogText();
    const auto installed = log.indexOf ("The download of Demo was refused: its code took longer than");
    EXPECT_GE (installed, 0);
    // The last mention of the clear is taken, so it has to come after the refusal even if the log
    // names an earlier one.
    EXPECT_GT (log.lastIndexOf ("Catalog::DeleteCache()"), installed) << "the clear came after the installation";
    EXPECT_FALSE (picture.exists());
    EXPECT_FALSE (download.getParentDirectory().exists());
}

// The counterpart of the test before: no clear is asked for, so the quit has no reason to leave
// the edit until the worker is free.
TEST_F (StoreInterface, AQuitDuringAnInstallationWithNothingLeftForTheWorkerKeepsTheEditBeforeTheInstallationEnds)
{
    ASSERT_NE (StartAnInstallationThatHangs(), juce::File());
    auto* tempo = FindWidget<ToolbarTempoControl> (gui());
    ASSERT_NE (tempo, nullptr);
    Drag (*tempo, { 0, -10 });
    DeliverMessages();
    ASSERT_TRUE (gui().bPresetDirty);

    const auto lastSession =
        juce::File (client().catalog.GetProductCacheFolder ({})).getChildFile ("LastSession.preset");
    // Removes a file that may be left from earlier, so that one seen by the watch was written by
    // this quit.
    lastSession.deleteFile();
    auto keptFirst = BeforeTheInstallationEnds ([lastSession] { return lastSession.existsAsFile(); });
    Stop();
    EXPECT_TRUE (keptFirst.get());
}

TEST_F (StoreInterface, AFirstStartAsksForTheLoginAndLoadsTheModuleWhenItHasArrived)
{
    OfferDemo();
    store.Script ("/download", { .delivery = StandInStore::Delivery::stalled });
    StartAsInstalled();
    ASSERT_TRUE (WaitFor<LoginWindow>());
    EXPECT_EQ (NumModalDialogs(), 1);

    Fill ("Email", "Player@example.test");
    // Four characters leave the Login button without effect. The fifth, typed below, enables it,
    // and Return then sends a password that the store rejects.
    Fill ("Password", "four");
    EXPECT_FALSE (ClickButton (gui(), "Login"));
    Type ("!");
    PressKey ("Return");

    auto* box = WaitForBox ("login-failed");
    ASSERT_TRUE (box && ClickButton (*box, "OK"));

    Fill ("Password", store.password);
    ASSERT_TRUE (ClickButton (gui(), "Login"));

    ASSERT_TRUE (WaitFor<juce::ProgressBar>());
    EXPECT_EQ (NumModalDialogs(), 0);
    EXPECT_EQ (SafeDialogManager::get()->backgroundAlpha, SafeDialogManager::defaultBackgroundAlpha);

    // Resumed only once some of the module has arrived, so that the installation panel has been
    // seen with a download under way.
    ASSERT_TRUE (WaitUntil ([] { return client().PercentDownloaded ("1001") > 0; }));
    store.Resume();
    // Controls appear when the module is loaded, which here happens without a restart. The note
    // below then has to sound.
    ASSERT_TRUE (WaitUntil ([this] { return panel().GetNumControls() > 0; }));
    EXPECT_FALSE (FindWidget<InstallationPanel> (gui()));

    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    EXPECT_GT (RunBlock (note, 4096).getMagnitude (0, 4096), 0.01f);

    client().sendActionMessage (MSG_RESULT_NO_INTERNET);
    DeliverMessages();
    EXPECT_EQ (NumModalDialogs(), 0) << "the closed window has stopped listening";
}

TEST_F (StoreInterface, ARestartNeedsNoWindowUntilTheTokenIsRejectedAndThenOne)
{
    InstallDemo();
    ASSERT_TRUE (StartLoggedIn());
    // The account is dropped from the command line, so the second start has nothing but the token
    // it kept.
    launchOptions = {};
    Restart();

    ASSERT_TRUE (WaitUntil ([] { return client().catalog.bAllReceived.load(); }));
    EXPECT_EQ (store.Requests ("/token/check").size(), 1u);
    EXPECT_EQ (NumModalDialogs(), 0);

    store.RevokeTokens();
    // Both requests are refused with the revoked token, and a third refusal is reported by hand
    // below. All of them together may bring up one window.
    client().UpdateCatalog (nullptr, false, {});
    client().UpdateUserStoreView (nullptr);
    ASSERT_TRUE (WaitFor<LoginWindow>());
    client().OnBadAccessToken (nullptr);
    DeliverMessages();

    EXPECT_EQ (NumModalDialogs(), 1);
    EXPECT_EQ (Field ("Email")->getText(), store.email);
}

TEST_F (StoreInterface, TheClientOutlivesAllButTheLastInstanceAndItsWindowGoesWithTheOneItCovers)
{
    // Started second, so the login window covers the fixture's own instance. Stopping that one
    // must close the window but leave the client to the other.
    Instance second;
    StartAsInstalled();
    ASSERT_TRUE (WaitFor<LoginWindow>());
    second.StartAsInstalled();

    Stop();
    EXPECT_NE (PSInternet::mInstance, nullptr);
    EXPECT_EQ (NumModalDialogs(), 0);

    second.Stop();
    EXPECT_EQ (PSInternet::mInstance, nullptr);
    EXPECT_EQ (PSPrefs::mInstance, nullptr);
}

TEST_F (StoreInterface, TheLoginWindowsLinksOpenAndTheEmptyPanelBringsItBack)
{
    StartAsInstalled();
    ASSERT_TRUE (WaitFor<LoginWindow>());

    // The address holds characters with a meaning in a query. Unescaped, the & would end the value
    // and the # would cut off the rest, so they must arrive as %26 and %23.
    Field ("Email")->setText ("a+b&c#d@example.test");
    ASSERT_TRUE (ClickButton (gui(), "Forgot your password?"));
    ASSERT_TRUE (ClickButton (gui(), "Create Account..."));
    EXPECT_THAT (opened, ElementsAre (store.Address() + "/password/reset?email=a%2Bb%26c%23d%40example.test",
                                      store.Address() + "/register"));

    PressKey ("Escape");
    ASSERT_TRUE (WaitUntil ([] { return NumModalDialogs() == 0; }));
    // Log In is the button of the empty panel. The one in the window reads Login, so the click
    // cannot be taken for the other.
    ASSERT_TRUE (WaitUntil ([this] { return ClickButton (gui(), "Log In"); }));
    EXPECT_TRUE (WaitFor<LoginWindow>());
}

TEST_F (StoreInterface, AModuleThatDoesNotLoadIsFetchedAgainAndTheEmptyPanelRetriesAFailedDownload)
{
    // Every download fails until the build is in the store, however often the session tries: after the library, and
    // again after the update check when that comes only once the first try has failed.
    const auto build = folders / "builds/plugindatafile";
    OfferDemo (build);
    WriteFile (GetModuleFile(), "damaged");
    ASSERT_TRUE (StartLoggedIn());

    // It shows at the first paint, which can come after the session's downloads have failed.
    auto* box = WaitForBox ("startupError");
    ASSERT_TRUE (box && ClickButton (*box, "OK"));
    // The damaged file is removed, so it cannot be what a later start loads.
    EXPECT_FALSE (GetModuleFile().exists());

    ASSERT_TRUE (WaitUntil ([this] { return ! store.Requests ("/download").empty(); }));
    const auto offersDownload = [this] {
        return FindWidget<juce::TextButton> (gui(), [] (auto& button) { return button.getButtonText() == "Download"; });
    };
    // The button is offered once a download has failed, so the build is put into the store only
    // after that. Written earlier, it could arrive without the click.
    ASSERT_TRUE (WaitUntil ([&] { return offersDownload() != nullptr; }));
    WriteFile (build, BytesOf (BuiltFile ("demo/plugindatafile")));
    ASSERT_TRUE (ClickButton (gui(), "Download"));
    EXPECT_TRUE (WaitUntil ([this] { return panel().GetNumControls() > 0; }));
}

TEST_F (StoreInterface, ANotificationShowsItsPictureIsMarkedReadOnceAndOpensOnlyWebLinks)
{
    store.PutImage ("art", ImageBytes (juce::PNGImageFormat()));
    store.PutNotification (JsonObject ({ { "id", 1 }, { "image_id", "art" }, { "link", "/usr/bin/id" } }));
    store.PutNotification (JsonObject (
        { { "id", 2 }, { "image_id", "art" }, { "description", "New sounds" }, { "link", "https://example.test/a" } }));

    InstallDemo();
    ASSERT_TRUE (StartLoggedIn());
    auto* dialog = WaitFor<NotificationDialog>();
    ASSERT_TRUE (dialog);
    EXPECT_EQ (dialog->getLocalBounds(), juce::Rectangle (310, 200));
    // The first notification has no description, so the dialog has its plain size and no text
    // field.
    EXPECT_FALSE (Field ("description"));

    // The link is a path on the disk and not a web address, so the click must open nothing.
    Click (*FindWidget<juce::ImageComponent> (*dialog));
    EXPECT_THAT (opened, IsEmpty());

    ASSERT_TRUE (WaitUntil ([this] { return ! store.Requests ("/1/read").empty(); }));
    // The second notification is requested once the first is marked as read, and goes into the
    // same dialog, as the count of one at the end shows.
    client().RequestNotifications();
    ASSERT_TRUE (WaitUntil ([this] { return ! store.Requests ("/2/read").empty(); }));
    ASSERT_TRUE (Field ("description"));
    EXPECT_EQ (Field ("description")->getText(), "New sounds");

    Click (*Field ("description"));
    Click (*FindWidget<juce::ImageComponent> (*dialog));
    EXPECT_THAT (opened, ElementsAre ("https://example.test/a"));
    EXPECT_EQ (store.Requests ("/read").size(), 2u);
    // Both notifications name the picture art, so it is fetched once and used again for the
    // second.
    EXPECT_EQ (store.Requests ("/images/").size(), 1u);
    EXPECT_EQ (NumModalDialogs(), 1);
}

TEST_F (StoreInterface, TheNoticeShowsCountNameAndPercentLetsClicksThroughAndHidesItself)
{
    const auto record = JsonObject ({ { "id", 5 }, { "name", "Setup" }, { "type", "software" } });
    store.Put ({ record, true, WriteFile (folders / "setup", NoiseBytes (100000)) });
    store.Script ("/download", { .delivery = StandInStore::Delivery::stalled });
    InstallDemo();
    ASSERT_TRUE (StartLoggedIn());

    auto& notice = *gui().statusNotice;
    const auto shows = [&] (const char* text)
    { return WaitUntil ([&] { return notice.isVisible() && notice.GetShownText().startsWith (text); }); };

    client().catalog.DownloadProduct ("5", true);
    ASSERT_TRUE (shows ("Downloading [ 1 / 1 ] Setup [50%] "));
    // The notice is a strip 16 pixels high along the bottom of the window.
    EXPECT_EQ (notice.getBounds(), gui().getLocalBounds().removeFromBottom (16));
    // The topmost component that takes the mouse at the notice's centre is another one, so clicks
    // reach what lies below.
    EXPECT_NE (gui().getComponentAt (notice.getBounds().getCentre()), &notice);

    store.Resume();
    ASSERT_TRUE (WaitUntil ([&] { return notice.GetShownText() == "Finished Downloading"; }));
    ASSERT_TRUE (WaitUntil ([&] { return ! notice.isVisible(); }));

    // A message of the program's own, shown for a minute, must not be replaced when the client
    // reports something.
    notice.ShowCustomMessage ("Mine", 60000);
    client().sendActionMessage (MSG_RESULT_LOGIN_FAILED);
    DeliverMessages();
    EXPECT_TRUE (shows ("Mine"));
}

namespace
{
/** What the notice shows as each of the client's messages arrives, that is once it has taken every earlier one. */
class NoticeTexts final : private juce::ActionListener
{
public:
    explicit NoticeTexts (const WebStatusNoticeWindow& shown) : notice (shown)
    {
        // Registered for as long as the object lives. The destructor asks for the client again, so
        // an instance has to be running until then.
        PSInternet::get()->addActionListener (this);
    }

    ~NoticeTexts() override { PSInternet::get()->removeActionListener (this); }

    // Each text is kept once, in the order of its first appearance, however many messages find it
    // on the screen.
    juce::StringArray texts;

private:
    void actionListenerCallback (const juce::String&) override
    {
        if (notice.isVisible())
            texts.addIfNotAlreadyThere (notice.GetShownText());
    }

    const WebStatusNoticeWindow& notice;
};
}

TEST_F (StoreInterface, TheEndOfOneDownloadShowsNoFigureOfAnotherUnderWay)
{
    OfferStalledSetup();
    const auto record = JsonObject ({ { "id", 6 }, { "name", "Extras" }, { "type", "software" } });
    store.Put ({ record, true, WriteFile (folders / "extras", NoiseBytes (100000)) });
    InstallDemo();
    ASSERT_TRUE (StartLoggedIn());

    auto& notice = *gui().statusNotice;
    client().catalog.DownloadProduct ("5", true);
    ASSERT_TRUE (WaitUntil ([&] { return notice.GetShownText().startsWith ("Downloading [ 1 / 1 ] Setup [50%] "); }));

    // The notice follows the first download, which waits at half while the second one ends.
    const NoticeTexts shown (notice);
    // The test counts on the stall covering the first download alone: Extras has to run to its end
    // while Setup waits at half.
    client().catalog.DownloadProduct ("6", true);
    // The count covers both downloads, while the name and the percentage must be those of the
    // first, which is still under way.
    const auto followedAgain = [&]
    {
        return std::any_of (shown.texts.begin(), shown.texts.end(),
                            [] (const auto& text) { return text.startsWith ("Downloading [ 2 / 2 ] Setup [50%] "); });
    };
    // The second count can show before the second download ends, so both are waited for.
    ASSERT_TRUE (WaitUntil ([&] { return followedAgain() && shown.texts.contains ("Finished Downloading"); }))
        << shown.texts.joinIntoString (" | ");
    // A bracket after the words would be a percentage, and that could only belong to the download
    // that goes on.
    EXPECT_FALSE (shown.texts.joinIntoString ("|").contains ("Finished Downloading ["))
        << shown.texts.joinIntoString (" | ");

    store.Resume();
    EXPECT_TRUE (WaitUntil ([] { return ! client().HasActiveDownloads(); }));
}

TEST_F (StoreInterface, TheUpdaterComparesVersionsAsNumbersAndOpensOnlyAWebPage)
{
    identity.version = "1.0.4";
    StartDemo();
    const auto& updater = *gui().softwareUpdater;
    EXPECT_FALSE (updater.HasUpdate());

    // Compared as text, 1.0.10 would come before 1.0.4, because 1 sorts before 4. A release with
    // two parts, as 2.0, does not count as newer than 1.0.4.
    for (const auto& [release, isNewer] : { std::pair ("1.0.10", true),
                                            { "1.1.0", true },
                                            { "2.0.0", true },
                                            { "1.0.4", false },
                                            { "0.9.9", false },
                                            { "2.0", false } })
    {
        client().catalog.UpdateOneItemCatalog (JsonObject ({ { "id", 1002 }, { "release_build", release } }), false,
                                               {});
        EXPECT_EQ (updater.HasUpdate(), isNewer) << release;
    }

    // Three calls leave two opened addresses: the store's own download page and the last address
    // as given. The path /bin/sh is not opened.
    for (const auto* address : { "", "/bin/sh", "https://example.test/get" })
    {
        client().catalog.UpdateOneItemCatalog (JsonObject ({ { "id", 1000 }, { "download_url", address } }), false, {});
        updater.DownloadInstallerInWebBrowser();
    }

    EXPECT_THAT (opened, ElementsAre (store.Address() + "/products/nb-vex/download", "https://example.test/get"));
}

TEST_F (StoreInterface, ANewUserLogsInPlaysTheInstrumentThatArrivesAndComesBackStillLoggedIn)
{
    OfferDemo();
    const DummySoundCard card;
    const auto logins = [this]
    {
        // The search also finds the token checks, whose address contains the same text, so logins
        // are counted by their exact target.
        const auto requests = store.Requests ("/oauth/token");
        return std::count_if (requests.begin(), requests.end(),
                              [] (const auto& request) { return request.target == "/oauth/token"; });
    };
    // The log spans both runs of the application, so the expected count is 1 in the first and 2 in
    // the second.
    const auto modulesLoaded = []
    {
        int count = 0;

        for (const auto& line : juce::StringArray::fromLines (LogText()))
            count += line.contains ("Loaded the module") ? 1 : 0;

        return count;
    };

    // The QWERTY keyboard's h is the A above middle C.
    const auto playsAnA = [] (const RealApplication& app)
    {
        return WaitUntil (
            [&]
            {
                app.Do ("keydown h");
                const auto audio = DummySoundCard::Record();
                app.Do ("keyup h");
                // Silence is ruled out before the pitch is measured. The tolerance of 2% accepts
                // roughly 431 to 449 Hz, while the neighbouring semitones lie near 415 and 466 Hz.
                return FirstSound (audio) >= 0
                       && std::abs (PitchOf (audio, DummySoundCard::sampleRate) / 440.0 - 1.0) < 0.02;
            });
    };

    {
        // The block ends the first application before the second starts.
        RealApplication application;
        ASSERT_TRUE (LogInThroughTheWindow (application));

        ASSERT_TRUE (WaitUntil ([&] { return modulesLoaded() == 1; }, 60000)) << application.GetOutput();
        application.Do ("key ctrl+k");
        EXPECT_TRUE (playsAnA (application));
        application.Do ("key ctrl+k");
        EXPECT_EQ (application.Quit(), 0) << application.GetOutput();
    }

    // The session is kept: the second start checks its token, asks for the library with it, and logs in no more.
    const auto listings = store.Requests ("/api/library").size();
    const RealApplication again;
    ASSERT_TRUE (WaitUntil ([&] { return modulesLoaded() == 2; }, 60000)) << again.GetOutput();
    again.Do ("key ctrl+k");
    EXPECT_TRUE (playsAnA (again));
    EXPECT_TRUE (WaitUntil ([&] { return store.Requests ("/api/library").size() > listings; }));
    EXPECT_TRUE (WaitUntil ([this] { return ! store.Requests ("/api/oauth/token/check").empty(); }));
    // One login over both runs: the second has lived on the kept token alone.
    EXPECT_EQ (logins(), 1);
}

TEST_F (StoreInterface, ClosingTheWindowDuringADownloadAsksAndOnlyYesQuits)
{
    OfferDemo();
    store.Script ("/download", { .delivery = StandInStore::Delivery::stalled });
    RealApplication application;
    ASSERT_TRUE (LogInThroughTheWindow (application));
    // The question depends on a download under way, so the window is not closed before the store
    // has been asked for one.
    ASSERT_TRUE (WaitUntil ([this] { return ! store.Requests ("/download").empty(); }, 60000));

    // The search prints the id of the matching window, or nothing, which reads as 0. The same id
    // is used below to give the question the focus.
    const auto question = [&] { return application.Do ("search --onlyvisible --name Downloads").trim(); };
    const auto isAsking = [&] { return question().getIntValue() != 0; };

    for (const auto* answer : { "n", "y" })
    {
        application.Do ("windowactivate --sync WINDOW key alt+F4");
        ASSERT_TRUE (WaitUntil (isAsking));
        // No exit code means that the application still runs. In the second round this also shows
        // that the answer n did not quit.
        ASSERT_FALSE (application.process.ExitCode());

        // A key that comes before the question has taken the focus is lost.
        const auto isAnswered = [&]
        {
            application.Do ("windowfocus " + question() + " key " + answer);
            return ! isAsking();
        };

        ASSERT_TRUE (WaitUntil (isAnswered));
    }

    // The store is still stalled here, so the quit does not depend on the download coming to its
    // end.
    EXPECT_EQ (application.process.WaitForExit(), 0) << application.GetOutput();
}

TEST_F (StoreInterface, AutomaticUpdatesAreFetchedUnaskedAndNeverUpdatesAreNot)
{
    InstallDemo();
    OfferDemo();
    ASSERT_TRUE (StartLoggedIn());
    // The session's own download of build 1 must be over, or its request could be counted as one
    // for the newer build.
    ASSERT_TRUE (WaitUntil ([] { return ! client().HasActiveDownloads(); }));

    // A newer build, seen while nothing may be fetched.
    prefs().UpdateMode = UpdateModes::never;
    store.Put ({ JsonObject ({ { "id", 1001 }, { "name", "Demo" }, { "type", "plugins" }, { "compatible_build", 2 } }),
                 true, BuiltFile ("demo/plugindatafile") });
    client().GetUserProducts (&gui(), false, {}, {});
    ASSERT_TRUE (WaitUntil ([] { return client().catalog.GetPluginModuleInfo().compatibleBuild == 2; }));
    DeliverMessages();

    const auto fetches = [this] { return store.Requests ("/1001/builds/latest/download").size(); };
    const auto before = fetches();
    gui().OnUpdateFromServer();
    DeliverMessages();
    // The same call is repeated below with the other mode, so the mode alone accounts for the
    // difference.
    EXPECT_EQ (fetches(), before);

    prefs().UpdateMode = UpdateModes::automatic;
    gui().OnUpdateFromServer();
    EXPECT_TRUE (WaitUntil ([&] { return fetches() > before; }));
    EXPECT_EQ (gui().msgBox->GetDialogId(), "") << "nothing is asked";
}

TEST_F (StoreInterface, AnUpdateThatCrashesWhileItIsLinkedIsRefusedAndTheInstrumentPlaysOnUntilAGoodOneArrives)
{
    InstallDemo();
    OfferDemo();
    ASSERT_TRUE (StartLoggedIn());

    // The store's own copy of the demo replaces the one installed here, and is loaded a second later.
    ASSERT_TRUE (WaitUntil ([] { return LogText().contains ("GuiManager::ReloadPlugin() EXIT"); }));
    // Read after the reload, so these are the bytes of the store's copy, with which the file is
    // compared after the refusal.
    const auto demo = BytesOf (GetModuleFile());

    const auto deliver = [&] (int build, const juce::File& file)
    {
        store.Put (
            { JsonObject ({ { "id", 1001 }, { "name", "Demo" }, { "type", "plugins" }, { "compatible_build", build } }),
              true, file });
        client().GetUserProducts (&gui(), false, {}, {});
        // The comma runs OnUpdateFromServer only once the record shows the new build, and then
        // waits for the downloads to end. True means that the build was delivered, not that it was
        // accepted.
        return WaitUntil ([&] { return client().catalog.GetPluginModuleInfo().compatibleBuild == build; })
               && (gui().OnUpdateFromServer(), WaitUntil ([] { return ! client().HasActiveDownloads(); }));
    };

    const auto timesLoaded = []
    {
        const auto lines = juce::StringArray::fromLines (LogText());
        return std::count_if (lines.begin(), lines.end(),
                              [] (auto& line) { return line.contains ("Loaded the module"); });
    };
    const auto loadsBefore = timesLoaded();

    const auto crashing = folders / "builds/crashing";
    packer.Write (BytesOf (BuiltFile ("crashing-constructor-module.so")), crashing);
    ASSERT_TRUE (deliver (2, crashing));
    EXPECT_TRUE (WaitUntil ([] { return LogText().contains ("refused: its code crashed while it was being linked"); }));
    DeliverMessages();
    EXPECT_GE (FirstSound (RunBlock (MidiAt (5, NoteOn (60)))), 0);
    EXPECT_EQ (BytesOf (GetModuleFile()), demo);
    // No update is left waiting either, so the next start would not meet the refused build.
    EXPECT_FALSE (GetModuleFile().getSiblingFile ("plugindatafile_update").exists());
    // An unchanged count shows that the running instrument was not reloaded, not even with its own
    // old file.
    EXPECT_EQ (timesLoaded(), loadsBefore);

    // A higher build than the refused one, so that it is due as an update again.
    ASSERT_TRUE (deliver (3, BuiltFile ("demo/plugindatafile")));
    EXPECT_TRUE (WaitUntil ([&] { return timesLoaded() == loadsBefore + 1; }));
    // The record now names build 3 as installed, which goes with the one further load counted
    // above.
    EXPECT_EQ (client().catalog.GetPluginModuleInfo().revisionNumber, 3);
    EXPECT_GE (FirstSound (RunBlock (MidiAt (5, NoteOn (60)))), 0);
}
