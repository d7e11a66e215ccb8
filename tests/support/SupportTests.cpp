/*
 * Exercises the support code against the real system: trees and archives are damaged byte by byte,
 * disks are made to fail, pipes are put where files should be, and windows are put on an actual
 * display. A reading test usually starts from what the framework itself writes, then cuts or
 * patches those bytes, so a refusal can be traced to the one change made. Shared helpers do the
 * patching, bound the time of a reading that could hang, capture the log and make an open file
 * unreadable. Temporary folders keep the file tests apart, while the timer tests measure real
 * ticks and so depend on the message loop running. Two tests check the test tools themselves, the
 * allocation counter and the traced process.
 */
#include "AllocationCounter.h"
#include "HostileTrees.h"
#include "Process.h"
#include "TestFiles.h"
#include "TracedProcess.h"
#include "Waiting.h"

#include "platform/Folders.h"
#include "support/BoundedValueTree.h"
#include "support/FileWriter.h"
#include "support/FrameTimers.h"
#include "support/Log.h"
#include "support/OutsideFile.h"
#include "support/SafeFile.h"
#include "support/SafeNames.h"
#include "support/Showing.h"
#include "support/Text.h"
#include "support/UntrustedXml.h"
#include "support/WakingTimer.h"
#include "support/ZipExtraction.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

TEST (BoundedValueTree, ReadsWhatTheFrameworkWritesAndRefusesEveryCutOffCopy)
{
    // One property for each kind of value used here: both integer widths, a fraction, a truth
    // value, text beyond ASCII, a list of mixed items and raw bytes. The child makes the reader
    // recurse as well.
    const juce::ValueTree tree ("main",
                                { { "int", 7 },
                                  { "long", (juce::int64) 1 << 40 },
                                  { "real", 0.25 },
                                  { "on", true },
                                  { "text", juce::String::fromUTF8 ("caf\xc3\xa9") },
                                  { "list", juce::Array<juce::var> { 1, "two" } },
                                  { "bytes", Bytes ("abc") } },
                                { juce::ValueTree ("child", { { "x", 1 } }) });
    const auto bytes = ValueTreeToBytes (tree);

    EXPECT_TRUE (ReadValueTree (bytes).isEquivalentTo (tree));

    // Runs over every proper prefix, from no bytes at all to all but the last one. The last byte
    // is the child's own count of children, a zero, so even a tree whose values are all present is
    // refused when that count is missing.
    for (size_t size = 0; size < bytes.getSize(); ++size)
        EXPECT_FALSE (ReadValueTree (bytes.getData(), size).isValid()) << size;
}

TEST (BoundedValueTree, RefusesTextHugeCountsAndEndlessNesting)
{
    // The type name "a" with its end, then a compressed count: 4 says that four bytes follow, and
    // ff ff ff 7f, lowest byte first, is 2147483647 properties. A reader that reserved room for
    // the count before looking at the data would ask for gigabytes on the word of eight bytes.
    const char hugeCount[] = "a\0\x04\xff\xff\xff\x7f";
    juce::MemoryOutputStream nested;

    // Each five bytes are a tree "a" with no properties and one child, whose bytes are the next
    // five. The result is 100000 levels in half a megabyte, and a reader that calls itself for
    // each level without a limit would run out of stack.
    for (int i = 0; i < 100000; ++i)
        nested.write ("a\0\0\x01\x01", 5);

    EXPECT_FALSE (ReadValueTree (Bytes ("just some text")).isValid());
    EXPECT_FALSE (ReadValueTree (hugeCount, sizeof (hugeCount)).isValid());
    EXPECT_FALSE (ReadValueTree (nested.getMemoryBlock()).isValid());

    const TemporaryFolders folder;
    EXPECT_FALSE (ReadValueTreeRoot (WriteFile (folder / "nested", nested.getMemoryBlock())).isValid());
}

namespace
{
/** The bytes of the tree, with the first run of the old bytes replaced by the new, which are as long. */
juce::MemoryBlock WrittenWith (const juce::ValueTree& tree, const void* old, const void* replacement, size_t size)
{
    // Replacing bytes with as many others leaves every length and count in the stream as it was,
    // so the patched tree differs only in the chosen place. The search takes the first match, so
    // the old bytes must not occur earlier in the tree.
    auto bytes = ValueTreeToBytes (tree);
    const std::string_view text (static_cast<const char*> (bytes.getData()), bytes.getSize());
    const auto at = text.find (std::string_view (static_cast<const char*> (old), size));
    EXPECT_NE (at, std::string_view::npos);
    bytes.copyFrom (replacement, (int) at, size);
    return bytes;
}
}

TEST (BoundedValueTree, TakesTheLastOfARepeatedNameAndRefusesNumbersThatAreNoNumbers)
{
    // Two bytes are compared and replaced, the letter and the zero that ends it, so a whole name
    // "q" becomes "p". The stream still announces two properties, but the tree read from it must
    // hold one.
    const juce::ValueTree twoEmpty ("a", { { "p", juce::MemoryBlock() }, { "q", juce::MemoryBlock() } });
    EXPECT_EQ (ReadValueTree (WrittenWith (twoEmpty, "q", "p", 2)).getNumProperties(), 1);

    // The second value is the one that must survive: p is first 1, then 2.
    const juce::ValueTree twoNumbers ("a", { { "p", 1 }, { "q", 2 } });
    EXPECT_EQ (ReadValueTree (WrittenWith (twoNumbers, "q", "p", 2))["p"], juce::var (2));

    const double half = 0.5;

    for (const auto wrong : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        // The eight bytes of 0.5 as they lie in memory are looked for in the stream, which holds a
        // double lowest byte first. This finds them only on a machine with the same byte order.
        const auto bytes = WrittenWith (juce::ValueTree ("a", { { "level", half } }), &half, &wrong, sizeof (double));
        const TemporaryFolders folder;
        const auto file = WriteFile (folder / "tree", bytes);

        EXPECT_FALSE (ReadValueTree (bytes).isValid()) << wrong;
        EXPECT_FALSE (ReadValueTreeRoot (file).isValid()) << wrong;
        EXPECT_FALSE (ReadValueTreeOutline (file).isValid()) << wrong;
    }
}

