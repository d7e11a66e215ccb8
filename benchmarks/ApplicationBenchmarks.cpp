#include "Audio.h"
#include "FakeInput.h"
#include "RealApplication.h"
#include "Target.h"
#include "TestPresets.h"
#include "Waiting.h"

#include "online/PSInternet.h"
#include "platform/Folders.h"
#include "settings/PSPrefs.h"
#include "settings/UtilityFunctions.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <X11/Xlib.h>

#include <fstream>

namespace
{
constexpr int rounds = 5;
// Long enough for the framework's splash screen to have faded out of both windows.
constexpr int settleMs = 5000;
constexpr int idleMs = 10000;

double NowSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

juce::StringArray Words (const juce::String& line)
{
    return juce::StringArray::fromTokens (line, false);
}

/** Puts these roots in force for the programs started next: each set of folders puts its own in force when it is
    made, so that of two made one after the other only the later would count. */
void UseRoots (const TemporaryFolders& folders)
{
    for (const auto& [variable, name] : { std::pair (userRootVariable, "user"), { machineRootVariable, "machine" } })
        setenv (variable, (folders / name).getFullPathName().toRawUTF8(), 1);
}

/** Seconds that every thread of the process has run, in the scheduler's own count, which is finer than the clock
    ticks of its processor times.
*/
double ProcessorSeconds (int pid)
{
    double nanoseconds = 0.0;

    for (const auto& task :
         juce::File ("/proc/" + juce::String (pid) + "/task").findChildFiles (juce::File::findDirectories, false))
        nanoseconds += task.getChildFile ("schedstat").loadFileAsString().getDoubleValue();

    return nanoseconds / 1e9;
}

/** The times that the process's first thread, which runs its message loop, has gone to sleep and been woken. */
double MessageThreadWakeups (int pid)
{
    std::ifstream status ("/proc/" + std::to_string (pid) + "/task/" + std::to_string (pid) + "/status");
    double switches = 0.0;

    for (std::string word; status >> word;)
        if (word == "voluntary_ctxt_switches:")
            status >> switches;

    return switches;
}

double ResidentMebibytes (int pid)
{
    std::ifstream status ("/proc/" + std::to_string (pid) + "/status");
    double kilobytes = 0.0;

    for (std::string word; status >> word;)
        if (word == "VmRSS:")
            status >> kilobytes;

    return kilobytes / 1024.0;
}

/** The first output of each client of the dummy card, as each program's first output is named "out_1". */
juce::StringArray FirstOutputs()
{
    juce::StringArray outputs;

    for (const auto& port : juce::StringArray::fromLines (Process::Run (Words ("jack_lsp"))))
        if (port.endsWith (":out_1"))
            outputs.add (port);

    return outputs;
}

int NumJackClients()
{
    return FirstOutputs().size();
}

/** A program started in fresh folder roots, as a user starts it, timed until its window is on the screen. */
class Started
{
public:
    Started (const juce::String& program, const juce::String& title, bool withDemo,
             std::shared_ptr<TemporaryFolders> sharedFolders = {})
        : folders (sharedFolders != nullptr ? std::move (sharedFolders) : std::make_shared<TemporaryFolders>())
    {
        if (withDemo)
            InstallDemo();

        this->title = title;
        const auto outputsBefore = FirstOutputs();
        const auto start = NowSeconds();
        process.emplace (juce::StringArray { BuiltFile (program).getFullPathName() }, log.getFile());
        const auto search = "xdotool search --all --onlyvisible --pid " + juce::String (process->Id()) + " --name ";

        while (! process->ExitCode() && NowSeconds() - start < 90.0)
        {
            if (Process::Run (Words (search + title)).getLargeIntValue() > 0)
            {
                secondsToWindow = NowSeconds() - start;

                // Every program of the framework opens the card under the same name, numbered in the order that they
                // open it, so only the output that came with this start tells which is this program's.
                std::ignore = WaitUntil (
                    [&]
                    {
                        for (const auto& port : FirstOutputs())
                            if (! outputsBefore.contains (port))
                                output = port;

                        return output.isNotEmpty() || process->ExitCode().has_value();
                    });
                return;
            }

            juce::Thread::sleep (5);
        }

        std::fprintf (stderr, "%s showed no window:\n%s\n", program.toRawUTF8(),
                      log.getFile().loadFileAsString().toRawUTF8());
    }

