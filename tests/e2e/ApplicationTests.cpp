/*
 * Starts the built application as a process of its own, drives it with keys, window moves, dropped
 * files and later launches, and judges it by exit code, window bounds, log and files. What it
 * reads at its start, such as the demo module or planted files, has to be in place before a
 * RealApplication is made. The process answers in its own time, so effects are mostly polled for
 * with WaitUntil, and a step that builds on another first waits for that one's log line or bounds.
 * Runs within one test share their folders, which is how a place comes back.
 */
#include "HostileTrees.h"
#include "InstanceTest.h"
#include "RealApplication.h"

#include "platform/Folders.h"
#include "support/BoundedValueTree.h"

#include <sys/stat.h>

namespace
{
class Application : public testing::Test
{
protected:
    // GoogleTest makes a new fixture for each test, so each gets its own set. As a member it
    // outlives the processes, which are locals of the test body.
    TemporaryFolders folders;
};
}

TEST_F (Application, RunsOnADummyCardHearsOfASecondLaunchAndQuitsCleanly)
{
    // Declared before the application, so the card is there when the process starts and, as locals
    // go in reverse order, is still there when it ends.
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
        // The working folder belongs to the whole test process and is inherited by a child, so it
        // is changed just around the launch and then put back.
        const auto launchFolder = juce::File::getCurrentWorkingDirectory();
        preset.getParentDirectory().setAsCurrentWorkingDirectory();
        EXPECT_EQ (Process ({ BuiltFile ("nb-vex").getFullPathName(), "Mine.nbvexpreset" }).WaitForExit(), 0);
        launchFolder.setAsCurrentWorkingDirectory();
    }

    // The full path in the log shows that the bare name was resolved against the later launch's
    // folder and not against the first one's.
    EXPECT_TRUE (WaitUntil ([&] { return LogText().contains ("Loading preset file " + preset.getFullPathName()); }));
    EXPECT_TRUE (WaitUntil ([] { return LogText().contains ("Loading preset with name Glass Pad"); }));

    EXPECT_EQ (app.Quit(), 0) << app.GetOutput();
    // Read after the process has ended, so that the lines of the shutdown are covered too, also by
    // the check that the password stayed out.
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
        // The comma sends the key and then reads the width, so every poll presses again until it
        // is exactly 480. A press that the window misses is made up for by the next.
        ASSERT_TRUE (WaitUntil ([&] { return app.Do ("key ctrl+minus"), app.GetBounds().getWidth() == 480; }));
        bounds = app.GetBounds();

        app.Do ("key alt+F4");
        // The first process has to be gone before the next start, as a launch beside a running one
        // is handed over to it and exits.
        EXPECT_EQ (app.process.WaitForExit(), 0) << app.GetOutput();
    }

    const RealApplication again;
    EXPECT_TRUE (WaitUntil ([&] { return again.GetBounds() == bounds; }))
        << again.GetBounds().toString() << " was " << bounds.toString();
}

TEST_F (Application, KeepsAMoveThatTheUserMakesJustAfterTheStartAndOpensThereNextTime)
{
    Instance::InstallDemo();
    const auto close = [] (RealApplication& app)
    {
        app.Do ("key alt+F4");
        return app.process.WaitForExit();
    };
    {
        // This run only leaves a saved place behind, so that the next one has a place to restore
        // that could compete with the user's move.
        RealApplication app;
        ASSERT_TRUE (app.HasWindow()) << app.GetOutput();
        app.Do ("windowmove --sync WINDOW 130 170");
        EXPECT_EQ (close (app), 0) << app.GetOutput();
    }

    // It opens at its saved place, and the user moves it at once. A zoom that the application has answered shows that
    // it has had the move before it.
    juce::Rectangle<int> moved;
    {
        RealApplication app;
        ASSERT_TRUE (app.HasWindow()) << app.GetOutput();
        const auto opened = app.GetBounds();
        app.Do ("windowmove --sync WINDOW 400 260");
        const auto place = app.GetBounds().getPosition();
        // If the move had led to where the window opened, the later comparison could not tell a
        // kept move from one that was undone.
        ASSERT_NE (place, opened.getPosition());
        ASSERT_TRUE (
            WaitUntil ([&] { return app.Do ("key ctrl+minus"), app.GetBounds().getWidth() < opened.getWidth(); }));

        juce::Rectangle<int> last;
        // Counts readings that equal the one before. The first is compared with an empty rectangle
        // and gives 0, so readings A, B, B, B, B, B, B count 0, 0, 1, 2, 3, 4, 5 and end the wait:
        // a late jump back to the saved place starts the count again.
        int unchanged = 0;
        ASSERT_TRUE (WaitUntil (
            [&]
            {
                const auto now = app.GetBounds();
                unchanged = now == std::exchange (last, now) ? unchanged + 1 : 0;
                return unchanged >= 5;
            }));
        EXPECT_EQ (last.getPosition(), place) << "opened at " << opened.toString();
        moved = last;
        EXPECT_EQ (close (app), 0) << app.GetOutput();
    }

    const RealApplication again;
    EXPECT_TRUE (WaitUntil ([&] { return again.GetBounds().getPosition() == moved.getPosition(); }))
        << again.GetBounds().toString() << " was " << moved.toString();
}

