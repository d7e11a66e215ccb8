// Stops the real application with SIGKILL at random moments while it installs from the stand-in store or saves as it
// quits, and checks after each kill that every file it keeps is wholly old or wholly new, and that it starts again and
// finishes what it was doing. The same seed makes the same choices of moment and gesture; NBVEX_KILL_SEED sets it and
// NBVEX_KILL_COUNT the number of kills (scripts/killtest runs many).
//
// Each take offers new builds of the module and of the factory presets. The application starts, logs in, downloads
// and installs them; it is killed either somewhere in that, just after a download has finished (so in the unpacking
// and installing), or after some gestures, a moment after it was asked to quit (so in the saving).

#include "RealApplication.h"
#include "StandInStore.h"
#include "Waiting.h"

#include "online/StoreJson.h"
#include "support/BoundedValueTree.h"
#include "support/UntrustedXml.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <gmock/gmock.h>

#include <csignal>
#include <map>
#include <random>
#include <thread>

namespace
{
using Files = std::map<juce::String, juce::MemoryBlock>;

constexpr int moduleID = 1001, presetsID = 1003;
constexpr int firstBuild = 5000;
constexpr auto moduleName = "NB-VEX", presetsName = "NB-VEX Factory";

// The moments are drawn from these spans, which cover what each phase takes on a quiet machine.
constexpr int startSpanMs = 1500; ///< From the window on: logging in, downloading, installing.
constexpr int installSpanMs = 12; ///< From the log line of a finished download on.
constexpr int quitSpanMs = 30;    ///< From the request to quit on.
constexpr int bytesPerSecond = 4 << 20;

std::optional<long> FromEnvironment (const char* name)
{
    if (const auto* text = std::getenv (name); text != nullptr && *text != 0)
        return std::strtol (text, nullptr, 10);

    return std::nullopt;
}

/** What the application reads, none of it what it writes on the way to a file. */
bool IsWorkInProgress (const juce::String& path)
{
    const auto name = path.fromLastOccurrenceOf ("/", false, false);

    for (const auto& part : juce::StringArray::fromTokens (path, "/", {}))
        if (part.startsWith (".private-") || part.startsWith (".import-")
            || (part.startsWith (".") && part.endsWith (".old")))
            return true;

    return (name.startsWith (".") && name.endsWith (".tmp")) || name.endsWith (".unfinished");
}

/** Every file of the user's and the machine's folder roots but the logs and the sockets, by its path in the root. */
Files Snapshot (const TemporaryFolders& folders)
{
    Files files;

    for (const auto* area : { "user", "machine" })
        for (const auto& file :
             (folders / area).findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
            if (const auto path = file.getRelativePathFrom (folders.root);
                ! path.contains ("/Logs/") && ! path.endsWith ("/.instance"))
                files.emplace (path, BytesOf (file));

    return files;
}

Files Inside (const Files& files, const juce::String& folder)
{
    Files inside;

    for (const auto& [path, bytes] : files)
        if (path.startsWith (folder + "/") && ! IsWorkInProgress (path))
            inside.emplace (path.fromFirstOccurrenceOf (folder + "/", false, false), bytes);

    return inside;
}

juce::String TypeOf (const juce::MemoryBlock& bytes)
{
    return ReadValueTree (bytes).getType().toString();
}

juce::String XmlTypeOf (const juce::MemoryBlock& bytes)
{
    const auto xml = ParseUntrustedXml (bytes.toString());
    return xml != nullptr ? xml->getTagName() : juce::String();
}

/** Empty when the bytes are a whole file of the kind that the path says, or else what is wrong with them. */
juce::String Complaint (const juce::String& path, const juce::MemoryBlock& bytes, const juce::MemoryBlock& module)
{
    const auto expect = [&] (const juce::String& found, const char* wanted)
    { return found == wanted ? juce::String() : "reads as " + found.quoted() + ", not as " + juce::String (wanted); };

    if (path.endsWith ("/Plugin/plugindatafile") || path.endsWith ("/Plugin/plugindatafile_update"))
        return bytes == module ? juce::String() : "is not the module that the store sent";

    if (path.endsWith ("preset"))
        return expect (TypeOf (bytes), "main");

    if (path.endsWith (".presetdb"))
        return expect (TypeOf (bytes), "Collection");

    if (path.endsWith ("/Cache/Catalog.db"))
        return expect (TypeOf (bytes), "catalog");

    if (path.endsWith ("/Shared/init.data"))
        return expect (TypeOf (bytes), "shared");

    if (path.endsWith ("/Settings/controllers"))
        return expect (TypeOf (bytes), "mappings");

    if (path.endsWith (".settings"))
        return expect (XmlTypeOf (bytes), "PROPERTIES");

    if (path.endsWith ("/Favorites-And-Recents.xml"))
        return expect (XmlTypeOf (bytes), "Stuff");

    if (path.endsWith ("/Cache/PSSoundsThumb.db"))
    {
        juce::AudioThumbnailCache cache (1);
        juce::MemoryInputStream stream (bytes, false);
        return cache.readFromStream (stream) ? juce::String() : "is no thumbnail cache";
    }

    if (path.contains ("/Cache/Images/"))
        return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize()).isValid() ? juce::String()
                                                                                            : "is no image";

    return "is a file that this test does not know how to read";
}

/** The build numbers that the catalog file records as installed. */
std::map<juce::String, int> InstalledRevisions (const juce::File& catalogFile)
{
    std::map<juce::String, int> revisions;

    for (const auto item : ReadValueTree (catalogFile).getChildWithName ("data"))
        revisions[item["productID"].toString()] = item["revisionNumber"];

    return revisions;
}

enum class Phase
{
    starting,   ///< Anywhere from the window on: logging in, downloading, installing.
    installing, ///< Just after a download has finished.
    quitting    ///< After some gestures, just after the system asked it to quit.
};

constexpr const char* phaseNames[] = { "while starting", "just after a download", "while quitting" };

class Kills : public testing::Test
{
protected:
    void SetUp() override
    {
        seed =
            (unsigned) FromEnvironment ("NBVEX_KILL_SEED").value_or ((long) (juce::Time::currentTimeMillis() % 100000));
        count = (int) FromEnvironment ("NBVEX_KILL_COUNT").value_or (3);
        random.seed (seed);
        std::fprintf (stderr, "Kills: seed %u for %d kills (replay with NBVEX_KILL_SEED=%u)\n", seed, count, seed);

        module = BytesOf (BuiltFile ("demo/plugindatafile"));
        ASSERT_FALSE (module.isEmpty());
        WriteFile (folders / "builds/plugindatafile", module);

        for (const auto& file : BuiltFile ("demo/presets").findChildFiles (juce::File::findFiles, true, "*preset"))
            demoPresets.emplace (
                file.getRelativePathFrom (BuiltFile ("demo/presets")).fromFirstOccurrenceOf ("/", false, false),
                BytesOf (file));

        ASSERT_FALSE (demoPresets.empty());
        store.buildBytesPerSecond = bytesPerSecond;
        store.WriteSettings (productFolder.getChildFile ("Settings/NB-VEX.settings"));
    }