    int Id() const { return process->Id(); }

    /** The first output it opened on the dummy card, or empty if it opened none. */
    const juce::String& Output() const { return output; }

    /** Its window, as xdotool names it. */
    juce::String Window() const
    {
        return Process::Run (
                   Words ("xdotool search --all --onlyvisible --pid " + juce::String (Id()) + " --name " + title))
            .upToFirstOccurrenceOf ("\n", false, false);
    }

    void Quit()
    {
        process->Signal (SIGTERM);
        std::ignore = process->WaitForExit (60000);
    }

    double secondsToWindow = 0.0;

private:
    /** Where scripts/run puts them: the module and its factory presets, as the store would install them. */
    static void InstallDemo()
    {
        const juce::File product (GetUserFolder (false, true) + "/NB-VEX");
        const auto module = product.getChildFile ("Plugin/plugindatafile");
        module.getParentDirectory().createDirectory();
        BuiltFile ("demo/plugindatafile").copyFileTo (module);
        BuiltFile ("demo/presets").copyDirectoryTo (product.getChildFile ("Factory Presets"));
    }

    std::shared_ptr<TemporaryFolders> folders;
    juce::TemporaryFile log;
    std::optional<Process> process;
    juce::String title, output;
};

/** What one round found of the application, against the empty window. */
struct Round
{
    double startRatio = 0.0, extraMebibytes = 0.0, processorRatio = 0.0;
    double appStart = 0.0, emptyStart = 0.0, appLoad = 0.0, emptyLoad = 0.0;
    double wakeupRatio = 0.0, appWakeups = 0.0, emptyWakeups = 0.0;
    double playingRatio = 0.0, playingLoad = 0.0;
};

/** The keys of the computer keyboard window that play eight notes of a scale. */
constexpr const char* chordKeys[] = { "a", "s", "d", "f", "g", "h", "j", "k" };

bool IsSounding (const juce::String& port)
{
    const juce::TemporaryFile recording (".wav");
    Process::Run ({ "jack_rec", "-f", recording.getFile().getFullPathName(), "-d", "1", "-B", "65536", port });
    const std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (new juce::FileInputStream (recording.getFile()), true));
    juce::AudioBuffer<float> audio (1, reader != nullptr ? (int) reader->lengthInSamples : 0);

    if (reader != nullptr)
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, false);

    return FirstSound (audio) >= 0;
}

/** Eight keys held in the application's computer keyboard window, without the display repeating them. */
class HeldChord
{
public:
    explicit HeldChord (const Started& app) : display (XOpenDisplay (nullptr))
    {
        XAutoRepeatOff (display);
        XSync (display, False);
        Process::Run (Words ("xdotool windowactivate --sync " + app.Window() + " key ctrl+k"));

        // Keys that go down before the keyboard window is up play nothing, so they go down again until it sounds.
        sounding = app.Output().isNotEmpty()
                   && WaitUntil (
                       [&]
                       {
                           Press (true);

                           if (IsSounding (app.Output()))
                               return true;

                           Press (false);
                           return false;
                       },
                       30000);
    }

    ~HeldChord()
    {
        Press (false);
        XAutoRepeatOn (display);
        XCloseDisplay (display);
    }

    bool sounding = false;

private:
    static void Press (bool down)
    {
        for (const auto* key : chordKeys)
            FakeInput::SetKey (key, down);

        FakeInput::Flush();
    }

    Display* display;
};