namespace
{
// Searches subfolders too, and gives 0 when nothing matches the pattern.
juce::int64 SizeOfAll (const juce::File& folder, const juce::String& pattern)
{
    juce::int64 size = 0;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, pattern))
        size += file.getSize();

    return size;
}

// Goes on one character after each hit, so overlapping hits count: "aa" is found twice in "aaa".
int CountIn (const juce::String& text, const juce::String& part)
{
    int count = 0;

    for (auto at = text.indexOf (part); at >= 0; at = text.indexOf (at + 1, part))
        ++count;

    return count;
}
}

TEST_F (Application, HugeOrEndlessPresetsKeepTheWindowAnsweringAndTheLogAndSettingsSmall)
{
    Instance::InstallDemo();
    auto glass = ReadValueTree (BuiltFile ("demo/presets/Demo/Pads/Glass Pad.nbvexpreset"));
    // Five characters repeated 4,000,000 times make a name of some 20 million characters, in a
    // preset that is otherwise a real one.
    const auto hugeName = "Glass " + juce::String::repeatedString ("ever ", 4'000'000);
    glass.setProperty ("presetName", hugeName, nullptr);
    const auto named = WriteFile (folders / "Downloads/Named.nbvexpreset", ValueTreeToBytes (glass));
    const auto flat = WriteFile (folders / "Downloads/Flat.nbvexpreset", HostileTrees::FlatPreset (2'000'000));
    const auto zeros = folders / "Downloads/Zeros.nbvexpreset";
    // Called on the target, with the link to create as its argument. Reading /dev/zero has no end,
    // so a reader that waits for one would not come back.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zeros, true));

    RealApplication app ({ named.getFullPathName() });
    ASSERT_TRUE (app.HasWindow()) << app.GetOutput();
    EXPECT_TRUE (
        WaitUntil ([&] { return LogText().contains ("Loading preset with name " + hugeName.substring (0, 100)); }));

    // Each later launch is served by the window's own thread, so each one logged shows that it still answers.
    for (const auto& file : { flat, zeros })
    {
        // Counted before the launch, so that a line from an earlier one cannot satisfy the wait.
        const auto served = CountIn (LogText(), "A later launch");
        EXPECT_EQ (Process ({ BuiltFile ("nb-vex").getFullPathName(), file.getFullPathName() }).WaitForExit(), 0);
        EXPECT_TRUE (WaitUntil ([&] { return CountIn (LogText(), "A later launch") > served; })) << file.getFileName();
    }

    EXPECT_TRUE (WaitUntil ([&] { return LogText().contains ("Not a preset: " + flat.getFullPathName()); }));
    EXPECT_EQ (Process ({ BuiltFile ("nb-vex").getFullPathName() }).WaitForExit(), 0);
    // Two launches with files and this one without make exactly three, so each was logged once.
    EXPECT_TRUE (WaitUntil ([&] { return CountIn (LogText(), "A later launch") == 3; }));
    EXPECT_EQ (app.Quit(), 0) << app.GetOutput();

    const auto userFolder = GetUserDataRoot();
    // The limit is 262,144 bytes, so writing the huge name out in full even once would break it
    // about 76 times over.
    EXPECT_LT (SizeOfAll (userFolder, "Log*.txt"), 256 * 1024);
    EXPECT_LT (SizeOfAll (userFolder, "*.settings"), 256 * 1024);
}

