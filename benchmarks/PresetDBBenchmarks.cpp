/*
 * Times the preset database on factory libraries of 2,000 and 20,000 files: the first scan,
 * look-up by ID, the snapshot and quitting in mid-scan. Constructing a Library writes the files,
 * and its static functions then work on the global zePresetDB, so a Library must be alive whenever
 * they are called. SecondsForFirstScan leaves a filled database attached, which the look-up and
 * the snapshot depend on. The quitting test comes last because it replaces that database and
 * closes it.
 */
#include "Target.h"
#include "TestPresets.h"
#include "Waiting.h"

#include "settings/PSPrefs.h"

namespace
{
/** A factory root of presets with 150 controls each, in 10 collections of 20 categories. */
class Library
{
public:
    explicit Library (int numPresets)
    {
        PSPrefs::Retain (ProductIdentity::Instrument());

        for (int i = 0; i < numPresets; ++i)
        {
            const auto name = "Sound " + juce::Uuid().toString().substring (0, 10);
            // Preset 57 goes to Set 7/Kind 5. Each of the 200 categories gets 10 presets in the
            // small library and 100 in the large one.
            const auto place = "Set " + juce::String (i % 10) + "/Kind " + juce::String (i / 10 % 20) + "/" + name;
            WriteFile (FactoryPresetFile (place), PresetBytes (name, "warm analog", presetTypeInstrument, 150));
        }
    }

    ~Library()
    {
        Close();
        PSPrefs::Release();
    }

    static double SecondsToRead()
    {
        const juce::File root (PresetDB::GetFactoryPresetFolder());

        return FastestOf (3,
                          [&]
                          {
                              for (const auto& file : root.findChildFiles (juce::File::findFiles, true))
                                  benchmark::DoNotOptimize (BytesOf (file));
                          });
    }

    static double SecondsForFirstScan()
    {
        auto fastest = std::numeric_limits<double>::max();

        for (int run = 0; run < 3; ++run)
        {
            OpenEmpty();

            // Names that the framework still remembers from the run before would be cheaper than new ones.
            juce::StringPool::getGlobalPool().garbageCollect();
            // One timed run per pass keeps OpenEmpty and the pool's clean-up out of the figure.
            fastest = std::min (fastest, FastestOf (1, LoadAndScan));
        }

        return fastest;
    }

    static double SecondsPerLookUp()
    {
        constexpr int numLookUps = 2000;
        // A search that walked the snapshot in order would reach this preset last. Each back()
        // needs a non-empty list, so a scan must have ended first.
        const auto lastID = zePresetDB->GetSnapshot().back()->categories.back().presets.back().presetID;
        TPresetStruct preset;

        const auto lookUp = [&]
        {
            for (int i = 0; i < numLookUps; ++i)
                zePresetDB->GetPresetByID (lastID, preset);
        };

        return FastestOf (3, lookUp) / numLookUps;
    }

    static double SecondsToQuitInMidScan()
    {
        OpenEmpty();
        zePresetDB->Load();

        if (! WaitUntil ([] { return zePresetDB->NumCollections() >= 6; }, 600000))
            throw std::runtime_error ("the scan found no collections");

        return FastestOf (1, Close);
    }

private:
    static void OpenEmpty()
    {
        Close();
        // Removed while no database is attached, so that nothing the last run left here can
        // shorten the next.
        juce::File (PresetDB::GetDefaultPresetFolder()).deleteRecursively();
        PresetDB::Attach (nullptr);
    }

    static void LoadAndScan()
    {
        zePresetDB->Load();

        // The scan begins once the message loop turns, as it does after a start.
        if (! WaitUntil ([] { return ! zePresetDB->IsScanning(); }, 600000))
            throw std::runtime_error ("the scan did not end");
    }

    static void Close()
    {
        if (zePresetDB != nullptr)
            PresetDB::Detach (nullptr);
    }

    // Built before the constructor's body writes any preset, and destroyed after the destructor's
    // body has closed the database.
    TemporaryFolders folders;
};
}

MEASUREMENT (PresetDatabase)
{
    double smallScan = 0, smallLookUp = 0;

    {
        // The inner scope ends this library before the large one begins, since both use the same
        // global database.
        const Library small (2000);
        smallScan = Library::SecondsForFirstScan();
        smallLookUp = Library::SecondsPerLookUp();
    }

    const Library large (20000);
    const auto scan = Library::SecondsForFirstScan();

    ReportAtMost ("First scan of 20,000 presets, against reading their files", scan / Library::SecondsToRead(), 5, "x");
    ReportAtMost ("First scan of 20,000 presets, against 2,000", scan / smallScan, 15, "x");
    ReportAtMost ("Look-up by ID among 20,000 presets, against 2,000", Library::SecondsPerLookUp() / smallLookUp, 2,
                  "x");
    ReportAtMost ("Snapshot of 20,000 presets after a scan", 1000 * FastestOf (1, [] { zePresetDB->GetSnapshot(); }), 1,
                  "ms");
    ReportAtMost ("Quitting in the middle of that scan", 1000 * Library::SecondsToQuitInMidScan(), 150, "ms");
}