/** Both are started one after the other, in turns, and then left idle side by side for the same stretch of time. */
std::optional<Round> MeasureRound (bool applicationFirst)
{
    // Each sets the folder roots for what starts after it, and puts back the earlier ones when it ends.
    std::vector<std::unique_ptr<Started>> started;
    const auto startApplication = [&] { started.push_back (std::make_unique<Started> ("nb-vex", "NB-VEX", true)); };
    const auto startEmpty = [&]
    { started.push_back (std::make_unique<Started> ("nb-vex-empty-window", "Empty", false)); };

    applicationFirst ? startApplication() : startEmpty();
    juce::Thread::sleep (settleMs);
    applicationFirst ? startEmpty() : startApplication();
    juce::Thread::sleep (settleMs);

    const auto& app = *started[applicationFirst ? 0 : 1];
    const auto& empty = *started[applicationFirst ? 1 : 0];
    std::optional<Round> round;

    if (app.secondsToWindow > 0.0 && empty.secondsToWindow > 0.0)
    {
        if (NumJackClients() != 2)
            std::fputs ("The application and the empty window should both have opened the dummy card.\n", stderr);

        const auto appBefore = ProcessorSeconds (app.Id()), emptyBefore = ProcessorSeconds (empty.Id());
        const auto appWakeups = MessageThreadWakeups (app.Id()), emptyWakeups = MessageThreadWakeups (empty.Id());
        const auto start = NowSeconds();
        juce::Thread::sleep (idleMs);
        const auto seconds = NowSeconds() - start;

        round.emplace();
        round->appWakeups = (MessageThreadWakeups (app.Id()) - appWakeups) / seconds;
        round->emptyWakeups = (MessageThreadWakeups (empty.Id()) - emptyWakeups) / seconds;
        round->wakeupRatio = round->appWakeups / round->emptyWakeups;
        round->appStart = app.secondsToWindow;
        round->emptyStart = empty.secondsToWindow;
        round->appLoad = (ProcessorSeconds (app.Id()) - appBefore) / seconds;
        round->emptyLoad = (ProcessorSeconds (empty.Id()) - emptyBefore) / seconds;
        round->startRatio = round->appStart / round->emptyStart;
        round->processorRatio = round->appLoad / round->emptyLoad;
        round->extraMebibytes = ResidentMebibytes (app.Id()) - ResidentMebibytes (empty.Id());

        if (const HeldChord chord (app); chord.sounding)
        {
            const auto before = ProcessorSeconds (app.Id());
            const auto playingStart = NowSeconds();
            juce::Thread::sleep (idleMs);
            round->playingLoad = (ProcessorSeconds (app.Id()) - before) / (NowSeconds() - playingStart);
            round->playingRatio = round->playingLoad / round->appLoad;
        }
        else
        {
            std::fputs ("The application did not sound with eight keys held.\n", stderr);
            round->playingLoad = round->playingRatio = NAN;
        }

        std::fprintf (stderr,
                      "Start %.0f ms against %.0f ms, %.1f MiB more, %.2f %% of a core against %.2f %%, "
                      "%.0f wakeups a second against %.0f, %.2f %% of a core playing\n",
                      round->appStart * 1e3, round->emptyStart * 1e3, round->extraMebibytes, round->appLoad * 100.0,
                      round->emptyLoad * 100.0, round->appWakeups, round->emptyWakeups, round->playingLoad * 100.0);
    }

    while (! started.empty())
        started.pop_back();

    return round;
}

/** Of the rounds that measured it: a round in which the chord did not sound has no figures for playing. */
double Median (const std::vector<Round>& all, double Round::*figure)
{
    std::vector<double> values;

    for (const auto& round : all)
        if (! std::isnan (round.*figure))
            values.push_back (round.*figure);

    std::sort (values.begin(), values.end());
    return values.empty() ? NAN : values[values.size() / 2];
}
}

