/*
 * Starts instances on good, damaged, crashing and hanging module code and checks what is left
 * running. The cases about loading put a module data file where the instance looks for it, start
 * or reload, and then read the log, the panel and the sound of a block. A refused module has to
 * leave a silent instance that still runs, and a working one is recognised by a note that sounds
 * at the sample where it was sent. Further cases call the code check without an instance, replace
 * a module while audio runs, and cover module timers, resources, stored properties and launch
 * options.
 */
#include "InstanceTest.h"
#include "Process.h"

#include "app/ModuleDataFile.h"
#include "platform/CodeImage.h"
#include "platform/SingleInstance.h"
#include "support/BoundedValueTree.h"

#include <csignal>
#include <dlfcn.h>

namespace
{
class ModuleLoading : public InstanceTest
{
protected:
    // Holds after a start that refused its module. The block still has to be processed, and its
    // note at sample 0 must give -1, which means no sound, where a playing module would give 0.
    void ExpectARunningInstanceThatReports (const juce::String& reason)
    {
        EXPECT_EQ (core().GetModule(), nullptr);
        EXPECT_EQ (panel().GetNumControls(), 0);
        EXPECT_EQ (FirstSound (RunBlock (MidiAt (0, NoteOn (60)))), -1);
        EXPECT_TRUE (LogText().contains ("could not be loaded: " + reason)) << reason;
    }

    // Counts the executable mappings of module images in this process. An image is also mapped
    // with other permissions for its data, so matching r-xp keeps those lines out, and a code that
    // stayed linked after its replacement raises the count to 2.
    static int CountLinkedModules()
    {
        return Process::Run ({ "grep", "-c", "r-xp.*memfd:Module", "/proc/" + juce::String (getpid()) + "/maps" })
            .getIntValue();
    }
};
}

TEST_F (ModuleLoading, AFileThatIsNoModuleIsReportedAndKept)
{
    const auto demo = BytesOf (BuiltFile ("demo/plugindatafile"));
    const auto code = BytesOf (BuiltFile ("recording-module.so"));
    // Wraps the bytes in a well-formed data file, so that the loader gets past the file and has to
    // judge the code inside it.
    const auto packed = [&] (const juce::MemoryBlock& image)
    {
        packer.Write (image, folders / "packed");
        return BytesOf (folders / "packed");
    };

    // The first three fail as files: nothing at all, half of a real one, and a readable tree
    // without code. The other three are whole files whose code is text, a module cut after 2000
    // bytes, and a module that links but lacks the entry point.
    const std::pair<juce::MemoryBlock, const char*> cases[] = {
        { {}, "its file is damaged" },
        { { demo.getData(), demo.getSize() / 2 }, "its file is damaged" },
        { ValueTreeToBytes (juce::ValueTree ("main")), "its file is damaged" },
        { packed (Bytes ("not code")), "its code is damaged" },
        { packed ({ code.getData(), 2000 }), "its code is damaged" },
        { packed (BytesOf (BuiltFile ("without-exports-module.so"))), "it does not export GetModule" },
    };

    for (const auto& [bytes, reason] : cases)
    {
        WriteFile (GetModuleFile(), bytes);
        StartAsInstalled();
        ExpectARunningInstanceThatReports (reason);
        EXPECT_TRUE (WaitUntil ([&] { return gui().msgBox->GetDialogId() == "startupError"; }));
        EXPECT_TRUE (GetModuleFile().existsAsFile());
    }

    // Comes after the loop because each pass there writes the file again.
    GetModuleFile().deleteFile();
    StartAsInstalled();
    ExpectARunningInstanceThatReports ("its file is missing");
}

