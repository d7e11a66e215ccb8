/*
 * Checks the helpers that meet the desktop: opening addresses and files, handing a later launch to
 * the running one, letting go of stuck modifier keys and finding the user's folder. A function
 * given to SetOpener, or a script put first on the path, records what would be opened, so the
 * tests compare the exact target. What arrives later is polled with WaitUntil. The opener and the
 * environment belong to the whole process, so what one test leaves there reaches the next.
 */
#include "FakeInput.h"
#include "TestFiles.h"
#include "Waiting.h"

#include "platform/Folders.h"
#include "platform/HeldModifiers.h"
#include "platform/Opener.h"
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

TEST (Opener, OpensOnlyWebAddressesAndExistingFoldersAndRevealsOnlyExistingFiles)
{
    const TemporaryFolders folder;
    juce::StringArray opened;
    // addIfNotAlreadyThere answers true for a new string, so this opener reports success as long
    // as no target comes twice. A refused target that still got here would show in the comparison
    // at the end.
    SetOpener ([&] (const juce::String& target) { return opened.addIfNotAlreadyThere (target); });

    // A bare path, another scheme, a leading dash that a command could take for an option, no
    // host, a line break and nothing at all.
    for (const auto* address : { "/bin/sh", "file:///etc/passwd", "-https://a", "https://", "https://a\nb", "" })
        EXPECT_FALSE (OpenWebAddress (address)) << address;

    const auto script = WriteFile (folder / "script", "#!/bin/sh");
    EXPECT_FALSE (OpenFolder (script));
    EXPECT_FALSE (RevealFile (folder.root));
    EXPECT_FALSE (RevealFile (folder / "missing"));
    EXPECT_TRUE (OpenWebAddress ("https://example.com/?a=$(b)"));
    EXPECT_TRUE (OpenFolder (folder.root));
    EXPECT_TRUE (RevealFile (script));
    EXPECT_EQ (opened, juce::StringArray ("https://example.com/?a=$(b)", folder.root.getFullPathName(),
                                          script.getFullPathName()));
    // The function refers to the local list, so it must go before the list does. The next test
    // also needs the desktop's own opener back.
    SetOpener ({});
}

TEST (Opener, HandsTheDesktopsOpenerANameLikeACommandAsItIs)
{
    // A desktop opener of our own, first on the path, that writes down what it was given.
    const TemporaryFolders folder;
    const auto record = folder / "given.txt";
    // The script writes the number of its arguments and then the first. A target split in two
    // would give 2 instead of 1.
    const auto opener =
        WriteFile (folder / "bin/xdg-open",
                   ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record.getFullPathName() + "'\n").toRawUTF8());
    ASSERT_TRUE (opener.setExecutePermission (true));
    // The old path is a member, so it is read before the constructor's body puts our folder in
    // front of it. The destructor puts it back even when an ASSERT leaves the test early.
    const struct FirstOnPath
    {
        explicit FirstOnPath (const juce::File& bin)
        {
            setenv ("PATH", (bin.getFullPathName() + ":" + path).toRawUTF8(), 1);
        }
        ~FirstOnPath() { setenv ("PATH", path.toRawUTF8(), 1); }
        const juce::String path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    } firstOnPath (opener.getParentDirectory());

    const auto named = (folder / "$(printf ran)\"$(printf ran)\"`printf ran`").getFullPathName();
    ASSERT_TRUE (juce::File (named).createDirectory());

    for (const auto& [open, target] :
         { std::pair<std::function<bool()>, juce::String> { [&] { return OpenFolder (juce::File (named)); }, named },
           { [] { return OpenWebAddress ("https://example.com/?a=$(printf ran)"); },
             "https://example.com/?a=$(printf ran)" } })
    {
        // The opener runs as a process of its own. Without this, the record of the target before
        // would end the wait at once.
        record.deleteFile();
        EXPECT_TRUE (open());
        ASSERT_TRUE (WaitUntil ([&] { return record.loadFileAsString().endsWithChar ('\n'); }));
        EXPECT_EQ (juce::StringArray::fromLines (record.loadFileAsString().trimEnd()), juce::StringArray ("1", target))
            << "one argument, as it was, and no shell made anything of it";
    }
}