MEASUREMENT (RealApplication)
{
    const Process windowManager (Words ("openbox --sm-disable"));

    while (Process::Run (Words ("xdotool get_num_desktops")).getIntValue() <= 0)
        juce::Thread::sleep (10);

    const DummySoundCard card;
    std::vector<Round> all;

    for (int i = 0; i < rounds; ++i)
        if (const auto round = MeasureRound (i % 2 == 0))
            all.push_back (*round);

    if (all.empty())
        all.push_back ({ NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN });

    const auto startRatio = Median (all, &Round::startRatio);
    const auto appStart = Median (all, &Round::appStart), emptyStart = Median (all, &Round::emptyStart);
    const auto extra = Median (all, &Round::extraMebibytes);
    const auto processorRatio = Median (all, &Round::processorRatio);
    const auto appLoad = Median (all, &Round::appLoad), emptyLoad = Median (all, &Round::emptyLoad);

    ReportAtMost (juce::String::formatted ("Start to visible window, against an empty one (%.0f ms, %.0f ms)",
                                           appStart * 1e3, emptyStart * 1e3)
                      .toStdString(),
                  startRatio, 3.0, "x");
    ReportAtMost ("Resident memory with the demo, beyond an empty window's", extra, 30.0, "MiB");
    ReportAtMost (juce::String::formatted ("Processor time idle and silent, against an empty window (%.2f %%, %.2f %%)",
                                           appLoad * 100.0, emptyLoad * 100.0)
                      .toStdString(),
                  processorRatio, 1.15, "x");

    const auto wakeupRatio = Median (all, &Round::wakeupRatio);
    const auto appWakeups = Median (all, &Round::appWakeups), emptyWakeups = Median (all, &Round::emptyWakeups);
    ReportAtMost (juce::String::formatted ("Message-thread wakeups idle and silent, against an empty window (%.0f/s, "
                                           "%.0f/s)",
                                           appWakeups, emptyWakeups)
                      .toStdString(),
                  wakeupRatio, 1.2, "x");

    const auto playingRatio = Median (all, &Round::playingRatio), playingLoad = Median (all, &Round::playingLoad);
    ReportAtMost (
        juce::String::formatted ("Processor time with 8 notes held, against idle (%.2f %%)", playingLoad * 100.0)
            .toStdString(),
        playingRatio, 1.5, "x");
}

namespace
{
constexpr int manyPresets = 20000;

/** Folder roots with that many user presets in 10 collections of 20 categories. */
std::shared_ptr<TemporaryFolders> FoldersWithPresets (int numPresets)
{
    auto folders = std::make_shared<TemporaryFolders>();
    PSPrefs::Retain (ProductIdentity::Instrument());

    for (int i = 0; i < numPresets; ++i)
    {
        const auto name = "Sound " + juce::String (i);
        const auto place = "Set " + juce::String (i % 10) + "/Kind " + juce::String (i / 10 % 20) + "/" + name;
        WriteFile (UserPresetFile (place), PresetBytes (name, "warm analog"));
    }

    PSPrefs::Release();
    return folders;
}

/** Bytes of the stored preset lists in those roots. */
juce::int64 IndexBytes (const TemporaryFolders& folders)
{
    juce::int64 bytes = 0;

    for (const auto& file : folders.root.findChildFiles (juce::File::findFiles, true, "*.presetdb"))
        bytes += file.getSize();

    return bytes;
}

/** A start after the first, which has indexed the presets and stored the lists. */
double SecondStart (const std::shared_ptr<TemporaryFolders>& folders, bool waitForIndex)
{
    UseRoots (*folders);

    {
        Started first ("nb-vex", "NB-VEX", true, folders);

        // Until the lists are stored and have stopped growing.
        for (juce::int64 bytes = 0, i = 0; i < 600 && waitForIndex && (bytes == 0 || bytes != IndexBytes (*folders));
             ++i)
        {
            bytes = IndexBytes (*folders);
            juce::Thread::sleep (500);
        }

        first.Quit();
    }

    Started second ("nb-vex", "NB-VEX", true, folders);
    const auto seconds = second.secondsToWindow;
    second.Quit();
    return seconds;
}

/** Starts to the window with each of two folder roots, in turns under a window manager and a dummy sound card, and
    reports the median ratio of the second to the first. */
void ReportStartsAgainstNone (const char* what, const std::function<double()>& startWithNone,
                              const std::function<double()>& startWithMany,
                              const std::function<void (double, double)>& afterRound = {})
{
    const Process windowManager (Words ("openbox --sm-disable"));

    while (Process::Run (Words ("xdotool get_num_desktops")).getIntValue() <= 0)
        juce::Thread::sleep (10);

    const DummySoundCard card;
    std::vector<double> ratios, withNone, withMany;

    for (int round = 0; round < rounds; ++round)
    {
        withNone.push_back (startWithNone());
        withMany.push_back (startWithMany());
        ratios.push_back (withMany.back() / withNone.back());

        if (afterRound)
            afterRound (withMany.back(), withNone.back());
    }

    const auto median = [] (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    };

    ReportAtMost (juce::String::formatted ("Start to the window with %s, against none (%.0f ms, %.0f ms)", what,
                                           median (withMany) * 1e3, median (withNone) * 1e3)
                      .toStdString(),
                  median (ratios), 1.2, "x");
}
}

