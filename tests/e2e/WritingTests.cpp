// The application's own files, written while the user plays: a disk that holds a write up never holds the window, and
// what the user did last is in the files after a quit.

#include "InstanceTest.h"
#include "RealApplication.h"
#include "TracedProcess.h"

#include "platform/Folders.h"

#include <csignal>

namespace
{
juce::File ProductFolder()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable (userRootVariable, {}))
        .getChildFile ("TamselAudio/NB-VEX");
}

/** The real application under a tracer that can hold any of its threads before a change to its files. */
class HeldApplication
{
public:
    HeldApplication()
        : process (RealApplication::CommandLine ("nb-vex", {}), output.getFile(), ProductFolder(), 0),
          window (RealApplication::WaitForWindow (process.Id(), [this] { return process.ExitCode().has_value(); }))
    {
    }

    juce::String Do (const juce::String& command) const { return RealApplication::Do (command, window); }

    int Width() const
    {
        return Do ("getwindowgeometry --shell WINDOW").fromLastOccurrenceOf ("WIDTH=", false, false).getIntValue();
    }

    juce::String GetOutput() const { return output.getFile().loadFileAsString(); }

private:
    juce::TemporaryFile output;

public:
    TracedProcess process;
    const juce::String window;
};

/** The names of the presets loaded so far, in the order the log gives them. */
juce::StringArray LoadedPresets()
{
    juce::StringArray names;

    for (const auto& line : juce::StringArray::fromLines (LogText()))
        if (line.contains ("Loading preset with name "))
            names.add (line.fromFirstOccurrenceOf ("Loading preset with name ", false, false).trim());

    return names;
}

bool IsRenameOnto (const juce::String& change, const juce::String& name)
{
    return change.startsWith ("rename") && change.endsWith ("/" + name);
}
}

TEST (OwnFiles, AWriteOfTheRecentPresetsThatTheDiskHoldsUpLeavesTheWindowAnsweringAndTheLastOneReachesTheFile)
{
    const TemporaryFolders folders;
    Instance::InstallDemo();
    BuiltFile ("demo/presets/Demo")
        .copyDirectoryTo (Instance::GetModuleFile().getParentDirectory().getSiblingFile ("Factory Presets/Demo"));

    HeldApplication app;
    ASSERT_NE (app.window, "") << app.GetOutput();

    // Each preset that is loaded for the first time is written into the recent ones.
    app.process.HoldNext ([] (const juce::String& change)
                          { return IsRenameOnto (change, "Favorites-And-Recents.xml"); });
    ASSERT_TRUE (WaitUntil ([&] { return app.Do ("key ctrl+Right"), app.process.HeldBefore() != ""; }, 60000))
        << app.GetOutput();

    const auto width = app.Width();
    const auto loaded = LoadedPresets().size();
    EXPECT_TRUE (WaitUntil ([&] { return app.Do ("key ctrl+minus"), app.Width() != width; }, 10000))
        << "the window does not answer while the disk holds up " << app.process.HeldBefore();
    EXPECT_TRUE (WaitUntil ([&] { return app.Do ("key ctrl+Right"), LoadedPresets().size() > loaded; }, 10000))
        << "no other preset could be loaded while the disk holds up " << app.process.HeldBefore();

    // The newer lists are written after the held ones, and before the end that a signal asks for right away.
    app.process.Release();
    app.process.Signal (SIGTERM);
    ASSERT_EQ (app.process.WaitForExit (60000), 0) << app.GetOutput();

    const auto lists = juce::parseXML (ProductFolder().getChildFile ("Presets/Favorites-And-Recents.xml"));
    ASSERT_NE (lists, nullptr);
    const auto* newest = lists->getChildByName ("RecentPresets") != nullptr
                             ? lists->getChildByName ("RecentPresets")->getFirstChildElement()
                             : nullptr;
    ASSERT_NE (newest, nullptr);
    EXPECT_EQ (newest->getStringAttribute ("name"), LoadedPresets()[LoadedPresets().size() - 1]);
}