TEST (BoundedValueTree, TheOutlineTellsWhereTheRootsBinaryValuesLieAndKeepsTheLastOfARepeatedName)
{
    const TemporaryFolders folder;
    juce::MemoryBlock noise (5000);
    // A fixed seed gives the same noise in every run, so a failure can be repeated.
    juce::Random (1).fillBitsRandomly (noise.getData(), noise.getSize());
    juce::ValueTree tree ("a", { { "first", noise }, { "later", "text" }, { "small", juce::MemoryBlock ("x", 1) } });
    // The child holds the same noise as the root, so a reader that descended into it would show up
    // as a third place rather than as wrong bytes.
    tree.appendChild (juce::ValueTree ("child", { { "s", noise } }), nullptr);

    const auto read = [&] (const juce::MemoryBlock& bytes)
    {
        std::map<juce::Identifier, BinaryPlace> places;
        const auto file = WriteFile (folder / "tree", bytes);
        // The pair takes both arguments by reference and copies them only once both are evaluated,
        // so the places are copied after the reading has filled them, whichever argument is
        // evaluated first.
        return std::pair (ReadValueTreeOutline (file, {}, places).isValid(), places);
    };

    const auto bytes = ValueTreeToBytes (tree);
    const auto [valid, places] = read (bytes);
    ASSERT_TRUE (valid);
    ASSERT_EQ (places.size(), 2u); // Neither the text nor the child's value.
    // An offset counts from the start of the file and points at the value's own bytes, past its
    // length and kind. Taking the size from there must give back exactly the stored block.
    EXPECT_EQ (juce::MemoryBlock (bytes.begin() + places.at ("first").offset, places.at ("first").size), noise);
    EXPECT_EQ (juce::MemoryBlock (bytes.begin() + places.at ("small").offset, places.at ("small").size),
               juce::MemoryBlock ("x", 1));

    // A later value of another kind takes the place of the binary one, as it does in the tree.
    EXPECT_FALSE (read (WrittenWith (tree, "later", "first", 5)).second.contains ("first"));

    auto cutOff = bytes;
    // Only the child's closing count is lost, so both binary values were passed before the reading
    // failed. The places must still come back empty, or a caller could use offsets into a file
    // that was refused.
    cutOff.setSize (bytes.getSize() - 1);
    const auto [cutOffValid, cutOffPlaces] = read (cutOff);
    EXPECT_FALSE (cutOffValid);
    EXPECT_TRUE (cutOffPlaces.empty());
}

TEST (BoundedValueTree, ReadsTheLargestTreesItAllowsAndRefusesLargerOnesByEachReader)
{
    // Both sides of one limit: the first block must be accepted and the second refused. For
    // properties the two are neighbours, 10000 and 10001, which fixes the limit exactly; for names
    // and items it lies somewhere between the two sizes.
    struct Case
    {
        const char* what;
        juce::MemoryBlock largest, tooLarge;
    };

    // Each is cheap to refuse but would take the framework seconds, or a lot of memory, if it were read.
    const Case cases[] = {
        { "properties of one tree", HostileTrees::FlatPreset (10'000), HostileTrees::FlatPreset (10'001) },
        { "different names", HostileTrees::ManyNames (16'000), HostileTrees::ManyNames (16'400) },
        { "items", HostileTrees::LongArray (299'000), HostileTrees::LongArray (300'000) },
    };
    const TemporaryFolders folder;

    for (const auto& [what, largest, tooLarge] : cases)
    {
        EXPECT_TRUE (ReadValueTree (largest).isValid()) << what;
        EXPECT_FALSE (ReadValueTree (tooLarge).isValid()) << what;

        const auto file = WriteFile (folder / "tree", tooLarge);
        EXPECT_FALSE (ReadValueTreeRoot (file).isValid()) << what;
        EXPECT_FALSE (ReadValueTreeOutline (file).isValid()) << what;
        // Writes the allowed tree over the refused one at the same path, so this must stay after
        // the two refusals above.
        EXPECT_TRUE (ReadValueTreeOutline (WriteFile (file, largest)).isValid()) << what;
    }
}

namespace
{
/** The reading's result, or a failure once it has taken far longer than any reading of a small file may. */
template <typename Reading>
auto WithinSeconds (Reading reading) -> decltype (reading())
{
    // The promise is shared with the thread because the thread is detached and may outlive this
    // call. A future from std::async would not do: its destructor waits for the task, and so would
    // hang with it.
    auto result = std::make_shared<std::promise<decltype (reading())>>();
    auto future = result->get_future();
    std::thread ([result, reading] { result->set_value (reading()); }).detach();

    if (future.wait_for (std::chrono::seconds (20)) != std::future_status::ready)
    {
        ADD_FAILURE() << "the reading never ended";
        // A stuck thread cannot be stopped, and it may still use what the reading captured by
        // reference. Ending the process at once, without destructors or exit handlers, keeps those
        // objects from being destroyed under it; the failure has been reported by then.
        std::_Exit (1);
    }

    return future.get();
}
}

TEST (BoundedValueTree, NeverWaitsOnADeviceOrAPipeAndReadsNoFileOverItsLimit)
{
    const TemporaryFolders folder;
    const auto files = DeviceAndPipe (folder, ".nbvexpreset");
    ASSERT_EQ (files.size(), 2u);

    // Opening a pipe that nobody writes to waits for a writer, and a device may never come to an
    // end, so each reader runs under the time limit. A refusal that comes too late counts as a
    // failure too.
    for (const auto& file : files)
    {
        EXPECT_FALSE (WithinSeconds ([file] { return ReadValueTree (file).isValid(); })) << file.getFullPathName();
        EXPECT_FALSE (WithinSeconds ([file] { return ReadValueTreeRoot (file).isValid(); })) << file.getFullPathName();
        EXPECT_FALSE (WithinSeconds ([file] { return ReadValueTreeOutline (file).isValid(); }))
            << file.getFullPathName();
        EXPECT_FALSE (WithinSeconds ([file] { return ReadOutsideFile (file, 1 << 20).has_value(); }))
            << file.getFullPathName();
    }

    const auto tree = WriteFile (folder / "tree", ValueTreeToBytes (juce::ValueTree ("main", { { "a", 1 } })));
    ValueTreeLimits limits;
    // The limit is inclusive: a file of exactly this many bytes is read, and with one byte less
    // allowed the same file is refused. The plain file reader is held to the same edge.
    limits.mostFileBytes = (size_t) tree.getSize();
    EXPECT_TRUE (ReadValueTree (tree, limits).isValid());
    limits.mostFileBytes -= 1;
    EXPECT_FALSE (ReadValueTree (tree, limits).isValid());
    EXPECT_FALSE (ReadOutsideFile (tree, limits.mostFileBytes).has_value());
}