MEASUREMENT (StartWithManyPresets)
{
    const auto none = FoldersWithPresets (0), many = FoldersWithPresets (manyPresets);
    ReportStartsAgainstNone (
        "20,000 user presets", [&] { return SecondStart (none, false); }, [&] { return SecondStart (many, true); },
        [&] (double withMany, double withNone)
        {
            std::fprintf (stderr, "Second start with %d presets %.0f ms, with none %.0f ms, %.1f MB of lists\n",
                          manyPresets, withMany * 1e3, withNone * 1e3, (double) IndexBytes (*many) / 1e6);
        });
}

namespace
{
constexpr int manyProducts = 100000;

/** Folder roots whose catalog cache file holds that many products, as the catalog writes it. */
std::shared_ptr<TemporaryFolders> FoldersWithCatalog (int numProducts)
{
    auto folders = std::make_shared<TemporaryFolders>();
    PSPrefs::Retain (ProductIdentity::Instrument());
    PSInternet::Retain();
    auto& catalog = PSInternet::get()->catalog;

    for (int id = 1; id <= numProducts; ++id)
    {
        TCatItem item;
        item.productID = juce::String (id);
        item.name = "Product " + juce::String (id);
        item.productType = "presets";
        item.manufacturer = "Maker " + juce::String (id % 500);
        item.category = "Category " + juce::String (id % 40);
        item.shortDescription = "A sound set of many colours";
        item.description = juce::String::repeatedString ("A long description of the product. ", 6);
        item.keywords = juce::StringArray { "warm", "analog", "pads" };
        catalog.UpdateItem (item);
    }

    juce::File (catalog.GetProductCatalogCacheFile (false)).getParentDirectory().createDirectory();
    catalog.WriteCatalog();
    PSInternet::Release();
    PSPrefs::Release();
    return folders;
}

double StartToWindow (const std::shared_ptr<TemporaryFolders>& folders)
{
    UseRoots (*folders);
    Started app ("nb-vex", "NB-VEX", true, folders);
    const auto seconds = app.secondsToWindow;
    app.Quit();
    return seconds;
}
}

MEASUREMENT (StartWithABigCatalog)
{
    const auto none = FoldersWithCatalog (0), many = FoldersWithCatalog (manyProducts);
    ReportStartsAgainstNone (
        "a catalog cache of 100,000 products", [&] { return StartToWindow (none); },
        [&] { return StartToWindow (many); });
}