    void TearDown() override
    {
        std::fprintf (stderr,
                      "Kills: seed %u; %d kills in %d takes: %d while starting, %d just after a download, %d while "
                      "quitting; %d came after some files were new, %d left a file half written beside its place, %d "
                      "a download half done\n",
                      seed, kills, take - 1, killsByPhase[0], killsByPhase[1], killsByPhase[2], changedSome,
                      halfWritten, halfDownloaded);

        if (HasFailure())
            std::fprintf (stderr, "Kills: take %d failed; replay with NBVEX_KILL_SEED=%u NBVEX_KILL_COUNT=%d\n",
                          failedTake, seed, count);
    }

    int Between (int low, int high) { return std::uniform_int_distribution (low, std::max (low, high)) (random); }

    /** The factory collection of a take: the demo's presets and one that names the take. */
    Files PresetsOf (int number) const
    {
        auto files = demoPresets;
        files.emplace (
            "Takes/Take " + juce::String (number) + ".nbvexpreset",
            ValueTreeToBytes (juce::ValueTree ("main", { { "presetName", "Take " + juce::String (number) } })));
        return files;
    }

    void Offer (int number)
    {
        std::vector<ZipItem> items;

        for (const auto& [path, bytes] : PresetsOf (number))
            items.push_back ({ path, bytes });

        const auto zip = WriteZip (folders / ("builds/" + juce::String (number) + "/presets.zip"), items);
        const auto build = firstBuild + number;
        const auto record = [&] (int id, const char* type, const char* name, const char* buildName)
        {
            return JsonObject ({ { "id", id },
                                 { "type", type },
                                 { "name", name },
                                 { "build", buildName },
                                 { "compatible_build", build },
                                 { "current_build", build } });
        };

        store.Put (
            { record (moduleID, "plugins", moduleName, "plugindatafile"), true, folders / "builds/plugindatafile" });
        store.Put ({ record (presetsID, "presets", presetsName, "presets.zip"), true, zip });
        store.Put ({ JsonObject ({ { "id", 1002 },
                                   { "type", "software" },
                                   { "name", "NB-VEX Installer" },
                                   { "release_build", "1.0.0" } }),
                     true });
    }