TEST_F (ModuleLoading, AModuleThatCrashesWhileStartingLeavesRoomForAnother)
{
    // One crash arrives as a signal and the other as an exception that is not a std::exception, so
    // a handler for just one kind would not pass both.
    const std::function<void()> crashes[] = { [] { std::raise (SIGSEGV); }, [] { throw 1; } };

    for (const auto& crash : crashes)
    {
        // The knob is added before the crash, so the check for 0 controls also shows that a
        // half-built panel is taken down.
        buildPanel = [&]
        {
            AddKnob ("Half built");
            crash();
        };

        Start();
        ExpectARunningInstanceThatReports ("it crashed while starting");
    }

    // No new start here: the instance that survived the crash has to load and play the demo
    // itself.
    InstallDemo();
    ASSERT_TRUE (panel().LoadExistingCodeRezFile());
    EXPECT_EQ (FirstSound (RunBlock (MidiAt (5, NoteOn (60)))), 5);
}

TEST_F (ModuleLoading, AModuleThatCrashesOrHangsWhileItIsLinkedIsRefusedAndEveryThreadCanStillLookUpSymbols)
{
    for (const auto& [build, reason] :
         { std::pair ("crashing-constructor-module.so", "its code crashed while it was being linked"),
           { "hanging-constructor-module.so", "its code took longer than 10 seconds to link" } })
    {
        // Constructors of a shared object run while it is being linked, before an exported
        // function can be looked up. These failures therefore strike earlier than a crash in the
        // module's own start.
        InstallModule (build);
        StartAsInstalled();
        ExpectARunningInstanceThatReports (reason);
    }

    // As the sound device's thread does when it first needs one of its functions. It would wait for ever on a loader
    // that was left in the middle of a link, so it is left behind rather than joined.
    const auto lookedUp = std::make_shared<std::atomic<bool>> (false);
    // The flag is shared and copied into the thread because a thread stuck in the lookup outlives
    // this test, and a reference to a local would then dangle.
    std::thread (
        [lookedUp]
        {
            // The result is ignored: what counts is that the call returns, whether or not the name
            // is found.
            dlsym (RTLD_DEFAULT, "jack_port_get_buffer");
            *lookedUp = true;
        })
        .detach();
    EXPECT_TRUE (WaitUntil ([&] { return lookedUp->load(); }));

    InstallDemo();
    ASSERT_TRUE (panel().LoadExistingCodeRezFile());
    EXPECT_EQ (FirstSound (RunBlock (MidiAt (5, NoteOn (60)))), 5);
}

TEST (CodeImage, ChecksExactlyTheCodeThatTheModuleDataFileHoldsAndRefusesAnyOtherRange)
{
    const TemporaryFolders folder;
    // Puts 10000 bytes on either side of the code, so that a range which is slightly off still
    // lands inside the file and has to be refused for what it holds.
    const auto module = [&] (const char* build)
    {
        const juce::ValueTree tree (ModuleDataKeys::root, { { "before", juce::MemoryBlock (10000, true) },
                                                            { ModuleDataKeys::code, BytesOf (BuiltFile (build)) },
                                                            { "after", juce::MemoryBlock (10000, true) } });
        return WriteFile (folder / build, ValueTreeToBytes (tree));
    };

    const auto good = module ("recording-module.so");
    const auto code = ModuleDataFile::FindCode (good);
    ASSERT_TRUE (code.has_value());
    EXPECT_EQ (code->getLength(), (juce::int64) BuiltFile ("recording-module.so").getSize());
    EXPECT_TRUE (CodeImage::Check (good, *code).wasOk());

    const auto crashing = module ("crashing-constructor-module.so");
    // No instance is involved here, so the check itself has to survive the constructor's crash and
    // report it.
    EXPECT_EQ (CodeImage::Check (crashing, *ModuleDataFile::FindCode (crashing)).getErrorMessage(),
               "its code crashed while it was being linked");

    // The first range has the right length but starts one byte late, so the image's header is not
    // at its start. The second stops after 200 bytes. The third starts 10 bytes before the end of
    // the file and asks for 1000, so 990 of them do not exist.
    for (const auto& [range, reason] :
         { std::pair (*code + 1, "its code is damaged or made for another system"),
           { code->withLength (200), "its code is damaged or made for another system" },
           { code->withStart (good.getSize() - 10).withLength (1000), "its code could not be put in memory" } })
    {
        const auto message = CodeImage::Check (good, range).getErrorMessage();
        EXPECT_TRUE (message.startsWith (reason)) << message;
    }
}

