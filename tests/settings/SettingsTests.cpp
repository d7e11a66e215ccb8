/*
 * Checks how preferences are written, read back and rescued from damaged or oversized files, and
 * also covers log files and the text cipher. The fixture keeps one PSPrefs instance over temporary
 * folders; Restart() releases and retains it, so that values come from the file again. Tests
 * therefore write the file or save first, then restart, then look at the values and at what lies
 * in the folder.
 */
#include "AllocationCounter.h"
#include "TestFiles.h"

#include "settings/PSPrefs.h"
#include "settings/UtilityFunctions.h"
#include "support/FileWriter.h"
#include "support/Log.h"

#include <gmock/gmock.h>

namespace
{
class Settings : public testing::Test
{
protected:
    // Members are built before this body runs and destroyed after the destructor's body, so the
    // temporary folders are there for the whole life of the preferences.
    Settings() { PSPrefs::Retain (ProductIdentity::Workbench()); }
    ~Settings() override { PSPrefs::Release(); }

    static PSPrefs& prefs() { return *PSPrefs::get(); }

    static void Restart (const ProductIdentity& identity = ProductIdentity::Workbench())
    {
        // The old instance has to be released first; retaining before that would keep it alive and
        // nothing would be read again.
        PSPrefs::Release();
        PSPrefs::Retain (identity);
    }

    TemporaryFolders folders;
    // Built from folders, so it must be declared after it.
    const juce::File file = folders / "user/TamselAudio/NB-VEX/Settings/NB-VEX.settings";
};
}

TEST_F (Settings, SurviveARestartInAFileThatOnlyTheUserCanRead)
{
    prefs().WindowZoom = 1.3;
    prefs().bMPEMode = true;
    prefs().UpdateMode = UpdateModes::never;
    prefs().audioDeviceSettings = "<DEVICESETUP name=\"a\"/>";
    // The highest bit is set, so the value would not fit a signed 32-bit integer.
    prefs().cableSettings.cableColour = 0x80102030;
    prefs().SaveAppProps();
    Restart();

    // Read and write for the owner, nothing for group and others.
    EXPECT_EQ (ModeOf (file), 0600);
    EXPECT_EQ (prefs().WindowZoom, 1.3);
    EXPECT_TRUE (prefs().bMPEMode);
    EXPECT_EQ (prefs().UpdateMode, UpdateModes::never);
    EXPECT_EQ (prefs().audioDeviceSettings, "<DEVICESETUP name=\"a\"/>");
    EXPECT_EQ (prefs().cableSettings.cableColour, 0x80102030);

    Restart (ProductIdentity::Instrument());
    EXPECT_FALSE (prefs().bMPEMode) << "this product has no MPE";
}

TEST_F (Settings, ADamagedFileGivesTheDefaultsAndIsKeptAsideBeforeTheyAreWritten)
{
    const struct
    {
        const char* content;
        // Whether a copy is put aside. An empty file has nothing to rescue, and the last case is
        // well-formed with one unusable value, so neither is kept.
        bool isKept;
    } cases[] = { { "", false },
                  { "\x01junk", true },
                  { R"(<PROPERTIES><VALUE name="WindowZoom" val="1.)", true },
                  { R"(<PROPERTIES><VALUE name="WindowZoom" val="nan"/></PROPERTIES>)", false } };

    for (const auto& [content, isKept] : cases)
    {
        // Removes what the previous case put aside, which the count below would include.
        file.getParentDirectory().deleteRecursively();
        WriteFile (file, content);
        Restart();
        EXPECT_EQ (prefs().WindowZoom, 1.0) << content;
        EXPECT_TRUE (prefs().AddUndoForControls);

        prefs().WindowZoom = 1.2;
        // The defaults are in memory until now; this save is what would overwrite the damaged
        // file.
        prefs().SaveAppProps();
        FileWriter::WaitForAll(); // Before the next case writes the file itself.
        const auto kept = file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*unreadable*");
        // Fatal, because kept[0] is read next.
        ASSERT_EQ (kept.size(), isKept ? 1 : 0) << content;

        if (isKept)
        {
            EXPECT_EQ (BytesOf (kept[0]), Bytes (content));
            EXPECT_THAT (
                kept[0].getFileName().toStdString(),
                testing::MatchesRegex ("NB-VEX\\.settings \\(unreadable [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9.]{8}\\)"));
        }
    }
}