    std::unique_ptr<RealApplication> Start() const
    {
        auto app = std::make_unique<RealApplication> (
            juce::StringArray { "-user", StandInStore::email, "-pass", StandInStore::password, "-write_shared_login" });
        return app;
    }

    /** Both builds of the take are installed, and the catalog says so. */
    bool HasInstalled (int number) const
    {
        const auto revisions = InstalledRevisions (catalogFile);
        const auto has = [&] (int id)
        { return revisions.count (juce::String (id)) && revisions.at (juce::String (id)) == firstBuild + number; };
        return has (moduleID) && has (presetsID) && Inside (Snapshot (folders), factoryFolder) == PresetsOf (number);
    }

    /** What the catalog and the collection's folder hold. */
    std::string Describe() const
    {
        juce::String text;
        for (const auto& [id, revision] : InstalledRevisions (catalogFile))
            text << "\n" << id << " at " << revision;
        for (const auto& [path, bytes] : Inside (Snapshot (folders), factoryFolder))
            text << "\n" << path << " " << (int) bytes.getSize();
        return text.toStdString();
    }

    /** What the logs of the user's root say from the moment it was made on. Each start adds to a log or begins one, and
        old ones are deleted. */
    class LogFromNow
    {
    public:
        explicit LogFromNow (const juce::File& logs)
        {
            for (const auto& file : logs.findChildFiles (juce::File::findFiles, false, "Log*.txt"))
                sizes[file.getFullPathName()] = file.getSize();

            folder = logs;
        }

        bool Says (const juce::String& line) const
        {
            for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "Log*.txt"))
            {
                juce::FileInputStream stream (file);
                const auto known = sizes.find (file.getFullPathName());
                stream.setPosition (known != sizes.end() ? known->second : 0);

                if (stream.readEntireStreamAsString().contains (line))
                    return true;
            }

            return false;
        }

    private:
        juce::File folder;
        std::map<juce::String, juce::int64> sizes;
    };

    /** A fault for each file that is neither as it was before the kill nor a whole new one. With nothing before,
        every file must be whole. */
    std::vector<std::string> Check (const Files& before, int number)
    {
        std::vector<std::string> faults;
        const auto after = Snapshot (folders);
        const auto fault = [&] (const juce::String& path, const juce::String& what)
        { faults.push_back ((path + " " + what).toStdString()); };

        for (const auto& [path, bytes] : after)
        {
            if (IsWorkInProgress (path) || path.contains (factoryFolder + "/"))
                continue;

            if (const auto old = before.find (path); old != before.end() && old->second == bytes)
                continue;

            if (const auto complaint = Complaint (path, bytes, module); complaint.isNotEmpty())
                fault (path, complaint);
        }

        for (const auto& [path, bytes] : before)
            if (! after.count (path) && ! IsWorkInProgress (path) && ! path.contains (factoryFolder + "/")
                && ! path.endsWith ("/Plugin/plugindatafile_update"))
                fault (path, "is gone");

        // An installed collection is one folder: all of the old or all of the new.
        const auto presets = Inside (after, factoryFolder);

        if (presets != Inside (before, factoryFolder) && presets != PresetsOf (number))
            fault (factoryFolder, "holds " + juce::String ((int) presets.size()) + " files of neither take");

        return faults;
    }

    /** Starts the application after a kill, waits until it has installed the take and quits it as the system would. */
    void StartAgain (int number)
    {
        const LogFromNow log (logsFolder);
        auto app = Start();
        ASSERT_TRUE (app->HasWindow()) << app->GetOutput();
        EXPECT_TRUE (WaitUntil ([&] { return HasInstalled (number); }, 20000))
            << "take " << number << " was never installed" << Describe();
        EXPECT_TRUE (WaitUntil ([&] { return log.Says ("Loaded the module"); })) << "the module was not loaded";
        EXPECT_EQ (app->Quit(), 0) << app->GetOutput();
    }

    void Gestures (const RealApplication& app)
    {
        const auto bounds = app.GetBounds();

        for (int i = Between (1, 4); --i >= 0;)
        {
            switch (Between (0, 4))
            {
                case 0: app.Do ("key --window WINDOW ctrl+Right"); break;
                case 1: app.Do ("key --window WINDOW ctrl+Left"); break;
                case 2: app.Do ("key --window WINDOW ctrl+minus"); break;
                case 3: app.Do ("key --window WINDOW ctrl+equal"); break;
                default:
                {
                    const auto x = Between (10, bounds.getWidth() - 10), y = Between (60, bounds.getHeight() - 10);
                    app.Do ("mousemove --window WINDOW " + juce::String (x) + " " + juce::String (y)
                            + " mousedown 1 mousemove --window WINDOW " + juce::String (x) + " "
                            + juce::String (y - Between (5, 60)) + " mouseup 1");
                }
            }
        }
    }

    /** The moment of a kill, to the microsecond, somewhere in the span. */
    void PauseWithin (int spanMs)
    {
        std::this_thread::sleep_for (std::chrono::microseconds (Between (0, spanMs * 1000)));
    }

    /** Runs the application of one take up to the chosen moment, kills it, and answers whether it was still running. */
    bool RunAndKill (Phase phase)
    {
        const LogFromNow log (logsFolder);
        auto app = Start();

        if (! app->HasWindow())
        {
            ADD_FAILURE() << "the application did not start: " << app->GetOutput();
            return false;
        }

        if (phase == Phase::starting)
        {
            PauseWithin (startSpanMs);
        }
        else if (phase == Phase::installing)
        {
            const auto line = "Finished Download for => "
                              + juce::String (Between (0, 1) == 0 ? moduleName : presetsName) + " product";
            EXPECT_TRUE (WaitUntil ([&] { return log.Says (line); }, 60000)) << line << " never came";
            PauseWithin (installSpanMs);
        }
        else
        {
            EXPECT_TRUE (WaitUntil ([&] { return HasInstalled (take); }, 60000)) << "take " << take << " never came";
            Gestures (*app);
            app->process.Signal (SIGTERM);
            PauseWithin (quitSpanMs);
        }

        app->process.Signal (SIGKILL);
        return app->process.WaitForExit() == 128 + SIGKILL;
    }

    TemporaryFolders folders;
    StandInStore store;
    // The stand-in store's settings choose the machine-wide area for what the store installs.
    const juce::File productFolder = folders / "user/TamselAudio/NB-VEX";
    const juce::File logsFolder = productFolder.getChildFile ("Logs");
    const juce::File catalogFile = folders / "machine/TamselAudio/NB-VEX/Cache/Catalog.db";
    const juce::String factoryFolder = "machine/TamselAudio/NB-VEX/Factory Presets/" + juce::String (presetsName);
    juce::MemoryBlock module;
    Files demoPresets;

    unsigned seed = 0;
    int count = 0, take = 0, failedTake = 0;
    std::minstd_rand random;
    int kills = 0, killsByPhase[3] {}, halfWritten = 0, halfDownloaded = 0, changedSome = 0;
};
}

