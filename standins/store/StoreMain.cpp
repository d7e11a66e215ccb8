// Runs the stand-in store for as long as the application that it starts.

#include "StandInStore.h"

#include "online/StoreJson.h"
#include "settings/ProductIdentity.h"
#include "settings/UtilityFunctions.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
/** Slow enough for the progress to be seen. */
constexpr int secondsForLargestBuild = 3;

std::atomic<pid_t> application { 0 };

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
            for (const auto* key : { "compatible_build", "current_build" })
                record.getDynamicObject()->setProperty (key, build.getLastModificationTime().toMilliseconds() / 60000);

            largest = std::max (largest, build.getSize());
        }

        store.Put ({ record, true, build, record["type"] == "plugins" ? 1 : 0 });
    }

    store.buildBytesPerSecond = (int) (largest / secondsForLargestBuild);
}

int RunToEnd (char* command[])
{
    pid_t child = 0;
    int status = 0;

    if (posix_spawn (&child, command[0], nullptr, nullptr, command, environ) != 0)
        return 127;

    application = child;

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
    PutProducts (store, here.getChildFile (argv[1]), here.getChildFile (argv[2]));
    store.WriteSettings (GetUserFolder (false, true) + "/" + product.folderName + "/Settings/" + product.productName
                         + ".settings");

    std::printf ("The store is at %s. Log in as %s with the password %s\n", store.Address().toRawUTF8(), store.email,
                 store.password);
    std::fflush (stdout);
    return RunToEnd (argv + 3);
}
