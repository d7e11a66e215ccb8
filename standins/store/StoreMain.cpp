// Runs the stand-in store for as long as the application that it starts.

#include "StandInStore.h"

#include "online/StoreJson.h"
#include "settings/ProductIdentity.h"
#include "settings/UtilityFunctions.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
/** Slow enough for the progress to be seen. */
constexpr int secondsForLargestBuild = 3;

// At file scope because the signal handlers in RunToEnd need it, and a lambda that serves as a
// plain function pointer can't capture.
std::atomic<pid_t> application { 0 };

/** The demo instrument's factory collection: each preset sets some knobs, and the rest keep their defaults. */
struct DemoPreset
{
    const char* category;
    const char* name;
    std::initializer_list<std::pair<const char*, double>> knobs;
};

const DemoPreset demoPresets[] = {
    { "Bass", "Deep Sub", { { "Shape", 0.1 }, { "Octave", -1.0 }, { "Sub", 0.8 }, { "Cutoff", 400.0 } } },
    { "Bass", "Acid Line", { { "Shape", 0.9 }, { "Cutoff", 700.0 }, { "Resonance", 0.8 }, { "Sweep", 3.0 } } },
    { "Lead", "Bright Saw", { { "Shape", 1.0 }, { "Detune", 12.0 }, { "Cutoff", 9000.0 } } },
    { "Lead", "Wobble", { { "Cutoff", 1200.0 }, { "Resonance", 0.5 }, { "Rate", 4.0 }, { "Depth", 1.5 } } },
    { "Pad", "Slow Drift", { { "Detune", 30.0 }, { "Cutoff", 2500.0 }, { "Rate", 0.2 }, { "Depth", 0.6 } } },
};

/** Written again only when it has changed, so that its build number stays the same from one run to the next. */
void WriteDemoPresets (const juce::File& zip, const juce::String& extension)
{
    juce::ZipFile::Builder builder;

    for (const auto& preset : demoPresets)
    {
        juce::ValueTree panel ("pd");

        for (const auto& [knob, value] : preset.knobs)
            panel.setProperty (knob, value, nullptr);

        const juce::ValueTree root (
            "main", { { "preset_File_Version", 1 }, { "presetName", preset.name }, { "presetType", 2 } }, { panel });
        juce::MemoryOutputStream bytes;
        root.writeToStream (bytes);

        // The builder reads its streams only in writeToStream, when these bytes are gone, so the
        // stream keeps a copy of its own. The time is fixed because the clock's would make the
        // archive differ on every run and defeat the comparison below.
        builder.addEntry (new juce::MemoryInputStream (bytes.getMemoryBlock(), true), 9,
                          juce::String (preset.category) + "/" + preset.name + "." + extension,
                          juce::Time (2024, 0, 1, 12, 0));
    }

    juce::MemoryOutputStream written;
    builder.writeToStream (written, nullptr);

    // A file that can't be read counts as changed, which is how the first run comes to write it.
    if (juce::MemoryBlock old; ! zip.loadFileAsData (old) || old != written.getMemoryBlock())
        zip.replaceWithData (written.getData(), written.getDataSize());
}

/** The account owns them all. A build's number is its time of writing, so that a rebuilt one is an update. */
void PutProducts (StandInStore& store, const juce::File& list, const juce::File& builds)
{
    const auto records = ParseStoreJson (list.loadFileAsString());
    juce::int64 largest = 0;

    for (const auto& record : ElementsOf (records))
    {
        const auto build = builds.getChildFile (record["build"].toString());

        if (build.existsAsFile())
        {
            // Whole minutes since the epoch: files written at 120000 ms and 179999 ms both get the
            // number 2. The properties go into the object that the record refers to, so they must
            // be set before it is put in the store.
            for (const auto* key : { "compatible_build", "current_build" })
                record.getDynamicObject()->setProperty (key, build.getLastModificationTime().toMilliseconds() / 60000);

            largest = std::max (largest, build.getSize());
        }

        // A product whose build is missing is put in as well: it is listed, but its download is
        // refused.
        store.Put ({ record, true, build, record["type"] == "plugins" ? 1 : 0 });
    }

    // A largest build of 30 MB gives 10 MB per second, and smaller ones take proportionally less
    // time. Without any builds the result is 0.
    store.buildBytesPerSecond = (int) (largest / secondsForLargestBuild);
}

// Returns what a shell would: the application's own exit code, 127 if it can't be started, or 128
// plus the signal that ended it, such as 143 for SIGTERM. The command must end with a null
// pointer, and its first entry is a path, which isn't searched for in PATH.
int RunToEnd (char* command[])
{
    pid_t child = 0;
    int status = 0;

    if (posix_spawn (&child, command[0], nullptr, nullptr, command, environ) != 0)
        return 127;

    // Set before the handlers are installed: with 0 still in it, kill would signal the whole
    // process group.
    application = child;

    // Passed on rather than obeyed, so that the store stays up until the application has ended by
    // itself.
    for (const int request : { SIGINT, SIGTERM })
        std::signal (request, [] (int number) { kill (application, number); });

    waitpid (child, &status, 0);
    return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
}
}

int main (int argc, char* argv[])
{
    if (argc < 4)
    {
        std::fputs ("Usage: nb-vex-store PRODUCT-LIST BUILDS-FOLDER APPLICATION [ARGUMENT...]\n", stderr);
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const auto here = juce::File::getCurrentWorkingDirectory();
    const auto product = ProductIdentity::Instrument();

    StandInStore store;
    // Written before the products are put in, so that a record that names this archive finds it
    // with its final time and size.
    WriteDemoPresets (here.getChildFile (argv[2]).getChildFile ("presets.zip"), product.presetWord);
    PutProducts (store, here.getChildFile (argv[1]), here.getChildFile (argv[2]));
    store.WriteSettings (GetUserFolder (false, true) + "/" + product.folderName + "/Settings/" + product.productName
                         + ".settings");

    std::printf ("The store is at %s. Log in as %s with the password %s\n", store.Address().toRawUTF8(), store.email,
                 store.password);
    // Into a pipe, the line would otherwise stay in the buffer until the application ends.
    std::fflush (stdout);
    return RunToEnd (argv + 3);
}