TEST_F (ModuleLoading, AnUpdateThatDoesNotStartLeavesTheBuildThatPlayedInstalledAndPlaying)
{
    StartDemo();
    const auto demo = BytesOf (GetModuleFile());
    // The reload looks for an update under this name beside the installed file.
    const auto update = GetModuleFile().getSiblingFile ("plugindatafile_update");
    packer.Write (BytesOf (BuiltFile ("without-exports-module.so")), update);

    gui().ReloadPlugin (false);
    EXPECT_TRUE (LogText().contains ("could not be loaded: it does not export GetModule"));
    ASSERT_NE (core().GetModule(), nullptr);
    EXPECT_EQ (FirstSound (RunBlock (MidiAt (5, NoteOn (60)))), 5);
    EXPECT_EQ (BytesOf (GetModuleFile()), demo);
    // One file in the folder means that neither the refused update nor a copy set aside during the
    // attempt stays behind.
    EXPECT_EQ (GetModuleFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);

    // A build that starts takes the old one's place for good.
    packer.Write (BytesOf (BuiltFile ("recording-module.so")), update);
    // Read before the reload, which takes the update away from this place.
    const auto recording = BytesOf (update);
    gui().ReloadPlugin (false);
    EXPECT_EQ (core().apiLevel, moduleApiLevel);
    EXPECT_EQ (BytesOf (GetModuleFile()), recording);
    EXPECT_EQ (GetModuleFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);

    // A run that ended after it set the old build aside, and before the new one took its place, finds the old again.
    Stop();
    ASSERT_TRUE (GetModuleFile().moveFileTo (GetModuleFile().getSiblingFile ("plugindatafile_previous")));
    StartAsInstalled();
    EXPECT_EQ (core().apiLevel, moduleApiLevel);
    EXPECT_EQ (BytesOf (GetModuleFile()), recording);
}

TEST_F (ModuleLoading, AnotherBuildReplacesTheModuleUnderRunningAudioAndTheOldCodeGoes)
{
    StartDemo();
    // Plays until the end of the test, also during the shutdown below. Leaving the scope requests
    // the stop and joins the thread, before the fixture takes the instance down.
    std::jthread audio (
        [&] (std::stop_token stop)
        {
            while (! stop.stop_requested())
                RunBlock (MidiAt (0, NoteOn (60)), 64);
        });

    // The build in the middle has level 0, so a level left over from the module before it would
    // show as 12. The first build then returns, to be linked again after it was unloaded.
    for (const auto& [build, level] :
         { std::pair ("recording-module.so", 12), { "other-build-module.so", 0 }, { "recording-module.so", 12 } })
    {
        InstallModule (build);
        ASSERT_TRUE (panel().LoadExistingCodeRezFile());
        EXPECT_EQ (core().apiLevel, level);
        // Checked straight after the load, so the old code must be gone by the time the call
        // returns.
        EXPECT_EQ (CountLinkedModules(), 1);
    }

    panel().OnShutDown();
    EXPECT_EQ (CountLinkedModules(), 0);
}