TEST_F (Application, StartingRemovesWhatKilledWritesLeftInItsUserFolderAndNothingElse)
{
    const auto product = folders / "user/TamselAudio/NB-VEX";
    const juce::String uuid = juce::Uuid().toString();
    // The last three are files inside leftover folders, so they are gone only if the folder's
    // contents went as well.
    const juce::File leftovers[] = { product.getChildFile ("Presets/Pads/." + uuid + ".tmp"),
                                     product.getChildFile ("Cache/Downloads/17-3.unfinished"),
                                     product.getChildFile (".private-Ab12Cd/module"),
                                     product.getChildFile ("Factory/.import-" + uuid + "/Pads/A.nbvexpreset"),
                                     product.getChildFile ("Presets/.Pads-" + uuid + ".old/A.nbvexpreset") };
    // Near misses: a .tmp without the leading dot and the UUID, a plain file whose name starts
    // like a leftover folder's, and a true leftover name that lies in the machine's folder instead
    // of the user's.
    const juce::File kept[] = { product.getChildFile ("Presets/Pads/notes.tmp"),
                                product.getChildFile ("Presets/Pads/.private-notes"),
                                folders / ("machine/TamselAudio/NB-VEX/Factory/." + uuid + ".tmp") };

    for (const auto& file : leftovers)
        WriteFile (file, "half");

    for (const auto& file : kept)
        WriteFile (file, "mine");

    const RealApplication app;
    ASSERT_TRUE (app.HasWindow()) << app.GetOutput();

    // Looked at once, without waiting, so the removal has to be done by the time the window is
    // found.
    for (const auto& file : leftovers)
        EXPECT_FALSE (file.exists()) << file.getFullPathName();

    for (const auto& file : kept)
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
}

TEST_F (Application, AZipDroppedOnTheWindowIsRefusedByItsReasonAndQuittingWhileAMillionEntriesAreCheckedStopsTheCheck)
{
    Instance::InstallDemo();
    // (256 << 20) + 1 is 268,435,457 bytes, one more than the limit that the message names.
    const auto huge = WriteZipWithHugeDirectory (folders / "Directory.zip", (256 << 20) + 1, Bytes ("x"));
    const auto million = WriteZipOfMany (
        folders / "Million.zip", 1'000'000, [] (int i) { return "Keys/P" + juce::String (i) + ".nbvexpreset"; },
        Bytes ("x"));
    RealApplication app;
    ASSERT_TRUE (app.HasWindow()) << app.GetOutput();

    ASSERT_TRUE (app.DropFile (huge));
    EXPECT_TRUE (
        WaitUntil ([] { return LogText().contains ("Body => The directory of the archive is larger than 256 MB."); }));
    // Sent only once the message is logged, and answers it, so that the next drop does not meet an
    // open dialog.
    app.Do ("key --window WINDOW Return");

    // A termination signal is served while the archive is checked, and ends the check. A machine fast enough to have
    // checked it by then shows the question instead; either way the drop is answered one way and quitting is prompt.
    ASSERT_TRUE (app.DropFile (million));
    // Quitting before the drop has arrived would leave neither of the two lines that are looked
    // for below.
    ASSERT_TRUE (WaitUntil ([&] { return LogText().contains ("Dropped file #1: " + million.getFullPathName()); }));
    EXPECT_EQ (app.Quit(), 0) << app.GetOutput();
    // Comparing two booleans for inequality is an exclusive or: it fails when both lines are there
    // and also when neither is.
    EXPECT_NE (LogText().contains ("Stopped checking the dropped archive " + million.getFullPathName()),
               LogText().contains ("Import this collection of 1000000 presets?"));
}

TEST_F (Application, AZipReplacedByAPipeBeforeItIsImportedIsToldAsNotImportedAndQuittingStillEnds)
{
    Instance::InstallDemo();
    const auto zip = WriteZipOfMany (
        folders / "Leads.zip", 2, [] (int i) { return "Pads/P" + juce::String (i) + ".nbvexpreset"; }, Bytes ("x"));
    RealApplication app;
    ASSERT_TRUE (app.HasWindow()) << app.GetOutput();

    ASSERT_TRUE (app.DropFile (zip));
    // The question shows that the archive has already been checked, so the swap below falls
    // between the check and the import.
    ASSERT_TRUE (WaitUntil ([] { return LogText().contains ("Import this collection of 2 presets?"); }));

    // A pipe without a writer would keep whoever opens it waiting, and quitting with it.
    ASSERT_TRUE (zip.deleteFile());
    // mkfifo fails on a path that exists, which is why the archive is deleted first.
    ASSERT_EQ (mkfifo (zip.getFullPathName().toRawUTF8(), 0600), 0);
    app.Do ("key --window WINDOW Return");

    EXPECT_TRUE (WaitUntil ([] { return LogText().contains ("Presets Were Not Imported From Zip File!"); }));
    EXPECT_EQ (app.Quit(), 0) << app.GetOutput();
}
