#include "Instance.h"
#include "Target.h"
#include "TestFiles.h"
#include "TestPresets.h"

#include "gui/ArchiveChecker.h"
#include "gui/CollectionImporter.h"
#include "gui/SafeMsgDialog.h"
#include "presets/PresetDB.h"
#include "support/ZipExtraction.h"

namespace
{
/** Reads the directory and checks it as a dropped archive is checked before the user is asked, on the calling thread.
 */
double MillisecondsToCheck (const char* name)
{
    const auto file = CorpusFile (name);
    return 1000.0
           * FastestOf (
               3,
               [&]
               {
                   benchmark::DoNotOptimize (
                       ArchiveChecker::CheckArchive (file, ".nbvexpreset", file.getParentDirectory()).numPresets);
               });
}
}

// How long a dropped archive is read and checked, or refused, before its answer: the drop's thread waits for it, and
// the answer comes no sooner.
MEASUREMENT (ZipArchives)
{
    ReportAtMost ("checking a zip of 70,000 entries", MillisecondsToCheck ("many.zip"), 100.0, "ms");
    ReportAtMost ("refusing a zip bomb", MillisecondsToCheck ("bomb.zip"), 100.0, "ms");
}

// A collection of a million presets, the most that an archive may hold, dropped on the window: it is checked while the
// window goes on answering, until the question about it is asked.
MEASUREMENT (DroppingAMillionEntries)
{
    const TemporaryFolders folders;
    Instance instance;
    instance.StartDemo();

    const auto archive = WriteZipOfMany (
        folders / "million.zip", 1'000'000, [] (int i) { return "Keys/Preset " + juce::String (i) + ".nbvexpreset"; },
        PresetBytes ("x"));
    auto& gui = instance.gui();
    DeliverMessages();

    auto lastTurn = juce::Time::getMillisecondCounterHiRes();
    double longestTurn = 0.0;
    gui.filesDropped ({ archive.getFullPathName() }, 10, 10);

    const auto asked = [&]
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        longestTurn = std::max (longestTurn, now - std::exchange (lastTurn, now));
        return gui.msgBox->GetDialogId() == "importPresetName";
    };

    if (! WaitUntil (asked, 600000))
        throw std::runtime_error ("the collection was not offered for import");

    ReportAtMost ("Longest turn of the message loop at the drop of a zip of 1,000,000 entries", longestTurn, 100.0,
                  "ms");
}

namespace
{
/** A million entries whose names are all of one length, with the directory listing them last first, as no archiver
    writes it: the check then has to sort it before it reads the entries' headers. */
juce::File WriteMillionOutOfOrder (const juce::File& file)
{
    constexpr int count = 1'000'000;
    const auto nameOf = [] (int i) { return "Keys/P" + juce::String (i).paddedLeft ('0', 7) + ".nbvexpreset"; };
    const auto nameSize = (size_t) nameOf (0).length();
    WriteZipOfMany (file, count, nameOf, Bytes ("x"));

    auto bytes = BytesOf (file);
    auto* directory = static_cast<char*> (bytes.getData()) + count * (30 + nameSize + 1);
    const auto recordSize = 46 + nameSize;
    std::vector<char> swap (recordSize);

    for (size_t first = 0, last = count - 1; first < last; ++first, --last)
    {
        std::memcpy (swap.data(), directory + first * recordSize, recordSize);
        std::memcpy (directory + first * recordSize, directory + last * recordSize, recordSize);
        std::memcpy (directory + last * recordSize, swap.data(), recordSize);
    }

    return WriteFile (file, bytes);
}
}

// Quitting while a dropped archive is checked waits for the check to stop: at moments spread over the check of a
// million entries out of order, while its directory is read, sorted and its entries' headers read, against a checker
// at rest.
MEASUREMENT (StoppingTheCheckOfAMillionEntries)
{
    const TemporaryFolders folders;
    const auto archive = WriteMillionOutOfOrder (folders / "million.zip");

    if (ArchiveChecker::CheckArchive (archive, ".nbvexpreset", folders.root).numPresets != 1'000'000)
        throw std::runtime_error ("the archive out of order was not read whole");

    const auto stop = [] (std::unique_ptr<ArchiveChecker>& checker)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        checker.reset();
        return juce::Time::getMillisecondCounterHiRes() - start;
    };

    auto resting = std::make_unique<ArchiveChecker>();
    const auto atRest = stop (resting);
    double longest = 0.0;

    for (int delay = 0; delay <= 1000; delay += 100)
    {
        auto checker = std::make_unique<ArchiveChecker>();
        checker->Check (archive, ".nbvexpreset", folders.root, [] (const ArchiveChecker::Verdict&) {});
        juce::Thread::sleep (delay);
        longest = std::max (longest, stop (checker));
    }

    ReportAtMost (
        juce::String::formatted ("Longest stop of a check of 1,000,000 entries out of order (at rest %.1f ms)", atRest)
            .toStdString(),
        longest, 50.0, "ms");
}

// A collection of 70,000 presets dropped on the window and imported, as the user answers the question.
MEASUREMENT (ImportingALargeCollection)
{
    const TemporaryFolders folders;
    Instance instance;
    instance.StartDemo();

    const auto archive = folders / "many.zip";
    CorpusFile ("many.zip").copyFileTo (archive);
    auto& gui = instance.gui();
    gui.filesDropped ({ archive.getFullPathName() }, 10, 10);

    if (! WaitUntil ([&] { return gui.msgBox->GetDialogId() == "importPresetName"; }, 60000))
        throw std::runtime_error ("the collection was not offered for import");

    const auto start = juce::Time::getMillisecondCounterHiRes();
    auto lastTurn = start;
    double longestTurn = 0.0;
    gui.OnSafeMsgButtonClicked ("importPresetName", 1, "many");

    const auto imported = [&]
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        longestTurn = std::max (longestTurn, now - std::exchange (lastTurn, now));
        return gui.collectionImporter == nullptr || ! gui.collectionImporter->IsBusy();
    };

    if (! WaitUntil (imported, 600000))
        throw std::runtime_error ("the import did not end");

    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

    if (! UserPresetFile ("many/Keys/Preset 69999").existsAsFile())
        throw std::runtime_error ("the collection was not imported");

    const auto importTurn = std::exchange (longestTurn, 0.0);
    const auto scanned = [&] { return imported(), ! zePresetDB->IsScanning(); };

    if (! WaitUntil (scanned, 600000))
        throw std::runtime_error ("the scan did not end");

    ReportAtMost ("Longest turn of the message loop while a collection of 70,000 presets is imported", importTurn,
                  100.0, "ms");
    ReportAtMost ("Longest turn of the message loop while the 70,000 imported presets are scanned", longestTurn, 100.0,
                  "ms");
    ReportAtLeast ("Presets imported a second from a collection of 70,000", 70000 / seconds, 5000.0, "/s");
}
