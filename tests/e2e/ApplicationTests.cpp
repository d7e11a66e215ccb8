#include "InstanceTest.h"
#include "RealApplication.h"

namespace
{
class Application : public testing::Test
{
protected:
    TemporaryFolders folders;
};
}

TEST_F (Application, RunsOnADummyCardHearsOfASecondLaunchAndQuitsCleanly)
{
    const DummySoundCard card;
    Instance::InstallDemo();
    RealApplication app ({ "-user", "me", "-pass", "hunter2" });
    ASSERT_TRUE (app.HasWindow()) << app.GetOutput();
    EXPECT_TRUE (WaitUntil ([] { return DummySoundCard::GetApplicationPort() != ""; })) << app.GetOutput();

    EXPECT_EQ (Process ({ BuiltFile ("nb-vex").getFullPathName() }).WaitForExit(), 0);
    EXPECT_TRUE (WaitUntil ([] { return LogText().contains ("A later launch"); }));

    // A preset that a later launch names, as its own working folder has it, is opened by the first.
    const auto preset = WriteFile (folders / "Downloads/Mine.nbvexpreset",
                                   BytesOf (BuiltFile ("demo/presets/Demo/Pads/Glass Pad.nbvexpreset")));
    {
        const auto launchFolder = juce::File::getCurrentWorkingDirectory();
        preset.getParentDirectory().setAsCurrentWorkingDirectory();
        EXPECT_EQ (Process ({ BuiltFile ("nb-vex").getFullPathName(), "Mine.nbvexpreset" }).WaitForExit(), 0);
        launchFolder.setAsCurrentWorkingDirectory();
    }

    EXPECT_TRUE (WaitUntil ([&] { return LogText().contains ("Loading preset file " + preset.getFullPathName()); }));
    EXPECT_TRUE (WaitUntil ([] { return LogText().contains ("Loading preset with name Glass Pad"); }));

    EXPECT_EQ (app.Quit(), 0) << app.GetOutput();
    EXPECT_TRUE (LogText().contains ("Audio device: JACK"));
    EXPECT_TRUE (LogText().contains ("GuiManager::OnShutDown() EXIT"));
    EXPECT_FALSE (LogText().contains ("hunter2"));
}

TEST_F (Application, OpensWithoutADeviceAndComesBackAtItsPlaceAndZoom)
{
    Instance::InstallDemo();
    juce::Rectangle<int> bounds;
    {
        RealApplication app;
        ASSERT_TRUE (app.HasWindow()) << app.GetOutput();
        app.Do ("windowmove --sync WINDOW 130 170");
        ASSERT_TRUE (WaitUntil ([&] { return app.Do ("key ctrl+minus"), app.GetBounds().getWidth() == 480; }));
        bounds = app.GetBounds();

        app.Do ("key alt+F4");
        EXPECT_EQ (app.process.WaitForExit(), 0) << app.GetOutput();
    }

    const RealApplication again;
    EXPECT_TRUE (WaitUntil ([&] { return again.GetBounds() == bounds; }))
        << again.GetBounds().toString() << " was " << bounds.toString();
}
