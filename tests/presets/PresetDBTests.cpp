/*
 * Runs the preset database on real files: a factory and a user folder of presets, an index file
 * for each collection and an XML file of favourites and recents. A test usually starts the
 * database, changes files or calls it, and compares its snapshot or the bytes on the disk, often
 * after a restart. Scans and writes go on beside the test, so Settle comes before records are
 * read, and the writer's waits before files are. Full disks, a held writer and folders that move
 * away make writes fail or wait, and the tests show which changes survive.
 */
#include "HostileTrees.h"
#include "TestPresets.h"
#include "Waiting.h"

#include "presets/PresetFiles.h"
#include "settings/PSPrefs.h"
#include "support/FileWriter.h"
#include "support/ZipArchive.h"

#include <gmock/gmock.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Takes the place of the application: it attaches itself as the database's listener, keeps the
// messages in the order they came and detaches at the end.
class PresetDatabase : public testing::Test, private juce::ActionListener
{
protected:
    PresetDatabase()
    {
        // Opening the database reads the user folder from the preferences, so they are taken first
        // and let go last, after Quit.
        PSPrefs::Retain (ProductIdentity::Instrument());
        // The counts and lists in the tests build on these three presets: two from the factory in
        // one category, the first an effect, and one of the user's.
        WritePreset (FactoryPresetFile ("Core/Pads/Glass"), "bright", presetTypeEffect);
        WritePreset (FactoryPresetFile ("Core/Pads/Warm"));
        WritePreset (UserPresetFile ("Mine/Bass/Sub"));
    }

    ~PresetDatabase() override
    {
        Quit();
        PSPrefs::Release();
    }

    static PresetDB& db() { return *zePresetDB; }
    /** A file of the user root, once what the database queued for it is on the disk. */
    static juce::File InUserRoot (const juce::String& name)
    {
        const juce::File file (PresetDB::GetDefaultPresetFolder() + name);
        FileWriter::WaitUntilWritten (file);
        return file;
    }
    static juce::File ListsFile() { return InUserRoot ("Favorites-And-Recents.xml"); }

    // The folder comes from the preferences each time, which is how a user folder chosen before a
    // restart is found again after it.
    void Open() { PresetDB::Attach (this).SetUserPresetPath (PSPrefs::get()->UserPresetFolder); }

    void Quit()
    {
        // There is no database once its last user has left, so this can be called twice, as when a
        // test quits before the destructor does.
        if (zePresetDB != nullptr)
            PresetDB::Detach (this);
    }

    void Start()
    {
        // Quitting first makes a second Start a real restart: what the new database knows can come
        // from nowhere but the disk.
        Quit();
        Open();
        db().Load();
        Settle();
    }

    static void Settle()
    {
        // Waits up to two minutes. The messages are delivered after the scan, so that its
        // announcement is in the list when a test looks.
        ASSERT_TRUE (WaitUntil ([] { return ! db().IsScanning(); }, 120000));
        DeliverMessages();
    }

    static void Rescan()
    {
        db().RequestRescan();
        Settle();
    }

    /** Every record, hidden ones too, by "Collection/Category/Display name". */
    static std::map<juce::String, TPresetStruct> Records()
    {
        std::map<juce::String, TPresetStruct> records;

        // emplace answers false for a place that is taken, so each reading of the records also
        // checks that no two share collection, category and display name.
        for (const auto& collection : db().GetSnapshot())
            for (const auto& category : collection->categories)
                for (const auto& preset : category.presets)
                    EXPECT_TRUE (
                        records.emplace (collection->name + "/" + category.name + "/" + preset.name, preset).second);

        return records;
    }

    static std::vector<juce::String> Listed()
    {
        std::vector<juce::String> places;

        // Leaves out hidden presets and those whose record has no file any more. The map is sorted
        // by place, and so is the result, which the expected lists rely on.
        for (const auto& [place, preset] : Records())
            if (! preset.fakeDeleted && preset.location.isNotEmpty())
                places.push_back (place);

        return places;
    }

    // at() throws for an unknown place, which ends the test as a failure instead of giving an
    // empty ID.
    static juce::String IdOf (const juce::String& place) { return Records().at (place).presetID; }

    static std::vector<juce::String> NamesOf (const std::vector<TPresetStruct>& presets)
    {
        std::vector<juce::String> names;

        for (const auto& preset : presets)
            names.push_back (preset.name);

        return names;
    }

    /** Saves the user's own version of the factory preset Glass. */
    static TPresetStruct EditGlass()
    {
        // The copy keeps the factory preset's ID and file name but has a display name, keywords
        // and a type of its own, so the two can be matched by path or ID but not by display name.
        // What is returned is the record as AddPreset left it.
        auto preset = Records().at ("Core/Pads/Glass");
        preset.location = db().GetUserPresetPathFromFactoryPreset (preset.location);
        preset.name = preset.displayName = "My Glass";
        preset.optionalKeywords = "dull";
        preset.presetType = presetTypeInstrument;
        WriteFile (preset.location, PresetBytes (preset.name, preset.optionalKeywords));
        db().AddPreset (preset);
        return preset;
    }

    bool Import (const std::vector<ZipItem>& items, const juce::String& name, bool factory)
    {
        const ZipArchive zip (WriteZip (folders / "import.zip", items));
        const bool imported = db().ImportCollection (zip, name, factory);
        // Waits after a failed import as well, so the caller can compare records at once. The
        // archive lives until then.
        Settle();
        return imported;
    }

    static ZipItem Entry (const juce::String& path)
    {
        // "Keys/Tine" becomes the entry "Keys/Tine.nbvexpreset", holding a preset named Tine.
        return { path + ".nbvexpreset", PresetBytes (path.fromLastOccurrenceOf ("/", false, false)) };
    }

    /** A replaced file is a new one, even with the same bytes and time. */
    static ino_t IdentityOf (const juce::File& file)
    {
        struct stat status = {};
        EXPECT_EQ (stat (file.getFullPathName().toRawUTF8(), &status), 0);
        return status.st_ino;
    }

    // A member, so it goes after the destructor's body: the database has quit before its folders
    // are removed.
    TemporaryFolders folders;
    std::vector<juce::String> messages;
    // Called from within the callback, so a test can look at the database at the very moment it
    // announces something.
    std::function<void()> onMessage = [] {};

private:
    void actionListenerCallback (const juce::String& message) override
    {
        messages.push_back (message);
        onMessage();
    }
};
}

