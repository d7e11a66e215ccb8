// Kills the real application with SIGKILL at random moments while it installs from the stand-in store or saves as it
// quits, and checks after each kill that every file it keeps is wholly old or wholly new, and that it starts again and
// finishes what it was doing.
//
// Each take offers new builds of the module and of the factory presets. The application starts, logs in, downloads
// and installs them, takes a few gestures and is asked to quit. A tracer stops it before every change to a file under
// its folders, and kills it before the one that the seed picked; the same seed picks the same changes and gestures, so
// that a failure can be replayed. NBVEX_KILL_SEED sets the seed and NBVEX_KILL_COUNT the number of kills
// (scripts/killtest runs many).

#include "RealApplication.h"
#include "StandInStore.h"
#include "TracedProcess.h"
#include "Waiting.h"

#include "online/StoreJson.h"
#include "support/BoundedValueTree.h"
#include "support/UntrustedXml.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <gmock/gmock.h>

#include <csignal>
#include <map>
#include <random>

namespace
{
using Files = std::map<juce::String, juce::MemoryBlock>;

constexpr int moduleID = 1001, presetsID = 1003;
constexpr int firstBuild = 5000;
constexpr auto moduleName = "NB-VEX", presetsName = "NB-VEX Factory";

constexpr int bytesPerSecond = 4 << 20;

std::optional<long> FromEnvironment (const char* name)
{
    if (const auto* text = std::getenv (name); text != nullptr && *text != 0)
        return std::strtol (text, nullptr, 10);

    return std::nullopt;
}

/** A file on its way to its place, which the application never takes for the real one: a replacement being written,
    a collection or a module being unpacked beside its place, a download. */
bool IsWorkInProgress (const juce::String& path)
{
    const auto name = path.fromLastOccurrenceOf ("/", false, false);

    for (const auto& part : juce::StringArray::fromTokens (path, "/", {}))
        if (part.startsWith (".private-") || part.startsWith (".import-")
            || (part.startsWith (".") && part.endsWith (".old")))
            return true;

    return (name.startsWith (".") && name.endsWith (".tmp")) || name.endsWith (".unfinished");
}

/** Every file in the folder but the logs and the sockets, by its path from the root. */
void AddFiles (Files& files, const juce::File& folder, const juce::File& root)
{
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        if (const auto path = file.getRelativePathFrom (root);
            ! path.contains ("/Logs/") && ! path.endsWith ("/.instance"))
            files.emplace (path, BytesOf (file));
}

/** Every file of the user's and the machine's folder roots. */
Files Snapshot (const TemporaryFolders& folders)
{
    Files files;

    for (const auto* area : { "user", "machine" })
        AddFiles (files, folders / area, folders.root);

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

    if (path.endsWith ("/Plugin/plugindatafile") || path.endsWith ("/Plugin/plugindatafile_update")
        || path.endsWith ("/Plugin/plugindatafile_previous"))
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

/** The real application under the tracer, killed before its change number killAt to its files; 0 lets it run. */
class TracedApplication
{
public:
    TracedApplication (const juce::StringArray& arguments, const juce::File& watched, int killAt)
        : process (RealApplication::CommandLine ("nb-vex", arguments), output.getFile(), watched, killAt),
          window (RealApplication::WaitForWindow (process.Id(), [this] { return process.ExitCode().has_value(); }))
    {
    }

    juce::String Do (const juce::String& command) const { return RealApplication::Do (command, window); }

    /** What it wrote to standard output and error. */
    juce::String GetOutput() const { return output.getFile().loadFileAsString(); }

private:
    juce::TemporaryFile output;

public:
    TracedProcess process;
    const juce::String window;
};

class Kills : public testing::Test
{
protected:
    void SetUp() override
    {
        // It plays to no sound server. A server whose client is killed in the middle of its cycle can stop answering
        // for minutes, and a start waits for the server before it shows its window: a kill here would stall the
        // server that the environment names for everyone who plays through it, and fail the next start for no fault
        // of the application's.
        if (const auto* server = std::getenv ("JACK_DEFAULT_SERVER"))
            soundServer = server;

        setenv ("JACK_DEFAULT_SERVER", ("nb-vex-none-" + juce::Uuid().toString()).toRawUTF8(), 1);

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
        if (soundServer)
            setenv ("JACK_DEFAULT_SERVER", soundServer->c_str(), 1);
        else
            unsetenv ("JACK_DEFAULT_SERVER");

        juce::StringArray calls;

        for (const auto& [call, times] : killsBefore)
            calls.add (juce::String (times) + " before " + call);

        std::fprintf (stderr,
                      "Kills: seed %u; %d kills in %d takes, %d of them while quitting (%s); %d came after some files "
                      "were new, %d left a file half written beside its place, %d a download half done\n",
                      seed, kills, std::max (0, take - 1), killsWhileQuitting, calls.joinIntoString (", ").toRawUTF8(),
                      changedSome, halfWritten, halfDownloaded);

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

    std::unique_ptr<TracedApplication> Start (int killAt) const
    {
        const juce::StringArray arguments { "-user", StandInStore::email, "-pass", StandInStore::password,
                                            "-write_shared_login" };
        return std::make_unique<TracedApplication> (arguments, folders.root, killAt);
    }

    /** Both builds of the take are installed, and the catalog says so. */
    bool HasInstalled (int number) const
    {
        const auto revisions = InstalledRevisions (catalogFile);
        const auto has = [&] (int id)
        { return revisions.count (juce::String (id)) && revisions.at (juce::String (id)) == firstBuild + number; };
        if (! has (moduleID) || ! has (presetsID))
            return false;

        Files presets;
        AddFiles (presets, folders / factoryFolder, folders.root);
        return Inside (presets, factoryFolder) == PresetsOf (number);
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
                && ! path.endsWith ("/Plugin/plugindatafile_update")
                && ! path.endsWith ("/Plugin/plugindatafile_previous"))
                fault (path, "is gone");

        // An installed collection is one folder: all of the old or all of the new.
        const auto presets = Inside (after, factoryFolder);

        if (presets != Inside (before, factoryFolder) && presets != PresetsOf (number))
            fault (factoryFolder, "holds " + juce::String ((int) presets.size()) + " files of neither take");

        return faults;
    }

    /** Starts the application after a kill, waits until it has installed the take and quits it as the system would.
        What it changed is the longest take yet, and the next kill is picked from as many changes. */
    void StartAgain (int number)
    {
        const LogFromNow log (logsFolder);
        const auto app = Start (0);
        ASSERT_TRUE (app->window.isNotEmpty())
            << "it did not start again: "
            << (app->process.ExitCode() ? "it ended with " + juce::String (*app->process.ExitCode())
                                        : juce::String ("it ran on without a window"))
            << "; it wrote: " << app->GetOutput();
        EXPECT_TRUE (WaitUntil ([&] { return HasInstalled (number); }, 60000))
            << "take " << number << " was never installed" << Describe();
        EXPECT_TRUE (WaitUntil ([&] { return log.Says ("Loaded the module"); })) << "the module was not loaded";
        app->process.Signal (SIGTERM);
        EXPECT_EQ (app->process.WaitForExit (60000), 0) << app->GetOutput();
        changesInATake = std::max (changesInATake, app->process.NumChanges());
    }

    /** Presets chosen, knobs turned, presets saved and zooms, which all have something to save. */
    void Gestures (const TracedApplication& app)
    {
        // The middles of the demo's knobs at full size, in the window.
        constexpr int knobX[] = { 52, 128, 204, 280, 381, 457, 533, 628, 704, 821 };
        constexpr int knobY = 128;

        const auto turnAKnob = [&]
        {
            const auto x = juce::String (knobX[Between (0, (int) std::size (knobX) - 1)]);
            app.Do ("mousemove --window WINDOW " + x + " " + juce::String (knobY)
                    + " mousedown 1 mousemove --window WINDOW " + x + " " + juce::String (knobY - Between (5, 40))
                    + " mouseup 1");
        };

        for (int i = Between (1, 4); --i >= 0;)
        {
            switch (Between (0, 4))
            {
                case 0: app.Do ("key ctrl+Right"); break;
                case 1: app.Do ("key ctrl+Left"); break;
                case 2: turnAKnob(); break;
                case 3: turnAKnob(), app.Do ("key ctrl+s"); break;
                default: app.Do ("key ctrl+minus ctrl+equal"); break;
            }
        }
    }

    /** Runs the application of one take, killed before the given change, and answers what it was killed before. */
    juce::String RunAndKill (int killAt)
    {
        const auto app = Start (killAt);

        if (app->window.isNotEmpty()
            && WaitUntil ([&] { return HasInstalled (take) || app->process.ExitCode(); }, 60000)
            && ! app->process.ExitCode())
        {
            Gestures (*app);
            quitAsked = ! app->process.ExitCode();
            app->process.Signal (SIGTERM);
        }

        const auto exit = app->process.WaitForExit (60000);
        EXPECT_TRUE (exit.has_value()) << "it never ended";

        if (exit == 128 + SIGKILL)
            return app->process.KilledBefore();

        changesInATake = std::max (changesInATake, app->process.NumChanges());
        return {};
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

    std::optional<std::string> soundServer;
    unsigned seed = 0;
    int count = 0, take = 0, failedTake = 0;
    std::minstd_rand random;
    int changesInATake = 1;
    bool quitAsked = false;
    int kills = 0, killsWhileQuitting = 0, halfWritten = 0, halfDownloaded = 0, changedSome = 0;
    std::map<juce::String, int> killsBefore; ///< By the system call.
};
}

TEST_F (Kills, EveryFileIsOldOrNewAfterEachKillAndTheApplicationStartsAgain)
{
    Offer (0);
    StartAgain (0);
    ASSERT_FALSE (HasFailure()) << "the first start did not install the store's builds";

    // A take that makes fewer changes than the one picked counts as no kill, and another follows.
    for (take = 1; kills < count && take <= 2 * count && ! HasFailure(); ++take)
    {
        const auto before = Snapshot (folders);
        Offer (take);
        const auto killAt = Between (1, changesInATake);
        quitAsked = false;
        const auto killedBefore = RunAndKill (killAt);

        const auto after = Snapshot (folders);
        int changed = 0, halfWrittenNow = 0;

        for (const auto& [path, bytes] : after)
        {
            changed += ! IsWorkInProgress (path) && (! before.count (path) || before.at (path) != bytes);
            halfWrittenNow += IsWorkInProgress (path) && ! path.endsWith (".unfinished") && ! before.count (path);
        }

        const bool halfDownloadedNow = std::any_of (
            after.begin(), after.end(), [] (const auto& file) { return file.first.endsWith (".unfinished"); });

        if (killedBefore.isNotEmpty())
        {
            ++kills;
            killsWhileQuitting += quitAsked;
            ++killsBefore[killedBefore.upToFirstOccurrenceOf (" ", false, false)];
            halfWritten += halfWrittenNow > 0;
            halfDownloaded += halfDownloadedNow;
            changedSome += changed > 0;
        }

        std::fprintf (stderr, "Kills: take %d, change %d of up to %d: %s%s; %d files new, %d half written%s\n", take,
                      killAt, changesInATake,
                      killedBefore.isNotEmpty() ? ("killed before " + killedBefore).toRawUTF8() : "it had ended",
                      quitAsked ? " while quitting" : "", changed, halfWrittenNow,
                      halfDownloadedNow ? ", a download half done" : "");

        for (const auto& fault : Check (before, take))
            ADD_FAILURE() << "after take " << take << ": " << fault;

        StartAgain (take);

        for (const auto& fault : Check ({}, take))
            ADD_FAILURE() << "after starting again from take " << take << ": " << fault;

        if (HasFailure())
            failedTake = take;
    }

    if (! HasFailure())
        EXPECT_EQ (kills, count) << "too many takes ended before their kill";
}

// An update that waits is put in place at the next start, before anything else changes a file: killed at any of
// those first changes, the place of the module must still hold a build.
TEST_F (Kills, AStartKilledWhileItPutsAWaitingUpdateInPlaceLeavesABuildThere)
{
    Offer (0);
    StartAgain (0);
    ASSERT_FALSE (HasFailure()) << "the first start did not install the store's builds";

    const auto update = folders / "machine/TamselAudio/NB-VEX/Plugin/plugindatafile_update";
    int killsInThePlace = 0;

    for (int killAt = 1; killAt <= 8 && ! HasFailure(); ++killAt)
    {
        ASSERT_TRUE (update.replaceWithData (module.getData(), module.getSize()));
        const auto before = Snapshot (folders);
        const auto killedBefore = RunAndKill (killAt);
        killsInThePlace += killedBefore.contains ("/Plugin/plugindatafile");

        for (const auto& fault : Check (before, 0))
            ADD_FAILURE() << "killed before change " << killAt << " (" << killedBefore << "): " << fault;
    }

    EXPECT_GT (killsInThePlace, 0) << "no kill came while the update was put in place";
}
