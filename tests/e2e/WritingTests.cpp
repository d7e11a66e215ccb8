// The application's own files, written while the user plays: a disk that holds a write up never holds the window, and
// what the user did last is in the files after a quit.

#include "InstanceTest.h"
#include "RealApplication.h"
#include "TracedProcess.h"

#include "platform/Folders.h"
#include "settings/PSPreferencePanel.h"
#include "toolbar/PSToolbar.h"
#include "toolbar/ToolbarItemIDs.h"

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

    int Width() const { return Geometry ("WIDTH="); }
    int Height() const { return Geometry ("HEIGHT="); }

    juce::String GetOutput() const { return output.getFile().loadFileAsString(); }

private:
    int Geometry (const char* key) const
    {
        return Do ("getwindowgeometry --shell WINDOW").fromLastOccurrenceOf (key, false, false).getIntValue();
    }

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

/** Where the settings button, the interface page and its wheel setting are, in the window's pixels at 100 %. */
std::vector<juce::Point<int>> PlacesOfAWheelSetting()
{
    const TemporaryFolders folders;
    Instance::InstallDemo();
    Instance instance;
    instance.identity = ProductIdentity::Instrument();
    instance.StartDemo();

    auto& editor = instance.editor();
    auto& gui = instance.gui();
    const auto centre = [&] (const juce::Component& part)
    { return editor.getLocalPoint (&part, part.getLocalBounds().getCentre()); };
    const auto find = [&] (const juce::String& text)
    {
        std::function<juce::Component*(juce::Component&)> first = [&] (juce::Component& root) -> juce::Component*
        {
            for (auto* child : root.getChildren())
            {
                const auto* button = dynamic_cast<juce::Button*> (child);

                if (! child->isShowing())
                    continue;

                if (child->getName() == text || (button != nullptr && button->getButtonText() == text))
                    return child;

                if (auto* found = first (*child))
                    return found;
            }

            return nullptr;
        };

        return first (gui);
    };

    auto& toolbar = *gui.toolbar;
    std::vector<juce::Point<int>> places;

    for (int i = 0; i < toolbar.getNumItems(); ++i)
        if (toolbar.getItemId (i) == ToolbarItemIDs::settings)
            places.push_back (centre (*toolbar.getItemComponent (i)));

    gui.prefsPanel->Show();
    auto* page = find ("Interface");
    places.push_back (centre (*page));
    dynamic_cast<juce::Button&> (*page).triggerClick();
    DeliverMessages();
    places.push_back (centre (*find ("The mouse wheel adjusts controls")));
    return places;
}

std::optional<juce::String> ValueOf (const juce::File& settings, const juce::String& name)
{
    if (const auto xml = juce::parseXML (settings))
        for (const auto* value : xml->getChildIterator())
            if (value->getStringAttribute ("name") == name)
                return value->getStringAttribute ("val");

    return std::nullopt;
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

    // The second of these takes the first one's place while it still waits.
    for (int more = 1; more <= 2; ++more)
        EXPECT_TRUE (
            WaitUntil ([&] { return app.Do ("key ctrl+Right"), LoadedPresets().size() >= loaded + more; }, 10000))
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

TEST (OwnFiles, ASettingsWriteThatTheDiskHoldsUpLeavesTheWindowAnsweringAndTheLastValueReachesTheFile)
{
    const auto places = PlacesOfAWheelSetting();
    ASSERT_EQ (places.size(), 3u);

    const TemporaryFolders folders;
    Instance::InstallDemo();
    const auto settings = ProductFolder().getChildFile ("Settings/NB-VEX.settings");

    HeldApplication app;
    ASSERT_NE (app.window, "") << app.GetOutput();
    const auto height = app.Height();

    // The settings dialog grows with the zoom from the window's corner.
    const auto click = [&] (juce::Point<int> place)
    {
        place = (place.toDouble() * app.Height() / height).roundToInt();
        app.Do (juce::String::formatted ("mousemove --window WINDOW %d %d click 1", place.x, place.y));
    };

    // A write of the settings that gives the wheel setting this value, told from the file that is about to be renamed.
    const auto writeOf = [folder = ProductFolder()] (const char* value)
    {
        return [folder, value = juce::String (value)] (const juce::String& change)
        {
            const auto temporary =
                change.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" -> ", false, false);
            return IsRenameOnto (change, "NB-VEX.settings")
                   && ValueOf (folder.getChildFile (temporary), "bMouseWheelingOverControlsAdjustsValue") == value;
        };
    };

    // The settings button, the interface page and the setting, as often as it takes: a click that comes before the
    // dialog is up is lost. A setting is saved a few seconds after it changes.
    const auto setWheelUntilHeld = [&]
    {
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            for (const auto& place : places)
                click (place);

            app.Do ("key Escape");

            if (WaitUntil ([&] { return app.process.HeldBefore() != ""; }, 8000))
                return true;
        }

        return false;
    };

    app.process.HoldNext (writeOf ("1"));
    ASSERT_TRUE (setWheelUntilHeld()) << app.GetOutput();

    // One step of zoom, so that the dialog's places are known again once it is done.
    // A click that came late may have left the dialog up, which takes the keys: it is closed, and the zoom asked
    // again, until the window answers. Escape does nothing in the main window.
    const auto width = app.Width();
    bool answered = false;

    for (int attempt = 0; attempt < 3 && ! answered; ++attempt)
    {
        app.Do ("key Escape");
        app.Do ("key ctrl+minus");
        answered = WaitUntil ([&] { return app.Width() != width; }, 10000);
    }

    EXPECT_TRUE (answered) << "the window does not answer while the disk holds up " << app.process.HeldBefore();
    int unchanged = 0, last = 0;
    ASSERT_TRUE (WaitUntil (
        [&]
        {
            const auto now = app.Height();
            unchanged = now == std::exchange (last, now) ? unchanged + 1 : 0;
            return unchanged >= 5;
        }));

    // Set back: the second value is written after the first, and a SIGTERM that comes while that write is under way
    // still ends with it in the file.
    app.process.HoldNext (writeOf ("0"));
    app.process.Release();
    ASSERT_TRUE (setWheelUntilHeld()) << app.GetOutput();
    EXPECT_THAT (ValueOf (settings, "bMouseWheelingOverControlsAdjustsValue"), testing::Optional (juce::String ("1")));

    app.process.Signal (SIGTERM);
    app.process.Release();
    ASSERT_EQ (app.process.WaitForExit (60000), 0) << app.GetOutput();

    EXPECT_THAT (ValueOf (settings, "bMouseWheelingOverControlsAdjustsValue"), testing::Optional (juce::String ("0")));
}