TEST_F (Kills, EveryFileIsOldOrNewAfterEachKillAndTheApplicationStartsAgain)
{
    Offer (0);
    StartAgain (0);
    ASSERT_FALSE (HasFailure()) << "the first start did not install the store's builds";

    // A quit may end before its kill comes; that take counts as no kill, and another follows.
    for (take = 1; kills < count && take <= 2 * count && ! HasFailure(); ++take)
    {
        const auto before = Snapshot (folders);
        Offer (take);
        const auto phase = (Phase) Between (0, 2);
        const bool killed = RunAndKill (phase);

        const auto after = Snapshot (folders);
        int changed = 0, halfWrittenNow = 0;

        for (const auto& [path, bytes] : after)
        {
            changed += ! IsWorkInProgress (path) && (! before.count (path) || before.at (path) != bytes);
            halfWrittenNow += IsWorkInProgress (path) && ! path.endsWith (".unfinished") && ! before.count (path);
        }

        const bool halfDownloadedNow = std::any_of (
            after.begin(), after.end(), [] (const auto& file) { return file.first.endsWith (".unfinished"); });
        std::fprintf (stderr, "Kills: take %d, %s: %s; %d files new, %d half written, %s\n", take,
                      phaseNames[(int) phase], killed ? "killed" : "it had ended", changed, halfWrittenNow,
                      halfDownloadedNow ? "a download half done" : "no download half done");

        if (killed)
        {
            ++kills;
            ++killsByPhase[(int) phase];
            halfWritten += halfWrittenNow > 0;
            halfDownloaded += halfDownloadedNow;
            changedSome += changed > 0;
        }

        for (const auto& fault : Check (before, take))
            ADD_FAILURE() << "after take " << take << ": " << fault;

        StartAgain (take);

        for (const auto& fault : Check ({}, take))
            ADD_FAILURE() << "after starting again from take " << take << ": " << fault;

        if (HasFailure())
            failedTake = take;
    }

    if (! HasFailure())
        EXPECT_EQ (kills, count) << "too many quits ended before their kill";
}