TEST_F (PresetDatabase, AFirstStartIndexesBothRootsAndNothingElse)
{
    const auto whole = PresetBytes ("Cut");
    // Nine bytes short, so the preset cannot be read whole. It must stay out of the list, but its
    // file stays on the disk.
    const auto cut = WriteFile (UserPresetFile ("Mine/Bass/Cut"), { whole.getData(), whole.getSize() - 9 });
    WriteFile (UserPresetFile ("Mine/Junk/Text"), "not a preset at all");
    // A readable tree without a name or type is taken in, named after its file and counted as an
    // instrument.
    WriteFile (UserPresetFile ("Mine/Bass/Bare"), ValueTreeToBytes (juce::ValueTree ("main")));
    WriteFile (InUserRoot ("Mine/Bass/Other.preset"), whole);
    WriteFile (UserPresetFile ("Mine/Bass/Wide"), HostileTrees::FlatPreset (10'001));
    // 500,000 characters, of which the list shows the first mostPresetNameCharacters.
    const auto longName = juce::String::repeatedString ("long ", 100'000);
    WriteFile (UserPresetFile ("Mine/Long/Named"), PresetBytes (longName));

    // A preset counts when it lies exactly two folders below the root. Mine/Loose is one short and
    // Mine/Bass/Deep/Down one too deep; the other two have the right depth but a collection name
    // that is not accepted.
    for (const auto* place : { "__Module_Presets__/A/B", "Mine/Loose", "Mine/Bass/Deep/Down", "?/Pads/Nameless" })
        WritePreset (UserPresetFile (place));

    Start();

    EXPECT_THAT (Listed(), ElementsAre ("Core/Pads/Glass", "Core/Pads/Warm", "Mine/Bass/Bare", "Mine/Bass/Sub",
                                        "Mine/Long/" + longName.substring (0, mostPresetNameCharacters)));
    EXPECT_THAT (messages, ElementsAre (PDB_UPDATE_EVERYTHING));
    EXPECT_EQ (db().NumCollections(), 3);
    // A category comes from presets that can be read, not from the folder, so Junk does not exist.
    EXPECT_EQ (db().GetCategoryIndex (db().GetCollectionIndex ("Mine"), "Junk", false), -1);
    EXPECT_TRUE (cut.existsAsFile());
    EXPECT_EQ (Records().at ("Mine/Bass/Bare").presetType, presetTypeInstrument);

    const int core = db().GetCollectionIndex ("Core");
    TPresetStruct glass, byPath;
    ASSERT_TRUE (db().GetPresetInfo (core, 0, db().GetPresetIndex (core, 0, "Glass"), glass));
    // The database makes up the ID, so it is compared with itself here. The other fields are all
    // given.
    EXPECT_EQ (glass, (TPresetStruct { "Core", "Pads", "Glass", "Glass",
                                       FactoryPresetFile ("Core/Pads/Glass").getFullPathName(), "bright",
                                       glass.presetID, presetTypeEffect, false, false }));
    EXPECT_TRUE (db().GetPresetByPath (glass.location, byPath));
    EXPECT_EQ (byPath, glass);
    EXPECT_FALSE (db().GetPresetByPath ((folders / "Core/Pads/Glass.nbvexpreset").getFullPathName(), byPath));
    // Pads has two presets, so 2 is one past the end. The record must survive both failed
    // look-ups, as its ID is used again below.
    EXPECT_FALSE (db().GetPresetInfo (core, 0, 2, glass));
    EXPECT_FALSE (db().GetPresetInfo (-1, 0, 0, glass));

    const auto stored = ReadValueTree (InUserRoot ("Core.presetdb"));
    const auto node =
        stored.getChildWithName ("Collection_PresetTree").getChildWithName ("Pads").getChildWithName ("Glass");
    juce::StringArray keys;

    // The properties are gathered in their stored order, so a change of order fails the comparison
    // just as a missing one does.
    for (int i = 0; i < node.getNumProperties(); ++i)
        keys.add (node.getPropertyName (i).toString());

    EXPECT_EQ (stored["Collection_Name"].toString(), "Core");
    EXPECT_EQ (node["id"].toString(), glass.presetID);
    EXPECT_EQ (keys.joinIntoString (" "),
               "id presetType optionalKeywords displayName preset_File_Version location file_date isfactorypreset");
}

TEST_F (PresetDatabase, ARestartKeepsEveryIDAndReadsOnlyNewerFiles)
{
    const auto time = juce::Time::getCurrentTime() - juce::RelativeTime::hours (3);
    const auto sub = UserPresetFile ("Mine/Bass/Sub");
    const auto warm = FactoryPresetFile ("Core/Pads/Warm");
    // Both files are dated three hours before the index is made, so that afterwards an unchanged
    // date and a newer one can be told apart.
    sub.setLastModificationTime (time);
    warm.setLastModificationTime (time);
    Start();
    auto expected = Records();
    Quit();

    // If this one were opened, its entry would go.
    WriteFile (sub, "junk").setLastModificationTime (time);
    // Written now, so its date is newer and it is read again. Just the keywords may differ: the ID
    // must be the old one.
    WritePreset (warm, "new words");
    expected.at ("Core/Pads/Warm").optionalKeywords = "new words";
    Start();
    EXPECT_EQ (Records(), expected);

    // Loading a second time while it runs must neither double the records nor change them.
    db().Load();
    Settle();
    EXPECT_EQ (Records(), expected);
    EXPECT_EQ (db().NumCollections(), 3);
}

TEST_F (PresetDatabase, APresetSavedAsTheDatabaseOpensKeepsTheStoredIDsOfItsCollection)
{
    // Enough for the stored lists to take a while to read.
    for (int i = 0; i < 2000; ++i)
        WritePreset (UserPresetFile ("Mine/Bass/" + juce::String (i)));

    Start();
    const auto subID = IdOf ("Mine/Bass/Sub");
    Quit();

    Open();
    db().Load();
    TPresetStruct low { "Mine", "Bass", "Low", "Low", WritePreset (UserPresetFile ("Mine/Bass/Low")).getFullPathName(),
                        "",     "" };
    // Comes while the stored lists may still be loading. If the save made the collection afresh,
    // Sub would get a new ID.
    db().AddPreset (low);
    Settle();

    EXPECT_EQ (IdOf ("Mine/Bass/Sub"), subID);
    // The fixture's three, the 2000 from the loop and Low.
    EXPECT_EQ (Listed().size(), 3u + 2000 + 1);
}

TEST_F (PresetDatabase, AScanFollowsFilesThatComeAndGo)
{
    WritePreset (UserPresetFile ("Mine/Leads/Saw"));
    Start();
    const auto glassID = IdOf ("Core/Pads/Glass");

    // Months count from 0, so this is January 2020, long before the index was made. The user's
    // copy has to be noticed although its date is old, and it takes over the factory preset's ID.
    WritePreset (UserPresetFile ("Core/Pads/Glass"), "mine").setLastModificationTime (juce::Time (2020, 0, 1, 0, 0));
    FactoryPresetFile ("Core/Pads/Warm").deleteFile();
    UserPresetFile ("Mine/Leads/Saw").deleteFile();
    Rescan();
    // A second scan over the same files must leave the outcome of the first alone.
    Rescan();

    const auto glass = Records().at ("Core/Pads/Glass");
    EXPECT_THAT (Listed(), ElementsAre ("Core/Pads/Glass", "Mine/Bass/Sub"));
    EXPECT_EQ (glass.presetID, glassID);
    EXPECT_EQ (glass.optionalKeywords, "mine");
    EXPECT_TRUE (glass.editedFactoryPreset);
    // The record of the missing factory file is kept though no longer listed, whereas the user's
    // emptied category is gone.
    EXPECT_EQ (Records().count ("Core/Pads/Warm"), 1u);
    EXPECT_EQ (db().GetCategoryIndex (db().GetCollectionIndex ("Mine"), "Leads", false), -1);

    // Nor may the favourite bring its collection back.
    db().SetFavorite (IdOf ("Mine/Bass/Sub"), true);
    InUserRoot ("Mine").deleteRecursively();
    Rescan();
    Start();

    EXPECT_EQ (db().GetCollectionIndex ("Mine"), -1);
    EXPECT_FALSE (InUserRoot ("Mine").exists());
    EXPECT_FALSE (InUserRoot ("Mine.presetdb").exists());
    EXPECT_THAT (db().GetFavoritePresets(), IsEmpty());
}

TEST_F (PresetDatabase, ADeletedFactoryPresetStaysHiddenUntilItIsRestored)
{
    const auto factoryBytes = BytesOf (FactoryPresetFile ("Core/Pads/Glass"));
    WritePreset (UserPresetFile ("Core/Pads/Own"));
    Start();
    const auto original = Records();

    auto edited = EditGlass();
    auto warm = Records().at ("Core/Pads/Warm");
    EXPECT_TRUE (edited.editedFactoryPreset);
    // Deleting the edited preset removes the user's copy and hides the factory preset behind it,
    // so the record handed in ends hidden and points at the factory file again.
    EXPECT_TRUE (db().DeletePreset (edited, true));
    EXPECT_TRUE (db().DeletePreset (warm, false));
    EXPECT_TRUE (edited.fakeDeleted);
    EXPECT_EQ (edited.location, original.at ("Core/Pads/Glass").location);
    EXPECT_FALSE (UserPresetFile ("Core/Pads/Glass").exists());

    // Neither another scan nor a restart may take the factory files, which are still there, for
    // new presets.
    Rescan();
    Rescan();
    Start();
    EXPECT_THAT (Listed(), ElementsAre ("Core/Pads/Own", "Mine/Bass/Sub"));

    db().RestoreCollectionFromFactory ("Core", true);
    Settle();
    // Whole records are compared, so the IDs must be the old ones too and nothing of My Glass may
    // be left.
    EXPECT_EQ (Records(), original);
    EXPECT_EQ (BytesOf (FactoryPresetFile ("Core/Pads/Glass")), factoryBytes);
}

TEST_F (PresetDatabase, RestoringAnEditedPresetDeletesTheCopyAndBringsBackTheFactoryRecord)
{
    Start();
    const auto original = Records();

    auto edited = EditGlass();
    EXPECT_TRUE (db().RestoreFactoryPreset (edited));
    // The record passed in is overwritten with the factory's, so the caller can go on using it.
    EXPECT_EQ (edited, original.at ("Core/Pads/Glass"));

    // A preset of the user's has no factory version to go back to.
    auto own = original.at ("Mine/Bass/Sub");
    EXPECT_FALSE (db().RestoreFactoryPreset (own));

    EditGlass();
    db().RestoreAllFromFactory();
    Settle();
    EXPECT_EQ (Records(), original);
    EXPECT_FALSE (UserPresetFile ("Core/Pads/Glass").exists());
}

TEST_F (PresetDatabase, DeletingRemovesUserFilesOnly)
{
    WritePreset (UserPresetFile ("Core/Pads/Own"));
    // File names and display names cross over: the file Old shows as Deep, and the file Deep shows
    // as Deeper.
    WriteFile (UserPresetFile ("Mine/Bass/Old"), PresetBytes ("Deep"));
    WriteFile (UserPresetFile ("Mine/Bass/Deep"), PresetBytes ("Deeper"));
    Start();

    // A record that names a category its preset is not in must delete nothing.
    auto misplaced = Records().at ("Mine/Bass/Sub");
    misplaced.category = "Pads";
    EXPECT_FALSE (db().DeletePreset (misplaced, true));

    // Its own file is gone, and another preset's file has its display name.
    auto stale = Records().at ("Mine/Bass/Deep");
    UserPresetFile ("Mine/Bass/Old").deleteFile();
    // The missing file counts as deleted. Finding it by display name instead would remove the file
    // Deep, which is another preset's.
    EXPECT_TRUE (db().DeletePreset (stale, true));
    EXPECT_TRUE (UserPresetFile ("Mine/Bass/Deep").exists());

    // The factory root moves away from the files that are indexed.
    const auto warm = FactoryPresetFile ("Core/Pads/Warm");
    PSPrefs::get()->bWriteSharedLogin = true;
    db().DeleteCategory ("Core", "Pads");
    db().DeleteCategory ("Mine", "Bass");

    EXPECT_THAT (Listed(), IsEmpty());
    EXPECT_TRUE (warm.exists());
    EXPECT_TRUE (Records().at ("Core/Pads/Warm").fakeDeleted);
    EXPECT_FALSE (UserPresetFile ("Core/Pads/Own").exists());
    EXPECT_FALSE (UserPresetFile ("Mine/Bass/Sub").exists());
    EXPECT_EQ (db().GetCategoryIndex (db().GetCollectionIndex ("Mine"), "Bass", false), -1);
}

TEST_F (PresetDatabase, APresetWhoseFileCannotBeDeletedStaysListed)
{
    Start();

    auto preset = Records().at ("Mine/Bass/Sub");
    const auto folder = InUserRoot ("Mine/Bass");
    // On Unix, removing a file takes write permission for its folder, not for the file.
    folder.setReadOnly (true);

    // Permissions do not stop an administrator, who therefore acts as nobody for the moment.
    constexpr uid_t nobody = 65534;
    // setfsuid returns the previous user and acts on the calling thread alone, so the other
    // threads keep their rights. Both this and the folder are put back before the check, or the
    // clean-up would fail too.
    const auto user = (uid_t) setfsuid (nobody);
    EXPECT_FALSE (db().DeletePreset (preset, true));
    setfsuid (user);
    folder.setReadOnly (false);

    EXPECT_THAT (Listed(), testing::Contains ("Mine/Bass/Sub"));
}

TEST_F (PresetDatabase, ASavedPresetIsListedOnceUnderTheNamesOfItsFolders)
{
    WritePreset (UserPresetFile ("AB/Pads/First"));
    Start();

    // A colon and a slash are dropped from folder names, so "A:B" is the folder AB. That
    // collection is already known, so the preset joins it and takes the names of the folders.
    TPresetStruct preset { "A:B", "C/D", "New", "New", WritePreset (UserPresetFile ("AB/CD/New")).getFullPathName(),
                           "",    "1234" };
    db().AddPreset (preset);
    EXPECT_EQ (preset.collection + "/" + preset.category, "AB/CD");

    // No collection belongs to the folder EF yet, so the new one keeps the name it was given,
    // colon included, even after a restart.
    TPresetStruct other {
        "E:F", "Keys", "Tine", "Tine", WritePreset (UserPresetFile ("EF/Keys/Tine")).getFullPathName(), "", "5678"
    };
    db().AddPreset (other);
    const auto beforeScan = Records();
    Start();

    EXPECT_EQ (Records(), beforeScan);
    EXPECT_EQ (IdOf ("AB/CD/New"), "1234");
    EXPECT_EQ (IdOf ("E:F/Keys/Tine"), "5678");
}

TEST_F (PresetDatabase, FavoritesAreSortedAnnouncedAndStoredInTheirFormat)
{
    WritePreset (UserPresetFile ("Mine/Bass/Pad 10"));
    WritePreset (UserPresetFile ("Mine/Bass/pad 9"));
    Start();
    messages.clear();

    // Four messages are expected: a star each for Pad 10, pad 9 and Warm, and the one taken from
    // Warm. The second star for pad 9 and the unknown ID change nothing and are not announced.
    for (const auto* place : { "Mine/Bass/Pad 10", "Mine/Bass/pad 9", "Mine/Bass/pad 9", "Core/Pads/Warm" })
        db().SetFavorite (IdOf (place), true);

    db().SetFavorite ("unknown", true);
    db().SetFavorite (IdOf ("Core/Pads/Warm"), false);
    DeliverMessages();
    EXPECT_EQ (messages.size(), 4u);
    // Sorted without regard to case and with numbers by value, so 9 comes before 10.
    EXPECT_THAT (NamesOf (db().GetFavoritePresets()), ElementsAre ("pad 9", "Pad 10"));

    // One whose file has gone is written as it was known.
    const auto missing = IdOf ("Mine/Bass/pad 9");
    UserPresetFile ("Mine/Bass/pad 9").deleteFile();
    db().AddRecentPreset (IdOf ("Core/Pads/Warm"), false);

    const auto bytes = BytesOf (ListsFile());
    const auto xml = juce::parseXML (ListsFile());
    ASSERT_NE (xml, nullptr);
    // The text is compared down to its line ends and indents, and below, the zero byte that closes
    // the file, so the format cannot drift unnoticed.
    EXPECT_TRUE (bytes.toString().startsWith (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Stuff>\r\n  <Favorites>\r\n    <f0 id=\"" + missing
        + "\" name=\"pad 9\" category=\"Bass\""));
    EXPECT_TRUE (
        bytes.toString().contains ("<f1 id=\"" + IdOf ("Mine/Bass/Pad 10") + "\" name=\"Pad 10\" category=\"Bass\""));
    EXPECT_TRUE (bytes.toString().contains ("<RecentPresets>\r\n    <r0 presetID=\"" + IdOf ("Core/Pads/Warm")
                                            + "\" timeUsed=\""));
    EXPECT_EQ (bytes[bytes.getSize() - 1], 0);
}

TEST_F (PresetDatabase, TheTwentyNewestRecentsKeepTheirOrderAndRewriteNoCollection)
{
    for (int i = 0; i <= 20; ++i)
        WritePreset (UserPresetFile ("Mine/Many/" + juce::String (i)));

    Start();
    messages.clear();
    const auto collectionFile = IdentityOf (InUserRoot ("Mine.presetdb"));

    for (int i = 0; i <= 20; ++i)
    {
        db().AddRecentPreset (IdOf ("Mine/Many/" + juce::String (i)), i == 0);
        // The same identity after each use means that the collection's file was not written again.
        ASSERT_EQ (IdentityOf (InUserRoot ("Mine.presetdb")), collectionFile);
    }

    const auto listsBytes = BytesOf (ListsFile());
    // Preset 5 is in the list already, so it just moves to the front, and the lists' file is not
    // written for that. The restart below shows that the new order is stored by then.
    db().AddRecentPreset (IdOf ("Mine/Many/5"), true);
    DeliverMessages();
    EXPECT_THAT (messages, ElementsAre (PDB_UPDATE_RECENT));
    EXPECT_EQ (BytesOf (ListsFile()), listsBytes);

    const auto names = NamesOf (db().GetRecentPresets());
    ASSERT_EQ (names.size(), 20u);
    // The 21 uses leave 20 down to 1, as 0 was the oldest and fell out. With 5 moved up, the list
    // starts 5, 20 and still ends with 1.
    EXPECT_EQ (names[0] + " " + names[1] + " " + names[19], "5 20 1");

    Rescan();
    EXPECT_EQ (NamesOf (db().GetRecentPresets()), names);
    Start();
    EXPECT_EQ (NamesOf (db().GetRecentPresets()), names);

    // A file may hold more, which reading keeps, and so does a move to the front that no file holds yet.
    juce::String recents;

    // All entries have the same time, so their order in the file is what decides. Moving 7 to the
    // front then gives 7, 0 and so on, with 20 still last and none of the 21 dropped.
    for (int i = 0; i <= 20; ++i)
        recents << "<r" << i << " presetID=\"" << IdOf ("Mine/Many/" + juce::String (i))
                << "\" timeUsed=\"20240131T142305.123+0100\"/>";

    Quit();
    WriteFile (ListsFile(), ("<Stuff><RecentPresets>" + recents + "</RecentPresets></Stuff>").toRawUTF8());
    Start();
    ASSERT_EQ (db().GetRecentPresets().size(), 21u);
    db().AddRecentPreset (IdOf ("Mine/Many/7"), false);
    Rescan();
    const auto moved = NamesOf (db().GetRecentPresets());
    ASSERT_EQ (moved.size(), 21u);
    EXPECT_EQ (moved[0] + " " + moved[1] + " " + moved[20], "7 0 20");
}

TEST_F (PresetDatabase, ListsThatCannotBeReadAreTakenForEmptyAndKeptAsideBeforeTheNextWrite)
{
    Start();
    db().SetFavorite (IdOf ("Core/Pads/Glass"), true);
    Quit();

    // A processing instruction inside an element, with text after it, which the framework could never finish reading.
    const auto* damaged = "<Stuff><?x?>text<Favorites/></Stuff>";
    WriteFile (ListsFile(), damaged);
    Start();
    EXPECT_THAT (db().GetFavoritePresets(), IsEmpty());

    // The next change needs the file's place, so the damaged one is renamed first. Exactly one
    // copy is expected, with its bytes unchanged.
    db().SetFavorite (IdOf ("Core/Pads/Warm"), true);
    const auto kept = ListsFile().getParentDirectory().findChildFiles (juce::File::findFiles, false,
                                                                       "Favorites-And-Recents.xml (unreadable *)");
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (BytesOf (kept[0]), Bytes (damaged));
    EXPECT_TRUE (ListsFile().loadFileAsString().contains ("Warm"));
}

TEST_F (PresetDatabase, FavoritesAndRecentsSurviveTheLossOfTheCollectionFiles)
{
    Start();
    db().SetFavorite (IdOf ("Core/Pads/Glass"), true);
    db().AddRecentPreset (IdOf ("Mine/Bass/Sub"), true);
    Quit();

    // One index is damaged and the other is gone, so the IDs in them are lost. The favourites and
    // recents must still find their presets.
    auto cut = BytesOf (InUserRoot ("Core.presetdb"));
    cut.setSize (cut.getSize() - 20);
    WriteFile (InUserRoot ("Core.presetdb"), cut);
    InUserRoot ("Mine.presetdb").deleteFile();

    // A write before any scan.
    Open();
    db().LoadRecentsAndFavorites();
    // No preset is known at this point. Writing just the entries that match a preset would empty
    // the file, so those that were read must be written back as they are.
    db().Save (true, true);

    // Checked at each message: whoever is told of a change and asks for the favourites then must
    // already find the star in place.
    onMessage = [] { EXPECT_THAT (NamesOf (db().GetFavoritePresets()), ElementsAre ("Glass")); };
    Start();

    EXPECT_THAT (Listed(), ElementsAre ("Core/Pads/Glass", "Core/Pads/Warm", "Mine/Bass/Sub"));
    EXPECT_TRUE (db().IsFavorite (IdOf ("Core/Pads/Glass")));
    EXPECT_THAT (NamesOf (db().GetRecentPresets()), ElementsAre ("Sub"));

    // What the cut file held is kept, once, where no later start reads it again.
    Start();
    const auto kept = InUserRoot ("").findChildFiles (juce::File::findFiles, false, "Core.presetdb (unreadable *)");
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (BytesOf (kept[0]), cut);
}

TEST_F (PresetDatabase, ListEntriesOutlastMissingFilesButNotTheUsersDeletion)
{
    Start();
    db().SetFavorite (IdOf ("Core/Pads/Glass"), true);
    db().SetFavorite (IdOf ("Mine/Bass/Sub"), true);
    db().AddRecentPreset (IdOf ("Core/Pads/Warm"), false);

    // The factory folder goes away while the application runs, and it quits and starts again without it.
    const juce::File factory (PresetDB::GetFactoryPresetFolder());
    const auto away = folders / "away";
    // The scan, the quit, the start and the save that follow each pass without the factory
    // presets, and any of them could drop their entries.
    ASSERT_TRUE (factory.moveFileTo (away));
    Rescan();
    Quit();
    Start();
    db().Save (true, true);

    ASSERT_TRUE (away.moveFileTo (factory));
    Rescan();
    Start();
    EXPECT_THAT (NamesOf (db().GetFavoritePresets()), ElementsAre ("Glass", "Sub"));
    EXPECT_THAT (NamesOf (db().GetRecentPresets()), ElementsAre ("Warm"));

    // A new preset in the place of one the user deleted is not the old favourite: the file forgets it at once, for a
    // process that never quits.
    WritePreset (UserPresetFile ("Mine/Keys/Tine"));
    Rescan();
    // Two ways to delete, a single preset and a whole category, which must both take the entries
    // out of the file.
    const std::vector<std::pair<juce::String, std::function<void (TPresetStruct&)>>> deletions {
        { "Mine/Bass/Sub", [] (TPresetStruct& preset) { EXPECT_TRUE (db().DeletePreset (preset, true)); } },
        { "Mine/Keys/Tine", [] (TPresetStruct& preset) { db().DeleteCategory (preset.collection, preset.category); } },
    };

    for (const auto& [place, remove] : deletions)
    {
        auto preset = Records().at (place);
        db().SetFavorite (preset.presetID, true);
        db().AddRecentPreset (preset.presetID, false);
        ASSERT_TRUE (ListsFile().loadFileAsString().contains (preset.presetID)) << place;

        remove (preset);
        EXPECT_FALSE (ListsFile().loadFileAsString().contains (preset.presetID)) << place;
        // A new file at the same place and with the same name, which the scan after the loop
        // finds. It must not get the old star or the old use.
        WritePreset (UserPresetFile (place));
    }

    Rescan();
    Start();
    EXPECT_THAT (NamesOf (db().GetFavoritePresets()), ElementsAre ("Glass"));
    EXPECT_THAT (NamesOf (db().GetRecentPresets()), ElementsAre ("Warm"));
}

TEST_F (PresetDatabase, AStarThatNoFileHoldsYetFollowsItsPresetToANewID)
{
    Start();
    const auto oldID = IdOf ("Mine/Bass/Sub");
    db().SetFavorite (IdOf ("Core/Pads/Glass"), true);
    ASSERT_TRUE (ListsFile().existsAsFile());

    {
        const FullDisk full;
        db().SetFavorite (oldID, true);
        // The wait belongs inside the block, so that the write is tried, and fails, while the disk
        // is still full.
        FileWriter::WaitForAll();
        DeliverMessages();
    }

    ASSERT_FALSE (ListsFile().loadFileAsString().contains (oldID));

    // The preset's file is missed by one scan and found again by the next, as a preset with a new ID.
    const auto file = UserPresetFile ("Mine/Bass/Sub");
    const auto aside = folders / "Sub.nbvexpreset";
    // One scan without the file makes the database drop the preset, and the next gives it a new
    // ID.
    ASSERT_TRUE (file.moveFileTo (aside));
    Rescan();
    ASSERT_TRUE (aside.moveFileTo (file));
    Rescan();
    const auto newID = IdOf ("Mine/Bass/Sub");
    ASSERT_NE (newID, oldID);
    ASSERT_TRUE (db().IsFavorite (newID));

    // Reads the file again, which knows nothing of this star. The star that was not written yet
    // must be kept and carried to the new ID.
    db().LoadRecentsAndFavorites();
    EXPECT_TRUE (db().IsFavorite (newID));
    Start();
    EXPECT_TRUE (db().IsFavorite (IdOf ("Mine/Bass/Sub")));
}

TEST_F (PresetDatabase, AFullDiskKeepsTheStoredFilesAndTheChangesAreWrittenLater)
{
    Start();
    db().SetFavorite (IdOf ("Core/Pads/Glass"), true);
    const auto collectionBytes = BytesOf (InUserRoot ("Core.presetdb"));
    const auto listsBytes = BytesOf (ListsFile());

    {
        const FullDisk full;
        auto warm = Records().at ("Core/Pads/Warm");
        db().DeletePreset (warm, false);
        db().SetFavorite (IdOf ("Mine/Bass/Sub"), true);
        Rescan();
        FileWriter::WaitForAll(); // On the full disk.
        DeliverMessages();
    }

    // A failed write must leave the earlier file whole, so the bytes are those from before the
    // disk filled up.
    EXPECT_EQ (BytesOf (InUserRoot ("Core.presetdb")), collectionBytes);
    EXPECT_EQ (BytesOf (ListsFile()), listsBytes);

    // The disk has room again, so the changes still held in memory can be stored on the way out
    // and read back.
    Start();
    EXPECT_TRUE (Records().at ("Core/Pads/Warm").fakeDeleted);
    EXPECT_THAT (NamesOf (db().GetFavoritePresets()), ElementsAre ("Glass", "Sub"));
}

TEST_F (PresetDatabase, ANewUserRootKeepsIDsAndHiddenPresetsOverARestart)
{
    Start();
    const auto glassID = IdOf ("Core/Pads/Glass");
    auto warm = Records().at ("Core/Pads/Warm");
    db().DeletePreset (warm, false);
    db().Save (true, false);

    const auto factoryRoot = PresetDB::GetFactoryPresetFolder();

    // Nothing at all, the factory folder in capitals and without its closing slash, and a folder
    // within it. A missing folder is accepted further down, so the capitals are refused because
    // the comparison ignores case.
    for (const auto& refused :
         { juce::String(), factoryRoot.toUpperCase(), factoryRoot.dropLastCharacters (1), factoryRoot + "Core" })
        EXPECT_FALSE (db().SetUserPresetPath (refused)) << refused;

    WritePreset (folders / "elsewhere/Theirs/Keys/Tine.nbvexpreset");
    EXPECT_TRUE (db().SetUserPresetPath ((folders / "elsewhere").getFullPathName()));
    Settle();
    Start();

    EXPECT_EQ (PSPrefs::get()->getUserSettings()->getValue ("UserPresetFolder"),
               folders.root.getFullPathName() + "/elsewhere/");
    // Mine is gone since its folder is no longer read, and Warm is still hidden although the
    // folder that first recorded that has been left.
    EXPECT_THAT (Listed(), ElementsAre ("Core/Pads/Glass", "Theirs/Keys/Tine"));
    EXPECT_EQ (IdOf ("Core/Pads/Glass"), glassID);

    // A folder that does not exist is accepted, but the default one is used instead.
    EXPECT_TRUE (db().SetUserPresetPath ((folders / "missing").getFullPathName()));
    EXPECT_EQ (db().GetUserPresetPath(), PresetDB::GetDefaultPresetFolder());
}

TEST_F (PresetDatabase, OneScanFindsAMovedUserFolderAndTheFactoryPresetBehindALostCopy)
{
    Start();
    const auto sub = IdOf ("Mine/Bass/Sub");
    const auto edited = EditGlass();
    db().SetFavorite (sub, true);
    db().SetFavorite (edited.presetID, true);

    const auto moved = folders / "moved";
    FileWriter::WaitForAll(); // The user moves it well after the stars were written.
    // The index moves along with the folder and still names this copy. A single scan has to follow
    // the move and also fall back to the factory preset, ID and star included.
    ASSERT_TRUE (juce::File (edited.location).deleteFile());
    ASSERT_TRUE (juce::File (db().GetUserPresetPath()).moveFileTo (moved));
    ASSERT_TRUE (db().SetUserPresetPath (moved.getFullPathName()));
    Settle();

    ASSERT_THAT (Listed(), ElementsAre ("Core/Pads/Glass", "Core/Pads/Warm", "Mine/Bass/Sub"));
    EXPECT_EQ (IdOf ("Mine/Bass/Sub"), sub);
    EXPECT_THAT (NamesOf (db().GetFavoritePresets()), ElementsAre ("Glass", "Sub"));
}

TEST_F (PresetDatabase, AStarStillWaitingWhenTheUserFolderMovesGoesToTheNewFolderAndTheOldOneStaysGone)
{
    Start();

    // The writer's one thread is held as a slow disk would hold it: by a write that fails and waits in its undo.
    for (const bool writerReachesItFirst : { false, true })
    {
        SCOPED_TRACE (writerReachesItFirst ? "tried in the folder that is gone" : "still waiting");
        const juce::String preset = writerReachesItFirst ? "Core/Pads/Glass" : "Mine/Bass/Sub";
        const auto name = preset.fromLastOccurrenceOf ("/", false, false);
        const juce::File from (db().GetUserPresetPath());
        const auto to = folders / (writerReachesItFirst ? "second" : "first");

        // The held write occupies the writer, so the star set below has to queue behind it.
        HeldWriter held (folders / "nowhere/held");
        ASSERT_TRUE (WaitUntil ([&] { return held.IsHolding(); }));

        db().SetFavorite (IdOf (preset), true);
        ASSERT_TRUE (from.moveFileTo (to));

        if (writerReachesItFirst)
        {
            held.LetGo();
            FileWriter::WaitUntilWritten (from.getChildFile ("Favorites-And-Recents.xml"));
        }

        // In the first pass the star's write is still waiting for the old path when the folder
        // changes. In the second it was tried there and failed.
        ASSERT_TRUE (db().SetUserPresetPath (to.getFullPathName()));

        if (! writerReachesItFirst)
            held.LetGo();

        FileWriter::WaitForAll();
        Settle();
        // Must come before the held write's object goes at the end of the pass, as the writer
        // knows it by its address.
        FileWriter::Finish (&held);

        // A late write to the old path must not create that folder again.
        EXPECT_FALSE (from.exists());
        EXPECT_THAT (NamesOf (db().GetFavoritePresets()), testing::Contains (name));
        EXPECT_TRUE (to.getChildFile ("Favorites-And-Recents.xml").loadFileAsString().contains (name));
    }
}

TEST_F (PresetDatabase, AChangeThatTheOldUserFolderLacksIsWrittenThereAtTheChangeUnlessThatFolderIsGone)
{
    struct Lists
    {
        std::vector<juce::String> favorites, recents;
    };

    struct Case
    {
        const char* change;
        std::function<void()> make;
        // What each folder must list after the change. A change made in our folder belongs to it,
        // so theirs stays as it was, except in the last case: our folder is away, and the star
        // goes to theirs instead.
        Lists theirs, ours;
        bool isTriedInAFolderThatIsGone = false;
    };

    const Lists theirsAsTheyWere { { "Tine", "Warm" }, { "Tine" } };
    // Warm was used first and Glass after it, so the recents start with Glass. The case that uses
    // Warm once more turns them round.
    const Lists oursAsTheyWere { { "Glass", "Warm" }, { "Glass", "Warm" } };
    const std::vector<Case> cases {
        { "a star",
          [] { db().SetFavorite (IdOf ("Core/Pads/Dark"), true); },
          theirsAsTheyWere,
          { { "Dark", "Glass", "Warm" }, { "Glass", "Warm" } } },
        { "a new recent",
          [] { db().AddRecentPreset (IdOf ("Core/Pads/Dark"), false); },
          theirsAsTheyWere,
          { { "Glass", "Warm" }, { "Dark", "Glass", "Warm" } } },
        { "a star taken away",
          [] { db().SetFavorite (IdOf ("Core/Pads/Warm"), false); },
          theirsAsTheyWere,
          { { "Glass" }, { "Glass", "Warm" } } },
        { "a use that moves a recent to the front, which writes nothing by itself",
          [] { db().AddRecentPreset (IdOf ("Core/Pads/Warm"), false); },
          theirsAsTheyWere,
          { { "Glass", "Warm" }, { "Warm", "Glass" } } },
        { "a star that the folder taken away could not take",
          [] { db().SetFavorite (IdOf ("Core/Pads/Dark"), true); },
          { { "Dark", "Tine", "Warm" }, { "Tine" } },
          oursAsTheyWere,
          true },
    };

    // Our folder has lists of its own, and so has each other one.
    WritePreset (FactoryPresetFile ("Core/Pads/Dark"));
    Start();
    db().SetFavorite (IdOf ("Core/Pads/Glass"), true);
    db().SetFavorite (IdOf ("Core/Pads/Warm"), true);
    db().AddRecentPreset (IdOf ("Core/Pads/Warm"), false);
    db().AddRecentPreset (IdOf ("Core/Pads/Glass"), false);
    const auto ours = PresetDB::GetDefaultPresetFolder();
    const auto oursFile = juce::File (ours + "Favorites-And-Recents.xml");
    const auto oursBytes = BytesOf (ListsFile());

    const auto expectLists = [] (const Lists& lists)
    {
        EXPECT_EQ (NamesOf (db().GetFavoritePresets()), lists.favorites);
        EXPECT_EQ (NamesOf (db().GetRecentPresets()), lists.recents);

        // As the folder's file holds them.
        FileWriter::WaitForAll();
        // Reading the file again replaces the state in memory, so the second pair of checks shows
        // what was stored.
        db().LoadRecentsAndFavorites();
        EXPECT_EQ (NamesOf (db().GetFavoritePresets()), lists.favorites);
        EXPECT_EQ (NamesOf (db().GetRecentPresets()), lists.recents);
    };

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& test = cases[i];
        SCOPED_TRACE (test.change);

        // A fresh folder for each case, so that no change from an earlier one is left in it.
        const auto theirs = folders / ("theirs" + juce::String (i));
        WritePreset (theirs.getChildFile ("Theirs/Keys/Tine.nbvexpreset"));
        WriteFile (theirs.getChildFile ("Favorites-And-Recents.xml"), "<Stuff/>");
        ASSERT_TRUE (db().SetUserPresetPath (theirs.getFullPathName()));
        Settle();
        db().SetFavorite (IdOf ("Theirs/Keys/Tine"), true);
        db().SetFavorite (IdOf ("Core/Pads/Warm"), true);
        db().AddRecentPreset (IdOf ("Theirs/Keys/Tine"), false);
        FileWriter::WaitForAll();

        ASSERT_TRUE (db().SetUserPresetPath (ours));
        Settle();

        // The writer's one thread is held as a slow disk would hold it, and the change waits behind it.
        HeldWriter held (folders / "nowhere/held");
        ASSERT_TRUE (WaitUntil ([&] { return held.IsHolding(); }));
        test.make();
        const auto away = folders / "away";

        if (test.isTriedInAFolderThatIsGone)
        {
            ASSERT_TRUE (juce::File (ours).moveFileTo (away));
            held.LetGo();
            FileWriter::WaitUntilWritten (oursFile);
        }

        // Still held: our folder's file is written here and now, without waiting for the writer.
        ASSERT_TRUE (db().SetUserPresetPath (theirs.getFullPathName()));

        if (! test.isTriedInAFolderThatIsGone)
            held.LetGo();

        FileWriter::WaitForAll();
        Settle();
        FileWriter::Finish (&held);
        expectLists (test.theirs);

        // Our folder has to be back before it is chosen again, or the default folder would be
        // missing.
        if (test.isTriedInAFolderThatIsGone)
            ASSERT_TRUE (away.moveFileTo (juce::File (ours)));

        ASSERT_TRUE (db().SetUserPresetPath (ours));
        Settle();
        expectLists (test.ours);

        // The next case starts from our lists as they were.
        WriteFile (oursFile, oursBytes);
        db().LoadRecentsAndFavorites();
    }
}

TEST_F (PresetDatabase, ASaveAnswersWhileTheScanWaitsForTheWriteOfACollectionItDrops)
{
    Start();
    HeldWriter held (folders / "nowhere/held");
    ASSERT_TRUE (WaitUntil ([&] { return held.IsHolding(); }));

    // The collection's file waits behind the held write when the scan finds its folder gone.
    ASSERT_TRUE (InUserRoot ("Mine").deleteRecursively());
    // Built by hand, because InUserRoot would wait for the pending write, and here a write is held
    // on purpose.
    ASSERT_TRUE (juce::File (PresetDB::GetDefaultPresetFolder() + "Mine.presetdb").deleteFile());
    db().Save (true, false);
    db().RequestRescan();
    // Once Sub is off the list, the scan has dropped the collection and has its file left to
    // remove, which must wait for the held write.
    ASSERT_TRUE (WaitUntil ([] { return ! testing::Value (Listed(), testing::Contains ("Mine/Bass/Sub")); }));

    std::mutex lock;
    std::condition_variable changed;
    bool saved = false, answeredWhileHeld = false;
    // Lets the writer go after 20 s at the latest. If the save below were stuck behind the scan,
    // the test would then fail instead of hanging.
    std::thread releaser (
        [&]
        {
            std::unique_lock scope (lock);
            answeredWhileHeld = changed.wait_for (scope, std::chrono::seconds (20), [&] { return saved; });
            held.LetGo();
        });

    db().Save (true, false);
    {
        // Set under the lock, so that the other thread cannot check the flag and go to sleep
        // between the change and the notice.
        const std::scoped_lock scope (lock);
        saved = true;
    }
    changed.notify_all();
    releaser.join();
    Settle();
    FileWriter::Finish (&held);

    EXPECT_TRUE (answeredWhileHeld);
    EXPECT_FALSE (InUserRoot ("Mine.presetdb").exists());
}

TEST_F (PresetDatabase, ADroppedZipOfEitherLayoutAddsToItsCollection)
{
    Start();

    // TooDeep lies one folder too deep and is not listed, but it does not make the import fail.
    EXPECT_TRUE (Import ({ Entry ("Keys/Tine"), Entry ("A/B/TooDeep") }, "Mine", false));
    // This archive has a folder of its own around the categories. The folder on the disk loses the
    // colon, while the collection keeps the name as given.
    EXPECT_TRUE (
        Import ({ { "Set/", {} }, Entry ("Set/Leads/Saw"), { "Set/About.txt", Bytes ("hello") } }, "New: Set", false));
    // The same file name as an existing preset, so Sub is replaced and shows under its new name.
    EXPECT_TRUE (Import ({ { "Bass/Sub.nbvexpreset", PresetBytes ("Sub 2") } }, "Mine", false));

    EXPECT_THAT (Listed(), ElementsAre ("Core/Pads/Glass", "Core/Pads/Warm", "Mine/Bass/Sub 2", "Mine/Keys/Tine",
                                        "New: Set/Leads/Saw"));
    EXPECT_TRUE (InUserRoot ("New Set/Set/About.txt").existsAsFile());
    // One from the start and one for each of the three imports.
    EXPECT_EQ (messages.size(), 4u);
}

TEST_F (PresetDatabase, AStoreImportReplacesFactoryPresetsAndKeepsWhatIsTheUsers)
{
    // Not in the archive that is imported below, so it must be gone afterwards.
    WritePreset (FactoryPresetFile ("Core/Old/Gone"));
    Start();
    db().SetFavorite (IdOf ("Core/Pads/Warm"), true);
    const auto edited = EditGlass();

    EXPECT_TRUE (Import ({ Entry ("Pads/Glass"), Entry ("Pads/Warm"), Entry ("Keys/Tine") }, "Core", true));

    EXPECT_THAT (Listed(), ElementsAre ("Core/Keys/Tine", "Core/Pads/My Glass", "Core/Pads/Warm", "Mine/Bass/Sub"));
    EXPECT_EQ (Records().at ("Core/Pads/My Glass"), edited);
    EXPECT_THAT (NamesOf (db().GetFavoritePresets()), ElementsAre ("Warm"));
    // Just Core may be there: whatever the import unpacked or moved aside next to it has been
    // cleared away.
    EXPECT_EQ (
        juce::File (PresetDB::GetFactoryPresetFolder()).getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetDatabase, AHostileOrDamagedImportFailsAndChangesNothing)
{
    const auto outside = folders / "outside";
    outside.createDirectory();
    Start();
    // A link inside the collection that leads out of it, for the entry below that tries to write
    // through it.
    outside.createSymbolicLink (InUserRoot ("Core/Link"), true);

    const auto allFiles = [&]
    {
        auto files = folders.root.findChildFiles (juce::File::findFilesAndDirectories, true);
        // The test's own archives and the settings may change, so they are left out. Sorting makes
        // the two lists comparable.
        files.removeIf ([] (const juce::File& file) { return file.hasFileExtension ("zip;settings"); });
        files.sort();
        return files;
    };

    const auto recordsBefore = Records();
    const auto filesBefore = allFiles();

    for (const bool factory : { false, true })
    {
        SCOPED_TRACE (factory ? "factory" : "user");

        // Names that are empty, name the folder itself or its parent, or have nothing left once
        // the characters a file name cannot have are dropped.
        for (const auto* name : { "", ".", "..", "?*", "/.." })
            EXPECT_FALSE (Import ({ Entry ("Pads/New") }, name, factory)) << name;

        // Paths that climb to another collection or out of the category, an absolute one, and an
        // entry whose content is the path of the outside folder.
        for (const auto& item :
             { Entry ("../Mine/Bass/Evil"), Entry ("../Pads/Evil"), Entry (outside.getFullPathName() + "/Evil"),
               ZipItem { "Pads/Door", Bytes (outside.getFullPathName()), true } })
            EXPECT_FALSE (Import ({ item }, "Core", factory)) << item.path;

        const ZipArchive corrupt (WriteFile (folders / "corrupt.zip", "PK, but no archive"));
        EXPECT_FALSE (db().ImportCollection (corrupt, "Core", factory));
        // A collection that does not exist yet must not be left behind empty by the failure.
        EXPECT_FALSE (db().ImportCollection (corrupt, "Fresh", factory));
    }

    EXPECT_FALSE (Import ({ Entry ("Link/Evil") }, "Core", false));
    // The second entry needs a folder where the first has just put a file, so the import fails
    // halfway, and the part already unpacked must not remain.
    EXPECT_FALSE (Import ({ Entry ("Pads/New"), Entry ("Pads/New.nbvexpreset/Blocked") }, "Core", true));

    Rescan();
    EXPECT_EQ (Records(), recordsBefore);
    EXPECT_EQ (allFiles(), filesBefore);

    // Of a dropped zip, the entries that are sound still arrive.
    EXPECT_FALSE (Import ({ Entry ("Pads/Good"), Entry ("../Evil") }, "Core", false));
    EXPECT_THAT (Listed(), testing::Contains ("Core/Pads/Good"));
}

TEST_F (PresetDatabase, ScansImportsEditsAndLookUpsRunAtOnce)
{
    constexpr int numFiles = 300, numRounds = 8;

    // Spread over ten categories by the last digit, so the scan has enough to do for the calls
    // below to overlap with it.
    for (int i = 0; i < numFiles; ++i)
        WritePreset (FactoryPresetFile ("Big/" + juce::String (i % 10) + "/" + juce::String (i)));

    const ZipArchive zip (WriteZip (folders / "store.zip", { Entry ("Keys/Tine") }));
    Open();
    db().Load();

    // Imports the same archive over and over from a second thread, while this one saves, stars,
    // uses and rescans.
    std::thread store (
        [&]
        {
            for (int i = 0; i < numRounds; ++i)
                EXPECT_TRUE (PresetDB::ImportFromStore (zip, "Bought"));
        });

    for (int i = 0; i < numRounds; ++i)
    {
        const juce::String name (i);
        TPresetStruct preset { "Saved" + name,
                               "Keys",
                               name,
                               name,
                               WritePreset (UserPresetFile ("Saved" + name + "/Keys/" + name)).getFullPathName(),
                               "",
                               name };
        db().AddPreset (preset);
        db().SetFavorite (name, true);
        db().AddRecentPreset (name, true);
        db().RequestRescan();
        // Looked at without waiting for the scan: a saved preset must be in the snapshot at once
        // and not be lost to a scan already under way.
        EXPECT_THAT (Listed(), testing::Contains ("Saved" + name + "/Keys/" + name));
    }

    store.join();
    Settle();

    // The fixture's three, 300 in Big, one bought and eight saved make 312. The repeated imports
    // must not add to that.
    EXPECT_EQ (Listed().size(), 3u + numFiles + 1 + numRounds);
    EXPECT_EQ (db().GetFavoritePresets().size(), (size_t) numRounds);
    EXPECT_EQ (db().GetRecentPresets().size(), (size_t) numRounds);
}

TEST_F (PresetDatabase, TheLastUserToLeaveEndsTheScanAndTheNextStartFinishesIt)
{
    constexpr int numFiles = 300;

    for (int i = 0; i < numFiles; ++i)
        WritePreset (UserPresetFile ("Big/All/" + juce::String (i)));

    Open();
    db().Load();
    // Leaves while the scan may still be running, so it has to be cut short, and the pointer must
    // be null afterwards.
    Quit();
    EXPECT_EQ (zePresetDB, nullptr);

    const ZipArchive zip (WriteZip (folders / "late.zip", { Entry ("Keys/Tine") }));
    // With no database there is nothing to import into, and the answer is false.
    EXPECT_FALSE (PresetDB::ImportFromStore (zip, "Late"));

    Start();
    EXPECT_EQ (Listed().size(), 3u + numFiles);

    messages.clear();
    // Another user without a listener of its own joins and leaves. That brings this listener one
    // full update.
    PresetDB::Attach (nullptr);
    PresetDB::Detach (nullptr);
    DeliverMessages();
    EXPECT_THAT (messages, ElementsAre (PDB_UPDATE_EVERYTHING));
}

TEST_F (PresetDatabase, AnUnstarThatTheGoneOldFolderCouldNotTakeMeetsTheNewFoldersEntryWhateverIDItHoldsThere)
{
    // The new folder's file may come from another machine or an older index, and name the preset by another ID.
    for (const bool isStale : { false, true })
    {
        SCOPED_TRACE (isStale ? "another ID in the new folder's file" : "the same ID in the new folder's file");
        Start();
        const auto warm = IdOf ("Core/Pads/Warm");
        db().SetFavorite (warm, true);
        FileWriter::WaitForAll();
        const juce::File from (db().GetUserPresetPath());
        const auto to = folders / (isStale ? "theirs-stale" : "theirs-current");
        // The new folder's file has a star for Warm, in one pass under the present ID and in the
        // other under "older", where just the names can tell that it is the same preset.
        WriteFile (to.getChildFile ("Favorites-And-Recents.xml"),
                   ("<Stuff><Favorites><f0 id=\"" + (isStale ? juce::String ("older") : warm)
                    + "\" name=\"Warm\" category=\"Pads\" collection=\"Core\"/></Favorites></Stuff>")
                       .toRawUTF8());

        const auto gone = folders / (isStale ? "gone-stale" : "gone-current");
        ASSERT_TRUE (from.moveFileTo (gone));
        // Its folder is away, so the change cannot be stored and has to be carried to the folder
        // chosen next, where it must beat that file's star.
        db().SetFavorite (warm, false);
        FileWriter::WaitForAll();
        DeliverMessages();
        ASSERT_TRUE (db().SetUserPresetPath (to.getFullPathName()));
        FileWriter::WaitForAll();
        Settle();
        EXPECT_FALSE (db().IsFavorite (warm));

        // Brings the first folder back and returns to it, as the next pass starts from there.
        ASSERT_TRUE (gone.moveFileTo (from));
        ASSERT_TRUE (db().SetUserPresetPath (from.getFullPathName()));
        Settle();
    }
}

TEST_F (PresetDatabase, ADeletedStarThatNoFileTookIsNotInheritedByANewPresetOfTheSameNames)
{
    Start();
    auto sub = Records().at ("Mine/Bass/Sub");
    db().SetFavorite (sub.presetID, true);
    FileWriter::WaitForAll();
    ASSERT_TRUE (ListsFile().loadFileAsString().contains (sub.presetID));

    {
        const FullDisk full;
        // The deletion succeeds, but the lists cannot be written, so their file goes on naming the
        // deleted preset.
        ASSERT_TRUE (db().DeletePreset (sub, true));
        FileWriter::WaitForAll();
        DeliverMessages();
    }

    ASSERT_TRUE (ListsFile().loadFileAsString().contains (sub.presetID)) << "the write failed";
    WritePreset (UserPresetFile ("Mine/Bass/Sub"));
    // The new preset has the names that the stale entry holds and would match it by them, so the
    // database must remember that the star was deleted.
    Rescan();
    ASSERT_NE (IdOf ("Mine/Bass/Sub"), sub.presetID);
    EXPECT_FALSE (db().IsFavorite (IdOf ("Mine/Bass/Sub")));
}

TEST_F (PresetDatabase, AnUnstarThatNoFileTookStaysWhenThePresetTakesANewID)
{
    Start();
    const auto oldID = IdOf ("Mine/Bass/Sub");
    db().SetFavorite (oldID, true);
    FileWriter::WaitForAll();

    {
        const FullDisk full;
        // The star is taken away in memory while the file still has it.
        db().SetFavorite (oldID, false);
        FileWriter::WaitForAll();
        DeliverMessages();
    }

    ASSERT_TRUE (ListsFile().loadFileAsString().contains (oldID)) << "the write failed";
    const auto file = UserPresetFile ("Mine/Bass/Sub");
    const auto aside = folders / "Sub.nbvexpreset";
    ASSERT_TRUE (file.moveFileTo (aside));
    Rescan();
    ASSERT_TRUE (aside.moveFileTo (file));
    // The preset comes back with a new ID and could match the file's old star by its names. The
    // change that was not written has to win.
    Rescan();
    const auto newID = IdOf ("Mine/Bass/Sub");
    ASSERT_NE (newID, oldID);
    EXPECT_FALSE (db().IsFavorite (newID));
}

TEST_F (PresetDatabase, AUseThatNoFileHoldsKeepsItsPlaceWhenThePresetTakesANewID)
{
    Start();
    db().AddRecentPreset (IdOf ("Mine/Bass/Sub"), false);
    db().AddRecentPreset (IdOf ("Core/Pads/Glass"), false);
    FileWriter::WaitForAll();
    // Moves Sub from second place to the front. Such a move writes nothing, so the file still has
    // Glass first and the order Sub, Glass is in memory alone.
    db().AddRecentPreset (IdOf ("Mine/Bass/Sub"), false);
    ASSERT_THAT (NamesOf (db().GetRecentPresets()), ElementsAre ("Sub", "Glass"));

    const auto oldID = IdOf ("Mine/Bass/Sub");
    const auto file = UserPresetFile ("Mine/Bass/Sub");
    const auto aside = folders / "Sub.nbvexpreset";
    ASSERT_TRUE (file.moveFileTo (aside));
    Rescan();
    ASSERT_TRUE (aside.moveFileTo (file));
    Rescan();
    ASSERT_NE (IdOf ("Mine/Bass/Sub"), oldID);
    // Going by the file would give Glass, Sub, so the newer place must have moved to the new ID.
    EXPECT_THAT (NamesOf (db().GetRecentPresets()), ElementsAre ("Sub", "Glass"));
}
