#include "Instance.h"
#include "Target.h"
#include "TestFiles.h"
#include "TestPresets.h"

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
           * FastestOf (3, [&] { benchmark::DoNotOptimize (CheckZip (ZipArchive (file), file.getParentDirectory())); });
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