TEST_F (Settings, AHugeFileFromAnEarlierVersionIsNeverReadWholeKeepsItsOtherValuesAndIsKeptAside)
{
    // A value longer than the largest file that is read whole, among values that must survive, and one at the end.
    const std::string huge (20 << 20, 'x');
    const auto content = R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="WindowZoom" val="1.3"/>
  <VALUE name="audioDeviceSettings"><DEVICESETUP deviceType="JACK" audioOutputDeviceName="a &gt; b"/></VALUE>
  <VALUE name="LastPresetLoadedForStandalone" val=")"
                         + huge + R"("/>
  <VALUE name="UpdateMode" val="2"/>
</PROPERTIES>
)";
    WriteFile (file, juce::MemoryBlock (content.data(), content.size()));

    const auto largest = LargestAllocation ([] { Restart(); });
    // The long value alone would need 20 MiB in one piece, so a largest single allocation under 4
    // MiB shows that it was never held whole.
    EXPECT_LT (largest, 4u << 20) << "the file was read whole";
    EXPECT_EQ (prefs().WindowZoom, 1.3);
    // The nested element comes back as text with its escape intact, so it can be parsed again
    // later.
    EXPECT_EQ (prefs().audioDeviceSettings, R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="a &gt; b"/>)");
    EXPECT_EQ (prefs().UpdateMode, UpdateModes::never);
    // A value over the limit is dropped, not shortened.
    EXPECT_TRUE (prefs().LastPresetLoadedForStandalone.isEmpty());

    const auto kept = file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*unreadable*");
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (kept[0].getSize(), (juce::int64) content.size());
    // The test hasn't saved anything, so loading has already replaced the file with a small one.
    EXPECT_LT (file.getSize(), 4096);
    EXPECT_THAT (LogText().toStdString(), testing::HasSubstr ("values of more than 1048576 bytes: "
                                                              "LastPresetLoadedForStandalone"));
}

TEST_F (Settings, TheLogStampsItsLinesAndKeepsNineteenOlderFiles)
{
    const auto logs = folders / "user/TamselAudio/NB-VEX/Logs";
    logs.deleteRecursively();

    // With nineteen older files kept, 25 - 19 = 6 have to go: days 1 to 6. Day 6 is the last of
    // these, and the new log makes the total 20.
    for (int day = 1; day <= 25; ++day)
        WriteFile (logs.getChildFile (juce::String::formatted ("Log2001-01-%02d_00-00-00.txt", day)), "");

    Restart();
    Log ("first");
    // Logging is off from here on, so "first" must be the last line, which the $ in the pattern
    // checks.
    prefs().EnableLogging (false);
    Log ("second");

    EXPECT_EQ (logs.getNumberOfChildFiles (juce::File::findFiles), 20);
    EXPECT_FALSE (logs.getChildFile ("Log2001-01-06_00-00-00.txt").exists());
    EXPECT_THAT (LogText().toStdString(), testing::ContainsRegex ("CPU: .*\n[0-9:]{8}\\.[0-9]{3} first\n$"));
}

TEST (Cipher, OnlyTheRightKeyGivesTheTextBack)
{
    // The sharp s takes two bytes in UTF-8, so the text is 2 + 2 + 4 = 8 bytes, exactly one block.
    // The padding makes it 16, the number in front of the dot.
    const auto secret = juce::String::fromUTF8 ("pa\xc3\x9fword");
    const auto enciphered = EncryptTextToBase64String (secret, "key");

    EXPECT_TRUE (enciphered.startsWith ("16.")) << "a full block gets a block of padding";
    EXPECT_EQ (DecryptTextFromBase64String (enciphered, "key"), secret);
    // A wrong key may still give some text, so the test asks just that it isn't the secret.
    EXPECT_NE (DecryptTextFromBase64String (enciphered, "other"), secret);

    // Nothing at all, no length, a negative length, a length far beyond the data, and one that
    // isn't a whole number of blocks. Each must give an empty string.
    for (const auto* junk : { "", "junk", "-8.AAAA", "2000000000.A", "3.AAAA" })
        EXPECT_EQ (DecryptTextFromBase64String (junk, "key"), "") << junk;
}