TEST (BoundedValueTree, TheRootReaderGivesUpInsideALongFileWhenAskedToStop)
{
    const TemporaryFolders folder;
    const auto file = WriteFile (folder / "long", HostileTrees::LongArray (250'000));
    int asked = 0;

    // The comma counts the question and then answers no, so this reading runs to its end and shows
    // how often it asks. An answer given only between properties would not do, as the file is one
    // long list.
    EXPECT_TRUE (ReadValueTreeRoot (file, [&] { return ++asked, false; }).isValid());
    EXPECT_GT (asked, 50) << "asked often enough to stop within a small part of the file";

    asked = 0;
    // Says yes at the third question. The count must stay at three: the reader stops there and
    // neither asks again nor returns the part it has read.
    EXPECT_FALSE (ReadValueTreeRoot (file, [&] { return ++asked == 3; }).isValid());
    EXPECT_EQ (asked, 3);
}

TEST (Log, ALongLineIsCutAndSaysHowMuchIsMissing)
{
    const auto line = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 100'000);
    const auto written = LimitLogLine (line);
    // The forty spare characters are for the note at the end. At its longest, "[... 200000 more
    // bytes]", it takes 23.
    EXPECT_LE (written.length(), mostLogLineCharacters + 40);
    // The note counts bytes, not characters: each é is two bytes in UTF-8, hence the factor of
    // two. If 1000 characters were kept, 99000 would be missing and the note would say 198000.
    EXPECT_TRUE (written.endsWith ("[... " + juce::String (2 * (100'000 - mostLogLineCharacters)) + " more bytes]"))
        << written.getLastCharacters (60);
    EXPECT_EQ (LimitLogLine ("short"), "short");
}

namespace
{
/** Made before the writer's first write in its process, and so gone after the writer has stopped. Takes the process's
    temporary folder with it, which a process that exits from inside a test leaves behind otherwise. */
class LateWriter
{
public:
    explicit LateWriter (const juce::File& folder) : root (folder) {}

    ~LateWriter()
    {
        // By now the writer has stopped, so nobody would carry out a write left in a queue. The
        // call itself must write the file and run its callback, which reads the content back to
        // show that the bytes had landed by then.
        FileWriter::Replace (
            root.getChildFile ("written"), Bytes ("late"), FileAccess::shared, this, {}, {}, MissingFolder::fail,
            [this] { Log ("late write landed: " + root.getChildFile ("written").loadFileAsString()); });
        FileWriter::Replace (
            root.getChildFile ("missing/late"), {}, FileAccess::shared, this, {},
            [] (const juce::String& error) { Log ("late write failed: " + error); }, MissingFolder::fail);
        // Comes last because the first callback reads a file from this folder. It also relies on
        // both writes being over when their calls return.
        root.deleteRecursively();
    }

private:
    juce::File root;
};
}

TEST (FileWriter, AFailureNotToldWhenTheProcessEndsIsToldThenAndALaterWriteIsDoneAtOnce)
{
    // In this style the child starts the test program afresh instead of continuing a fork. That
    // matters here, since the late writer must be made before the process's first write, and a
    // fork would inherit whatever earlier tests had already started, without its threads.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // The process's end runs no message loop, and the write's owner never finishes.
    EXPECT_EXIT (
        {
            const auto folder =
                juce::File (juce::SystemStats::getEnvironmentVariable (userRootVariable, {})).getParentDirectory();
            static const LateWriter late (folder);
            FileWriter::Replace (
                folder.getChildFile ("missing/early"), {}, FileAccess::shared, &late, {},
                [] (const juce::String& error) { Log ("early write failed: " + error); }, MissingFolder::fail);
            std::exit (0);
        },
        testing::ExitedWithCode (0), "early write failed: .*late write landed: late.*late write failed: ");
}

TEST (FileWriter, AWriteMadeNowIsDoneOnTheCallingThreadWhileTheWriterIsBusyWithAnother)
{
    const TemporaryFolders folder;

    // The writer's one thread is held in the undo of a write of another file, as a slow disk would hold it.
    HeldWriter held (folder / "missing/held");
    // The writes below may be queued only once the writer's thread is known to be stuck. Before
    // that, it could still take them itself, and the callbacks would be heard from elsewhere.
    ASSERT_TRUE (WaitUntil ([&] { return held.IsHolding(); }));

    std::vector<juce::String> heard;
    // Queues a write whose three callbacks note what happened and whether it happened on the
    // thread of this test. The address of the list serves as the owner, by which the writes are
    // finished at the end.
    const auto Queue = [&heard, caller = std::this_thread::get_id()] (const juce::File& file, const char* text)
    {
        const auto Hear = [&heard, caller] (const char* what)
        { heard.push_back (juce::String (what) + (std::this_thread::get_id() == caller ? "" : " elsewhere")); };
        FileWriter::Replace (
            file, Bytes (text), FileAccess::shared, &heard, [Hear] (const juce::String&) { Hear ("undo"); },
            [Hear] (const juce::String&) { Hear ("tell"); }, MissingFolder::fail, [Hear] { Hear ("landed"); });
    };

    // Two writes wait for one file, and only the newer is carried out. The older is dropped
    // without a word: the list below holds a single "landed" for the pair.
    Queue (folder / "lists", "old");
    Queue (folder / "lists", "new");
    EXPECT_TRUE (FileWriter::WriteNow (folder / "lists"));
    EXPECT_EQ ((folder / "lists").loadFileAsString(), "new");
    EXPECT_FALSE (FileWriter::Pending (folder / "lists").has_value());
    EXPECT_FALSE (FileWriter::WriteNow (folder / "lists")) << "nothing waits for it any more";

    Queue (folder / "gone/lists", "lost");
    // The answer says that a write was waiting and has been dealt with, not that it succeeded.
    // This one fails for want of its folder, runs its undo and then its tell, and still answers
    // true.
    EXPECT_TRUE (FileWriter::WriteNow (folder / "gone/lists"));
    EXPECT_FALSE ((folder / "gone").exists());
    EXPECT_EQ (heard, (std::vector<juce::String> { "landed", "undo", "tell" }));

    // The held thread is released before anything is waited for. Both owners are then finished
    // while the list and the held writer still exist, since the callbacks refer to them.
    held.LetGo();
    FileWriter::Finish (&held);
    FileWriter::Finish (&heard);
    EXPECT_EQ (heard.size(), 3u) << "each was heard once";
}

TEST (SafeFile, AFailedReplacementKeepsTheOldFileAndLeavesNothingBehind)
{
    const TemporaryFolders folder;
    const auto file = folder / "a/b/file";
    // The folders a and b do not exist yet and are made along the way. The mode must be 0600
    // whatever the process's umask would allow.
    ASSERT_TRUE (ReplaceFile (file, Bytes ("old"), FileAccess::ownerOnly).wasOk());
    EXPECT_EQ (ModeOf (file), 0600);

    // A small and a large content, because buffered writing notices a full disk at different
    // moments: a hundred bytes may fail only when they are flushed, a hundred thousand already in
    // the middle.
    for (const size_t size : { 100u, 100000u })
    {
        const FullDisk full;
        EXPECT_TRUE (ReplaceFile (file, juce::MemoryBlock (size, true)).failed());
    }

    EXPECT_EQ (file.loadFileAsString(), "old");
    // The count includes hidden files, so a temporary file left by either failed attempt would
    // make it more than one.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST (SafeFile, AFolderIsReplacedWholeAndTheOldOneGoes)
{
    const TemporaryFolders folder;
    const auto place = folder / "Presets/Factory";
    const auto Fill = [&] (const char* name, const char* text) { return WriteFile (folder / name, text); };

    Fill ("new1/a.preset", "new a");
    ASSERT_TRUE (ReplaceFolder (place, folder / "new1").wasOk()) << "a place that did not exist";
    EXPECT_EQ (place.getChildFile ("a.preset").loadFileAsString(), "new a");

    // The new folder has b but no a. If the contents were merged rather than replaced, a would
    // still be there afterwards.
    Fill ("new2/b.preset", "new b");
    ASSERT_TRUE (ReplaceFolder (place, folder / "new2").wasOk());
    EXPECT_EQ (place.getChildFile ("b.preset").loadFileAsString(), "new b");
    EXPECT_FALSE (place.getChildFile ("a.preset").exists());
    EXPECT_FALSE ((folder / "new2").exists());
    // Hidden entries count here as well, so the old folder must not remain under another name
    // beside the new one.
    EXPECT_EQ (place.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // A source that is missing, or is a file, has to be refused before the present folder is
    // touched; its content is checked once more below.
    EXPECT_TRUE (ReplaceFolder (place, folder / "missing").failed());
    EXPECT_TRUE (ReplaceFolder (place, Fill ("file", "no folder")).failed());
    EXPECT_EQ (place.getChildFile ("b.preset").loadFileAsString(), "new b");
}

TEST (SafeFile, TheSweepPutsBackAFolderSetAsideWhoseReplacementNeverArrivedAndRemovesOneWhoseReplacementDid)
{
    // Whether a folder set aside is put back or removed depends on whether its own name is free:
    // Pads has nothing in its place, while Keys has.
    const TemporaryFolders folder;
    const auto AsideOf = [&] (const char* name)
    { return folder / (juce::String (".") + name + "-" + juce::Uuid().toString() + ".old"); };

    // A replacement killed between setting "Pads" aside and moving the new folder in left the only copy aside.
    const auto padsAside = AsideOf ("Pads");
    WriteFile (padsAside.getChildFile ("a.preset"), "only copy");
    // One killed after the new "Keys" was in place left the old content behind for nothing.
    const auto keysAside = AsideOf ("Keys");
    WriteFile (keysAside.getChildFile ("a.preset"), "old");
    WriteFile (folder / "Keys/a.preset", "new");

    // Two folders were set aside but the answer is 1, which fits a count of the things removed:
    // putting Pads back is not a removal.
    EXPECT_EQ (SweepUnfinishedWrites (folder.root), 1);
    EXPECT_EQ ((folder / "Pads/a.preset").loadFileAsString(), "only copy");
    EXPECT_EQ ((folder / "Keys/a.preset").loadFileAsString(), "new");
    EXPECT_FALSE (padsAside.exists());
    EXPECT_FALSE (keysAside.exists());
}

TEST (SafeFile, TheSweepReachesEveryDepthButNotThroughALinkAndTakesOnlyWholeMatches)
{
    const TemporaryFolders folder;
    const juce::String uuid = juce::Uuid().toString();
    const auto swept = folder / "swept";
    const auto deep = swept.getChildFile ("Set/Kind/Deeper");
    const auto elsewhere = folder / ("elsewhere/." + uuid + ".tmp");
    WriteFile (deep.getChildFile ("." + uuid + ".tmp"), "half");
    WriteFile (deep.getChildFile ("Sound.preset"), "mine");
    // One digit short of a whole identifier, so the name only resembles that of an unfinished
    // write. It may be somebody's own file and has to stay.
    WriteFile (deep.getChildFile ("." + uuid.dropLastCharacters (1) + ".tmp"), "mine");
    // The same name as the file that is swept, but in a folder reached only through the link. It
    // would be removed if the sweep followed links.
    WriteFile (elsewhere, "another folder's");
    ASSERT_TRUE (elsewhere.getParentDirectory().createSymbolicLink (swept.getChildFile ("Set/Link"), true));

    EXPECT_EQ (SweepUnfinishedWrites (swept, { "*.unfinished" }), 1);
    // Three files were written here: the half-finished one goes, and the sound and the near match
    // stay.
    EXPECT_EQ (deep.getNumberOfChildFiles (juce::File::findFiles, "*"), 2);
    EXPECT_TRUE (elsewhere.existsAsFile());
}

TEST (SafeNames, NamesThatWouldLeaveTheirFolderAreRefused)
{
    for (const auto* name : { "", ".", "..", "???", "/..", "./" })
        EXPECT_EQ (SafeFileName (name), "") << name;

    EXPECT_EQ (SafeFileName ("A/B: c"), "AB c");
    // A plain child lookup takes a leading tilde for the start of an absolute path and would leave
    // the folder. Here it has to stay an ordinary character of the name.
    EXPECT_EQ (LiteralChild (juce::File ("/a"), "~b").getFullPathName(), "/a/~b");
}

TEST (ZipExtraction, UnpacksASoundArchiveAndNothingOfAHostileOne)
{
    const TemporaryFolders folder;
    const auto target = folder / "out";
    const ZipItem good { "sub/good.txt", Bytes ("good") };
    (folder / "elsewhere").createDirectory();
    target.createDirectory();
    (folder / "elsewhere").createSymbolicLink (target.getChildFile ("planted"), true);

    for (const auto& hostile : { ZipItem { "../evil", Bytes ("x") }, ZipItem { "sub\\..\\..\\evil", Bytes ("x") },
                                 ZipItem { (folder / "evil").getFullPathName(), Bytes ("x") },
                                 ZipItem { "planted/evil", Bytes ("x") }, ZipItem { "link", Bytes (".."), true } })
    {
        // The good entry comes first, so an extraction that wrote files as it met them would leave
        // good.txt behind before it reached the hostile one. One bad entry must spoil the whole
        // archive.
        const ZipArchive archive (WriteZip (folder / "hostile.zip", { good, hostile }));
        EXPECT_TRUE (ExtractZip (archive, target).failed()) << hostile.path;
    }

    // A name flagged as UTF-8 that ends in the first byte of a character that never comes, whose text functions would
    // step over the end of the name.
    const auto written = BytesOf (WriteZip (folder / "malformed.zip", { good, { "sub/evil#", Bytes ("x") } }));
    std::string malformed (static_cast<const char*> (written.getData()), written.getSize());

    // The name stands twice in an archive, before the entry's data and in the directory at the
    // end, and both copies are changed. The search may resume at the same position because the
    // patched name no longer matches. The length stays the same, so the archive's offsets remain
    // right.
    for (auto at = malformed.find ("evil#"); at != std::string::npos; at = malformed.find ("evil#", at))
        malformed[at + 4] = '\xf0';

    const ZipArchive malformedArchive (WriteFile (folder / "malformed.zip", { malformed.data(), malformed.size() }));
    EXPECT_TRUE (malformedArchive.GetProblem().isNotEmpty());
    EXPECT_TRUE (ExtractZip (malformedArchive, target).failed());

    // Looks through the whole temporary root, not just the target, since the point of the hostile
    // names is to land outside it.
    EXPECT_TRUE (folder.root.findChildFiles (juce::File::findFiles, true, "evil*;good.txt").isEmpty());

    // The same target, with the planted link still in it, takes a sound archive. The refusals
    // above were therefore caused by the entries and not by the state of the folder.
    const ZipArchive archive (WriteZip (folder / "sound.zip", { good }));
    EXPECT_TRUE (ExtractZip (archive, target).wasOk());
    EXPECT_EQ (target.getChildFile ("sub/good.txt").loadFileAsString(), "good");
}

TEST (ZipExtraction, AnArchiveIsReadFromTheFileItOpenedAndAPipeOrADeviceIsRefusedWithoutWaiting)
{
    const TemporaryFolders folder;
    const auto files = DeviceAndPipe (folder, ".zip");
    ASSERT_EQ (files.size(), 2u);

    for (const auto& file : files)
    {
        const auto problem = WithinSeconds ([file] { return ZipArchive (file).GetProblem(); });
        EXPECT_EQ (problem, "The archive is empty or unreadable") << file.getFullPathName();
    }

    // Its path may name a pipe by the time its entries are unpacked: they still come from the archive that was read.
    const auto swapped = WriteZip (folder / "swapped.zip", { { "sub/good.txt", Bytes ("good") } });
    const ZipArchive archive (swapped);
    ASSERT_TRUE (swapped.deleteFile());
    // Opening this path again would now wait for a writer that never comes, so the time limit also
    // catches an extraction that goes back to the name instead of the file it holds open.
    ASSERT_EQ (mkfifo (swapped.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_TRUE (WithinSeconds ([&] { return ExtractZip (archive, folder / "out").wasOk(); }));
    EXPECT_EQ ((folder / "out/sub/good.txt").loadFileAsString(), "good");
}

TEST (ZipExtraction, AnEntryThatDoesNotUnpackToTheBytesOfItsChecksumLeavesItsTargetAsItWas)
{
    const TemporaryFolders folder;
    juce::String text;

    for (int i = 0; i < 40; ++i)
        text << juce::String::toHexString (juce::Random (i).nextInt64());

    auto damaged = BytesOf (WriteZip (folder / "damaged.zip", { { "a.txt", Bytes (text) } }));
    // An entry's data begins after a header of 30 bytes and the name, "a.txt", of 5, so at 35. The
    // flipped bit is at byte 135, well inside the data: the random digits above cannot be packed
    // into so little.
    const auto dataStart = 30 + 5;
    damaged[dataStart + 100] ^= 0x10;

    const auto target = WriteFile (folder / "out/a.txt", "old");
    const ZipArchive archive (damaged);
    // The directory at the end of the archive is undamaged, so the entry is still listed. The
    // damage can be noticed only while unpacking, when the old file is already at stake.
    ASSERT_EQ (archive.getNumEntries(), 1);
    EXPECT_TRUE (ExtractZipEntry (archive, 0, target).failed());
    EXPECT_EQ (target.loadFileAsString(), "old");
}

namespace
{
/** Every line logged while it lives. */
class CapturedLog final : public juce::Logger
{
public:
    // The former logger is put back on destruction, so captures must end in the reverse of the
    // order they began in, as scopes do.
    CapturedLog() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (previous); }

    // Counts lines that are equal as a whole, not those that contain the text. The lock is needed
    // because a line may be logged from any thread.
    int Count (const juce::String& line) const
    {
        const std::scoped_lock guard (linesLock);
        return (int) std::count (lines.begin(), lines.end(), line);
    }

private:
    void logMessage (const juce::String& line) override
    {
        const std::scoped_lock guard (linesLock);
        lines.push_back (line);
    }

    juce::Logger* previous;
    mutable std::mutex linesLock;
    std::vector<juce::String> lines;
};

/** Puts a folder in the place of the file that this process holds open, under the same descriptor: from then on every
    read of it fails as a failing disk's would, with an error rather than an early end. Answers how many it replaced.
*/
int FailReadsOf (const juce::File& file, const juce::File& folder)
{
    const int folderDescriptor = open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int replaced = 0;
    std::vector<int> descriptors;

    // The descriptors are gathered first and replaced afterwards, so the listing does not change
    // while it is being walked. One that has vanished in the meantime gives an empty path, which
    // matches nothing.
    for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/fd"))
        if (std::error_code error;
            std::filesystem::read_symlink (entry.path(), error) == file.getFullPathName().toStdString())
            descriptors.push_back (std::stoi (entry.path().filename().string()));

    // dup3 closes the old file and puts the folder under the same number in one step, so the
    // holder of the descriptor notices nothing until it reads. Close-on-exec belongs to each
    // descriptor and is not carried over, hence the flag here.
    for (const int descriptor : descriptors)
        replaced += dup3 (folderDescriptor, descriptor, O_CLOEXEC) == descriptor ? 1 : 0;

    // The duplicates keep the folder open on their own; only the extra descriptor goes.
    close (folderDescriptor);
    return replaced;
}
}

TEST (ZipExtraction, AReadThatTheDiskFailsIsToldAndLoggedAsSuchAndWritesNothing)
{
    const TemporaryFolders folder;
    juce::String text;

    // About 320000 random digits, which cannot be packed small enough for the opening of the
    // archive to have buffered them all. Unpacking has to read from the descriptor again.
    for (int i = 0; i < 20'000; ++i)
        text << juce::String::toHexString (juce::Random (i).nextInt64());

    const auto file = WriteZip (folder / "archive.zip", { { "sub/a.txt", Bytes (text) } });
    const auto target = WriteFile (folder / "out/a.txt", "old");
    const ZipArchive archive (file);
    ASSERT_EQ (archive.GetProblem(), "");

    const CapturedLog log;
    // Must follow the opening of the archive, which needs a readable file for its directory. The
    // count of one also confirms that the archive holds its file open once.
    ASSERT_EQ (FailReadsOf (file, folder.root), 1);
    const juce::String error (std::strerror (EISDIR));

    // Both extractions run while the list is being built, before the first check. They share one
    // archive, which is why its error can be required to appear in the log once for the two.
    for (const auto& result : { ExtractZipEntry (archive, 0, target), ExtractZip (archive, folder / "whole") })
    {
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().endsWith (": the archive could not be read: " + error))
            << result.getErrorMessage();
    }

    // A later entry that fails before it reads anything fails for its own reason.
    const auto blocked = ExtractZipEntry (archive, 0, target.getChildFile ("a.txt"));
    // The target lies below a.txt, which is a file and can hold no child, so the write fails
    // before any reading. The archive still remembers its earlier read error, and that must not be
    // given as the cause here.
    EXPECT_TRUE (blocked.failed());
    EXPECT_FALSE (blocked.getErrorMessage().contains ("could not be read")) << blocked.getErrorMessage();

    EXPECT_EQ (archive.GetReadError(), error);
    EXPECT_EQ (log.Count ("Could not read " + file.getFullPathName() + ": " + error), 1) << "once, however often";
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_TRUE (
        (folder / "whole").findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no).isEmpty());
}

TEST (UntrustedXml, RefusesWhatTheFrameworksParserWouldNeverReturnFromAndKeepsTheRest)
{
    // An instruction inside an element is what gets this text refused. In the last example below
    // the declaration and the note stand before the root, and the same two characters inside an
    // attribute are escaped, so that text is accepted.
    EXPECT_EQ (ParseUntrustedXml ("<a><?x?>b</a>"), nullptr);
    // Well-formed, but the root is "a" where "svg" was asked for.
    EXPECT_EQ (ParseUntrustedXml ("<?xml version=\"1.0\"?><a>b</a>", "svg"), nullptr);

    const auto parsed = ParseUntrustedXml ("<?xml version=\"1.0\"?>\n<!-- a note -->\n<a x=\"&lt;?\">b</a>", "a");
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getStringAttribute ("x"), "<?");
}

TEST (Text, Latin1IsWidenedAndUtf8IsCutBetweenCharacters)
{
    const auto text = FromLatin1 ("caf\xe9");
    // Five bytes hold "caf" and the final zero with one to spare, and é needs two. It is left out
    // whole, as half of it would make the text invalid.
    char buffer[5];
    CopyUtf8 (text, buffer, sizeof (buffer));

    EXPECT_STREQ (text.toRawUTF8(), "caf\xc3\xa9");
    EXPECT_STREQ (buffer, "caf");
    // The lone byte e9 announces a longer character that never comes, so the text is no UTF-8 and
    // is read as Latin-1 instead.
    EXPECT_EQ (FromUtf8 ("caf\xe9"), text);

    // A character spelt with more bytes than it needs, and a surrogate, are no UTF-8 either.
    for (const auto* notUtf8 : { "\xf0\x8b\x9a\x88t", "a\xed\xa0\x80" })
        EXPECT_EQ (FromUtf8 (notUtf8), FromLatin1 (notUtf8)) << notUtf8;

    // Four bytes are right when the character needs them: 1f, 0e and 39 are the payload bits after
    // the leading zero, which together make 1f3b9. A check that refused every four-byte form would
    // fail here.
    EXPECT_EQ (FromUtf8 ("\xf0\x9f\x8e\xb9"), juce::String::charToString ((juce::juce_wchar) 0x1f3b9));
}

// Every promise that the audio thread allocates nothing rests on this.
TEST (AllocationCounter, SeesTheFrameworksAllocations)
{
    // A raw block and a string are different users of memory, so a counter that watched just one
    // way of allocating could miss one of them.
    EXPECT_GT (CountAllocations ([] { juce::MemoryBlock (100, true); }), 0);
    EXPECT_GT (CountAllocations ([] { juce::String (12345); }), 0);
}

// The kill test's replays rest on this: the same program makes the same count of changes, and files elsewhere or
// opened only for reading are not among them.
TEST (TracedProcess, CountsTheChangesToFilesInItsFolderAndKillsBeforeTheChosenOne)
{
    const TemporaryFolders folder;
    const auto script =
        "cat /etc/hostname >/dev/null; printf a >one; printf b >/dev/null; mkdir two; printf c >two/three";
    const auto run = [&] (int killAt)
    {
        // The number serves both as the change to stop before and as the name of the watched
        // folder, so the two runs start from equally empty folders. Zero stops nothing.
        const auto watched = (folder / juce::String (killAt)).getFullPathName();
        juce::File (watched).createDirectory();
        auto process =
            std::make_unique<TracedProcess> (juce::StringArray { "sh", "-c", "cd '" + watched + "' && " + script },
                                             folder / "output", juce::File (watched), killAt);
        process->WaitForExit();
        return process;
    };

    const auto whole = run (0);
    EXPECT_EQ (whole->ExitCode(), 0);
    // Opening one, writing a, making two, opening three and writing c. Reading the host's name and
    // writing to the null device lie outside the watched folder and add nothing.
    EXPECT_EQ (whole->NumChanges(), 5) << "the opening and the write of each file, and the new folder";
    EXPECT_EQ (whole->KilledBefore(), "");

    const auto killed = run (3);
    // The third change is the mkdir, after the opening and the write of the first file. That file
    // is therefore complete, and the folder was never made. The code follows the shell's custom
    // for a signal, 128 + 9 = 137.
    EXPECT_EQ (killed->ExitCode(), 128 + SIGKILL);
    EXPECT_EQ (killed->KilledBefore(), "mkdir two");
    EXPECT_EQ ((folder / "3/one").loadFileAsString(), "a");
    EXPECT_FALSE ((folder / "3/two").exists());
}

TEST (Showing, FollowsAWindowThatIsShownHiddenMinimisedAndRestored)
{
    // Minimising takes a window manager.
    const Process windowManager ({ "openbox", "--sm-disable" });
    // The manager needs a moment to take over the display. A minimise sent before that would have
    // nobody to carry it out.
    ASSERT_TRUE (WaitUntil ([] { return Process::Run ({ "xdotool", "get_num_desktops" }).getIntValue() > 0; }));

    juce::Component window, control;
    window.setBounds (50, 50, 200, 100);
    control.setBounds (10, 10, 20, 20);
    window.addAndMakeVisible (control);
    EXPECT_FALSE (IsShowingOnScreen (control)) << "in no window";

    window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window.setVisible (true);
    ASSERT_TRUE (WaitUntil ([&] { return window.isShowing(); }));
    EXPECT_TRUE (IsShowingOnScreen (control));

    control.setVisible (false);
    EXPECT_FALSE (IsShowingOnScreen (control));
    control.setVisible (true);

    // Minimised while it holds the keyboard focus, too, which it then loses.
    window.setWantsKeyboardFocus (true);

    // The pass without the focus comes first, and each pass ends with the window restored, so the
    // second can take the focus before it minimises.
    for (const bool focused : { false, true })
    {
        for (const bool minimised : { true, false })
        {
            if (minimised && focused)
            {
                window.grabKeyboardFocus();
                ASSERT_TRUE (WaitUntil ([&] { return window.hasKeyboardFocus (true); }));
            }

            window.getPeer()->setMinimised (minimised);
            // The window manager answers in its own time, so the change is waited for rather than
            // expected as soon as the call returns.
            EXPECT_TRUE (WaitUntil ([&] { return IsShowingOnScreen (control) == ! minimised; }))
                << minimised << focused;
            EXPECT_EQ (IsShowingOnScreen (control), control.isShowing());
        }
    }

    window.setVisible (false);
    EXPECT_FALSE (IsShowingOnScreen (control));
    window.removeFromDesktop();
    EXPECT_FALSE (IsShowingOnScreen (control));
}

TEST (FrameTimers, TellWhichTimersRunOfAnyIdOnAnyThread)
{
    FrameTimers timers ([] (int) {});
    // Ids on both sides of 64, where the bits of a single word would run out, as well as a
    // negative one and one far away, so that no range of ids is quietly left out.
    const std::vector<int> ids { -1, 0, 1, 62, 63, 64, 1000 };
    const auto running = [&]
    {
        std::vector<int> answer;

        for (const auto id : ids)
            if (timers.IsRunning (id))
                answer.push_back (id);

        return answer;
    };

    for (const auto id : ids)
        timers.Start (id, 1000);

    EXPECT_EQ (running(), ids);

    // Starting a running timer again only changes its period; it must still be listed once and
    // need a single stop.
    timers.Start (63, 2000);
    timers.Stop (0);
    timers.Stop (64);
    std::thread ([&] { timers.Stop (62); }).join();
    EXPECT_EQ (running(), (std::vector<int> { -1, 1, 63, 1000 }));

    std::vector<int> seenElsewhere;
    std::thread ([&] { seenElsewhere = running(); }).join();
    EXPECT_EQ (seenElsewhere, running());

    for (const auto id : ids)
        timers.Stop (id);

    EXPECT_TRUE (running().empty());
}

TEST (FrameTimers, TimersInOneWindowKeepTheirPeriodWithItsFramesWithoutThemAndWhenTheyMoveToAnother)
{
    const auto now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    auto window = std::make_unique<juce::Component>(), other = std::make_unique<juce::Component>();
    juce::Component first, second;

    for (auto* each : { window.get(), other.get() })
    {
        each->setBounds (each == window.get() ? 50 : 300, 50, 200, 100);
        each->addToDesktop (0);
        each->setVisible (true);
    }

    window->addAndMakeVisible (first);
    window->addAndMakeVisible (second);

    // Joined after the timers, so that each frame of the window comes here first.
    constexpr int periodMs = 30;
    std::array<std::vector<double>, 2> ticks, afterFrame;
    double lastFrame = 0.0;
    // Made after the components, so that the sets are destroyed before the components they ride
    // on.
    std::array<FrameTimers, 2> timers { FrameTimers ([&] (int) { ticks[0].push_back (now()); }),
                                        FrameTimers ([&] (int) { ticks[1].push_back (now()); }) };
    timers[0].RideOn (&first);
    timers[1].RideOn (&second);
    auto frames = std::make_unique<juce::VBlankAttachment> (window.get(), [&] { lastFrame = now(); });

    // Runs both sets for one arrangement of windows. The sets are not attached anew between the
    // runs, so they have to notice for themselves what has happened to their windows.
    const auto run = [&] (const char* stage, bool withFrames)
    {
        for (auto& each : ticks)
            each.clear();

        for (auto& each : timers)
            each.Start (1, periodMs);

        ASSERT_TRUE (WaitUntil ([&] { return ticks[0].size() > 20 && ticks[1].size() > 20; })) << stage;

        for (size_t i = 0; i < ticks.size(); ++i)
        {
            timers[i].Stop (1);
            const auto& times = ticks[i];
            // The first interval is left out because a start falls at no particular point of a
            // frame. With 21 ticks, 19 intervals remain between the second and the last, and their
            // mean must be at least 27 ms.
            EXPECT_GE ((times.back() - times[1]) / (double) (times.size() - 2), periodMs * 0.9) << stage << i;
            const auto withFrame =
                std::count_if (times.begin(), times.end(), [&] (double t) { return t - lastFrame < 1.0; });

            if (withFrames)
                EXPECT_GE (withFrame, (long) times.size() * 3 / 4) << stage << i;
        }
    };

    run ("with the window's frames", true);

    // Taken off the screen without a word, it sends no frames.
    window->removeFromDesktop();
    run ("without a window on the screen", false);

    window->addToDesktop (0);
    frames = std::make_unique<juce::VBlankAttachment> (window.get(), [&] { lastFrame = now(); });
    run ("on the screen again", true);

    // One set moves to another window; the window of the other goes while its component lives on.
    other->addAndMakeVisible (second);
    // The attachment refers to the window and so has to go before it.
    frames.reset();
    // Destroying the window only lets go of its child: the first component lives on without a
    // parent, and its set must keep ticking with no frames to ride on.
    window.reset();
    run ("with another window or none", false);
    EXPECT_EQ (first.getParentComponent(), nullptr);
}

TEST (FrameTimers, TicksThatDeleteTheirSetsOthersOfTheirWindowTheirComponentsOrTheWindowLeaveTheRestOnTime)
{
    const auto now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    auto window = std::make_unique<juce::Component>(), other = std::make_unique<juce::Component>();
    std::array<std::unique_ptr<juce::Component>, 4> parts;

    for (auto* each : { window.get(), other.get() })
    {
        each->setBounds (each == window.get() ? 50 : 300, 50, 200, 100);
        each->addToDesktop (0);
        each->setVisible (true);
    }

    for (auto& part : parts)
        window->addAndMakeVisible (*(part = std::make_unique<juce::Component>()));

    // Two timers in each set, which tick in the same frame; the sets hear the window's frames in this order.
    constexpr int periodMs = 30;
    std::array<std::unique_ptr<FrameTimers>, 4> sets;
    std::array<std::vector<double>, 4> ticks;
    // By the twelfth tick of set 0 the window has lost the others: set 1 was deleted by set 0, set
    // 2 by itself, and set 3 moved away. Both timers of a set come here with the same count, so an
    // action may be repeated, which is harmless for a reset pointer or a component already moved.
    const auto onTick = [&] (size_t set, size_t count)
    {
        if (set == 0 && count == 3)
            sets[1].reset();
        else if (set == 2 && count == 4)
            sets[2].reset();
        else if (set == 3 && count == 2)
            other->addAndMakeVisible (*parts[3]);
        else if (set == 0 && count == 12)
            parts[0].reset(); // the last set of the window leaves it in its frame
        else if (set == 3 && count == 24)
            window.reset(); // from the frame of another window
    };

    for (size_t i = 0; i < sets.size(); ++i)
    {
        sets[i] = std::make_unique<FrameTimers> (
            [&, i] (int timerID)
            {
                // Only the first timer is recorded, so the list holds one time per period although
                // two timers tick.
                if (timerID == 1)
                    ticks[i].push_back (now());

                // Must remain the last thing the callback does: it may delete the set whose tick
                // this is, and the callback with it, after which nothing captured here may be
                // used.
                onTick (i, ticks[i].size());
            });
        sets[i]->RideOn (parts[i].get());
        sets[i]->Start (1, periodMs);
        sets[i]->Start (2, periodMs);
    }

    ASSERT_TRUE (WaitUntil ([&] { return window == nullptr && ticks[0].size() > 40 && ticks[3].size() > 40; }));
    EXPECT_EQ (sets[1], nullptr);
    EXPECT_EQ (sets[2], nullptr);

    // The two sets that survive: one whose component was deleted under it, and one that moved to
    // another window and then outlived the first. Their mean period may differ from 30 ms by at
    // most 3.
    for (const size_t i : { 0u, 3u })
    {
        const auto& times = ticks[i];
        EXPECT_NEAR ((times.back() - times[1]) / (double) (times.size() - 2), periodMs, periodMs * 0.1) << i;
        sets[i]->RideOn (nullptr);
    }
}

TEST (WakingTimer, TicksWhileThereIsWorkThenSleepsUntilAnyThreadWakesIt)
{
    std::atomic<int> work { 3 }, ticks { 0 };
    WakingTimer timer (5,
                       [&]
                       {
                           ++ticks;
                           // Answers whether to keep ticking. With three pieces of work it counts
                           // down to 2, 1 and 0 and answers yes each time; the fourth call finds
                           // nothing, takes nothing and answers no, which puts the timer to sleep.
                           return work > 0 && --work >= 0;
                       });
    EXPECT_FALSE (timer.IsAwake());

    OnOtherThread ([&] { timer.Wake(); });
    // This wait ends as soon as the timer sleeps, so the wake must show as awake at once. If it
    // took effect later, the wait would be over before the first tick.
    ASSERT_TRUE (WaitUntil ([&] { return ! timer.IsAwake(); }));
    EXPECT_EQ (work, 0);
    EXPECT_EQ (ticks, 4) << "three with work, and the one that found none";

    // The work is set before the wake, or a quick tick could find none and sleep again. One piece
    // of work costs two more ticks, the one that does it and the one that finds nothing, hence
    // six.
    work = 1;
    timer.Wake();
    ASSERT_TRUE (WaitUntil ([&] { return ! timer.IsAwake(); }));
    EXPECT_EQ (ticks, 6);
}