TEST (SingleInstance, ALaterLaunchReachesTheFirstAndCanStartOnceThatHasGone)
{
    const TemporaryFolders temporary;
    const auto folder = temporary / juce::String::repeatedString ("long", 40);
    // A space, an empty argument and a leading dash show whether the arguments keep their borders
    // and their number on the way.
    const Launch launch { temporary.root, { "a b.preset", "", "-user" } };
    std::optional<Launch> received;
    {
        const SingleInstance first (folder, [&] (const Launch& later) { received = later; });
        const SingleInstance second (folder, {});

        EXPECT_TRUE (first.IsFirst());
        ASSERT_FALSE (second.IsFirst());
        EXPECT_EQ (ModeOf (folder.getChildFile (".instance")), 0600);
        EXPECT_TRUE (second.HandOver (launch));
        ASSERT_TRUE (WaitUntil ([&] { return received.has_value(); }));
    }

    EXPECT_EQ (received->workingDirectory, launch.workingDirectory);
    EXPECT_EQ (received->arguments, launch.arguments);
    // Both instances ended with the block above, so the folder is free and a new one counts as the
    // first.
    EXPECT_TRUE (SingleInstance (folder, {}).IsFirst());
}

TEST (HeldModifiers, LetsGoOfTheModifiersWhoseReleaseNeverCameButKeepsThoseStillHeld)
{
    juce::Component window;
    window.setBounds (0, 0, 100, 100);

    // On the framework's timer, and on the frames of the window that the application gives it.
    for (const bool onAWindow : { false, true })
    {
        // Made anew for each pass: the first has no window to ride on, and the second ends before
        // the window does.
        HeldModifiers held;

        if (onAWindow)
        {
            window.addToDesktop (0);
            window.setVisible (true);
            held.RideOn (&window);
        }

        // As after the window manager's Alt+F4, or Shift+Alt+F4: both went down, and no release was delivered.
        FakeInput::SetKey ("Alt_L", true);
        FakeInput::Flush();
        auto& believed = juce::ModifierKeys::currentModifiers;
        // This writes into the framework's own state. Shift is believed to be down though no such
        // key is, while Alt really is, so just Shift may go at first.
        believed = believed.withFlags (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier);

        ASSERT_TRUE (WaitUntil ([&] { return ! believed.isShiftDown(); })) << onAWindow;
        EXPECT_TRUE (believed.isAltDown()) << onAWindow;

        FakeInput::SetKey ("Alt_L", false);
        FakeInput::Flush();
        EXPECT_TRUE (WaitUntil ([&] { return ! believed.isAltDown(); })) << onAWindow;
    }
}

TEST (Folders, TheUsersFolderIsOursThenTheDesktopsConfigFolderAndOnlyAnAbsolutePathCounts)
{
    const TemporaryFolders folders;
    const auto ours = folders.root.getChildFile ("user");
    const auto desktop = folders.root.getChildFile ("config");
    const auto standard = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    const auto previousDesktop = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});

    // The first absolute path wins. With "relative/user" and an absolute desktop folder, the
    // desktop's is taken; with no absolute one, the standard folder is.
    const struct
    {
        juce::String ourVariable, desktopVariable;
        juce::File expected;
    } cases[] = {
        { ours.getFullPathName(), desktop.getFullPathName(), ours },
        { "", desktop.getFullPathName(), desktop },
        { "relative/user", desktop.getFullPathName(), desktop },
        { "", "relative/config", standard },
        { "", "", standard },
    };

    for (const auto& c : cases)
    {
        setenv (userRootVariable, c.ourVariable.toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", c.desktopVariable.toRawUTF8(), 1);
        EXPECT_EQ (GetUserDataRoot(), c.expected) << c.ourVariable << " | " << c.desktopVariable;
    }

    setenv ("XDG_CONFIG_HOME", previousDesktop.toRawUTF8(), 1);
}
