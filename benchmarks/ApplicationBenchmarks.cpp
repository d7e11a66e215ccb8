#include "RealApplication.h"
#include "Target.h"

#include "settings/UtilityFunctions.h"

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

double ResidentMebibytes (int pid)
{
    std::ifstream status ("/proc/" + std::to_string (pid) + "/status");
    double kilobytes = 0.0;

    for (std::string word; status >> word;)
        if (word == "VmRSS:")
            status >> kilobytes;

    return kilobytes / 1024.0;
}

/** The clients of the dummy card that have an output, as each program's first output is named "out_1". */
int NumJackClients()
{
    int count = 0;

    for (const auto& port : juce::StringArray::fromLines (Process::Run (Words ("jack_lsp"))))
        count += port.endsWith (":out_1") ? 1 : 0;

    return count;
}

/** A program started in fresh folder roots, as a user starts it, timed until its window is on the screen. */
class Started
{
public:
    Started (const juce::String& program, const juce::String& title, bool withDemo)
    {
        if (withDemo)
            InstallDemo();

        const auto start = NowSeconds();
        process.emplace (juce::StringArray { BuiltFile (program).getFullPathName() }, output.getFile());
        const auto search = "xdotool search --all --onlyvisible --pid " + juce::String (process->Id()) + " --name ";

        while (! process->ExitCode() && NowSeconds() - start < 90.0)
        {
            if (Process::Run (Words (search + title)).getLargeIntValue() > 0)
            {
                secondsToWindow = NowSeconds() - start;
                return;
            }

            juce::Thread::sleep (5);
        }

        std::fprintf (stderr, "%s showed no window:\n%s\n", program.toRawUTF8(),
                      output.getFile().loadFileAsString().toRawUTF8());
    }

    int Id() const { return process->Id(); }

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

    TemporaryFolders folders;
    juce::TemporaryFile output;
    std::optional<Process> process;
};

/** What one round found of the application, against the empty window. */
struct Round
{
    double startRatio = 0.0, extraMebibytes = 0.0, processorRatio = 0.0;
    double appStart = 0.0, emptyStart = 0.0, appLoad = 0.0, emptyLoad = 0.0;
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
        const auto start = NowSeconds();
        juce::Thread::sleep (idleMs);
        const auto seconds = NowSeconds() - start;

        round.emplace();
        round->appStart = app.secondsToWindow;
        round->emptyStart = empty.secondsToWindow;
        round->appLoad = (ProcessorSeconds (app.Id()) - appBefore) / seconds;
        round->emptyLoad = (ProcessorSeconds (empty.Id()) - emptyBefore) / seconds;
        round->startRatio = round->appStart / round->emptyStart;
        round->processorRatio = round->appLoad / round->emptyLoad;
        round->extraMebibytes = ResidentMebibytes (app.Id()) - ResidentMebibytes (empty.Id());
        std::fprintf (stderr, "Start %.0f ms against %.0f ms, %.1f MiB more, %.2f %% of a core against %.2f %%\n",
                      round->appStart * 1e3, round->emptyStart * 1e3, round->extraMebibytes, round->appLoad * 100.0,
                      round->emptyLoad * 100.0);
    }

    while (! started.empty())
        started.pop_back();

    return round;
}

double Median (std::vector<Round>& all, double Round::*figure)
{
    std::sort (all.begin(), all.end(), [&] (const auto& a, const auto& b) { return a.*figure < b.*figure; });
    return all[all.size() / 2].*figure;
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
        all.push_back ({ NAN, NAN, NAN, NAN, NAN, NAN, NAN });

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
                  processorRatio, 2.0, "x");
}