TEST_F (ModuleLoading, AModuleTimerKeepsItsPeriodWithTheWindowsFramesOrWithoutAWindow)
{
    Start();
    const auto now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    auto lastFrame = now();

    // Joined after the module's timers, so that each frame comes here first.
    const juce::VBlankAttachment frames (&gui(), [&] { lastFrame = now(); });
    std::vector<double> ticks, afterFrame;
    instrument().onTimer = [&] (int)
    {
        ticks.push_back (now());
        // Close to 0 when the tick ran in the same frame callback that has just set lastFrame.
        afterFrame.push_back (ticks.back() - lastFrame);
    };

    constexpr int periodMs = 30, numPeriods = 20;
    // 21 ticks have 20 gaps between them: at 30 ms each they span 600 ms, and 600 / 20 gives 30.
    // The checks accept a mean down to 27 ms.
    const auto meanPeriod = [&] { return (ticks.back() - ticks.front()) / numPeriods; };
    host().PSModule_StartTimer (3, periodMs);
    ASSERT_TRUE (WaitUntil ([&] { return ticks.size() > numPeriods; }));
    host().PSModule_StopTimer (3);

    // Each tick comes within half a frame of when it is due, and the next is due a period after that; a busy machine
    // may hold up the first.
    EXPECT_GE (meanPeriod(), periodMs * 0.9);
    const auto withFrames = std::count_if (afterFrame.begin(), afterFrame.end(), [] (double ms) { return ms < 1.0; });
    // Of 21 ticks, 21 * 3 / 4 = 15 in whole numbers must come within a millisecond of a frame.
    EXPECT_GE (withFrames, (long) ticks.size() * 3 / 4) << "the ticks come with frames";

    // Without a window the timer is the framework's own.
    CloseEditor();
    ticks.clear();
    host().PSModule_StartTimer (3, periodMs);
    ASSERT_TRUE (WaitUntil ([&] { return ticks.size() > numPeriods; }));
    host().PSModule_StopTimer (3);
    EXPECT_GE (meanPeriod(), periodMs * 0.9);
}

TEST_F (ModuleLoading, AModuleHasItsResourcesTimersAndProperties)
{
    packer.AddResource ("audio", "click", Bytes ("bytes"));
    // The start below has to go through in spite of a font that cannot be read.
    packer.AddFont ("Broken", Bytes ("not a font"));
    Start();

    std::uint8_t id[16];
    int size = 0;
    // The name matches, but the resource was packed as audio, so asking for an image finds
    // nothing.
    EXPECT_FALSE (instrument().resources->GetResourceID ("click", "image", id));
    ASSERT_TRUE (instrument().resources->GetResourceID ("click", "", id));
    const auto* data = instrument().resources->GetResource (id, &size);
    EXPECT_EQ (juce::MemoryBlock (data, (size_t) size), Bytes ("bytes"));

    host().PSModule_StartTimer (7, 1);
    EXPECT_TRUE (WaitUntil ([&] { return instrument().lastTimerID == 7; }));

    char value[16];
    // Not there yet, so the value found after the restart must come from what was stored in
    // between.
    EXPECT_FALSE (host().PSModule_GetProperty ("tuning", value, sizeof (value)));
    host().PSModule_SetProperty ("tuning", "432");
    Restart();
    EXPECT_TRUE (host().PSModule_GetProperty ("tuning", value, sizeof (value)));
    EXPECT_STREQ (value, "432");

    // The settings file is read at every start: a module's huge key or value is kept cut, and found by the same key.
    const std::string hugeKey (1 << 20, 'k'), hugeValue (1 << 20, 'v');
    host().PSModule_SetProperty (hugeKey.c_str(), hugeValue.c_str());
    Restart();
    // Has room for the whole value and its terminator, so the cut to 65536 characters cannot come
    // from the caller's buffer.
    std::vector<char> stored (hugeValue.size() + 1);
    EXPECT_TRUE (host().PSModule_GetProperty (hugeKey.c_str(), stored.data(), (int) stored.size()));
    EXPECT_EQ (std::strlen (stored.data()), 64u * 1024);
}

// Option names match in any case, as -USER shows. An option with a value takes the next argument
// even if that looks like an option, so -finish_install becomes the password and its flag stays
// off. The quoted name loses its quotes and is resolved against the folder of the launch.
TEST (CommandLine, OptionsTakeTheirValuesAndAFileIsSeenFromTheLaunch)
{
    const auto options = LaunchOptions::Parse (
        { juce::File ("/home/a"),
          { "-USER", "me", "-pass", "-finish_install", "\"b c.preset\"", "-write_shared_login" } });

    EXPECT_EQ (options.user, "me");
    EXPECT_EQ (options.password, "-finish_install");
    EXPECT_FALSE (options.finishInstall);
    EXPECT_TRUE (options.writeSharedLogin);
    EXPECT_EQ (options.file, juce::File ("/home/a/b c.preset"));
}
