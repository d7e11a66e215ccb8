#include "Instance.h"
#include "Process.h"
#include "Target.h"
#include "TestPresets.h"

#include "mapping/ControlMappingManager.h"
#include "presets/PresetDropList.h"
#include "presets/PresetManager.h"

namespace
{
/** An instance whose factory root holds that many presets, in 10 collections of 20 categories. */
class Browsing
{
public:
    explicit Browsing (int numPresets)
    {
        instance.Start();

        for (int i = 0; i < numPresets; ++i)
        {
            const auto name = (i % 3 == 0 ? "Warm " : "Sound ") + juce::Uuid().toString().substring (0, 10);
            const auto place = "Set " + juce::String (i % 10) + "/Kind " + juce::String (i / 10 % 20) + "/" + name;
            WriteFile (FactoryPresetFile (place), PresetBytes (name, "analog", presetTypeInstrument, 40));
        }

        zePresetDB->RequestRescan();
        if (! WaitUntil ([] { return ! zePresetDB->IsScanning(); }, 600000))
            throw std::runtime_error ("the scan did not end");
        DeliverMessages();
        manager().SetCategory (ALL_CATEGORY);
    }

    PresetManager& manager() const { return *instance.gui().presetManager; }

    /** One key typed into the search field, and the next one taken back. */
    double SecondsPerKeystroke()
    {
        manager().ShowPresetDropDown (&instance.gui(), {});
        const auto seconds = FastestOf (5,
                                        [&]
                                        {
                                            manager().SetSearchString ("warm");
                                            manager().SetSearchString ("war");
                                        })
                             / 2;
        manager().dropList->HideDropList (true);
        return seconds;
    }

    double SecondsToOpen()
    {
        return FastestOf (5,
                          [&]
                          {
                              manager().dropList->HideDropList (false);
                              manager().ShowPresetDropDown (&instance.gui(), {});
                          });
    }

    double SecondsToStep()
    {
        manager().dropList->HideDropList (true);
        return FastestOf (5,
                          [&]
                          {
                              manager().GoToNextPreset (1);
                              DeliverMessages();
                          });
    }

    /** The longest that a block with mapped controllers takes while presets are saved and loaded, against its length.
     */
    double WorstBlockWhileSaving()
    {
        constexpr double blockSeconds = 512 / 48000.0;

        for (int i = 0; i < 64; ++i)
        {
            ControlMapping::MapData record;
            record.controlName = "Knob " + juce::String (i);
            record.SetSource ({ ControlMapping::Kind::controller, i });
            record.isGlobal = i % 2 == 0;
            instance.AddKnob (record.controlName.toRawUTF8()).isRecording = false;
            instance.core().mappingManager->AddMapping (record);
        }

        std::atomic<bool> saving { true };
        double worst = 0.0;
        std::thread audio (
            [&]
            {
                juce::AudioBuffer<float> buffer (2, 512);
                juce::MidiBuffer midi;

                while (saving)
                {
                    for (int i = 0; i < 64; ++i)
                        midi.addEvent (juce::MidiMessage::controllerEvent (1, i, i), 8 * i);

                    worst = std::max (worst, FastestOf (1, [&] { instance.processor->processBlock (buffer, midi); }));
                    midi.clear();
                }
            });

        for (int i = 0; i < 20; ++i)
        {
            TPresetStruct preset;
            preset.collection = "Mine";
            preset.category = "Saved";
            preset.name = preset.displayName = "Take " + juce::String (i);
            preset.presetID = juce::Uuid().toString();
            preset.location = PresetManager::GetFilePathForSave (preset.collection, preset.category, preset.name, true);
            manager().SavePreset (preset, true, true);
            manager().LoadPreset (preset.location, false);
        }

        saving = false;
        audio.join();
        instance.core().mappingManager->ClearMappings (false);
        return worst / blockSeconds;
    }

    TemporaryFolders folders;
    Instance instance;
};
}

MEASUREMENT (PresetBrowsing)
{
    double smallKeystroke = 0, smallOpening = 0;

    {
        Browsing small (2000);
        smallKeystroke = small.SecondsPerKeystroke();
        smallOpening = small.SecondsToOpen();
    }

    Browsing large (20000);
    const auto keystroke = large.SecondsPerKeystroke();
    const auto opening = large.SecondsToOpen();

    ReportAtMost ("Search keystroke among 20,000 presets", 1000 * keystroke, 50, "ms");
    ReportAtMost ("Search keystroke among 20,000 presets, against 2,000", keystroke / smallKeystroke, 15, "x");
    ReportAtMost ("Opening the browser on 20,000 presets", 1000 * opening, 50, "ms");
    ReportAtMost ("Opening the browser on 20,000 presets, against 2,000", opening / smallOpening, 15, "x");
    ReportAtMost ("Stepping to the next of 20,000 presets", 1000 * large.SecondsToStep(), 16, "ms");
    ReportAtMost ("Longest mapped block while presets are saved and loaded, of a block's duration",
                  100 * large.WorstBlockWhileSaving(), 50, "%");
}

namespace
{
/** The longest time between two looks of a wait, which is the longest turn of the message loop while it waits. */
class LongestTurn
{
public:
    void Look()
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        longest = std::max (longest, now - std::exchange (last, now));
    }

    /** What the look itself took is no turn of the loop. */
    void Looked() { last = juce::Time::getMillisecondCounterHiRes(); }

    double longest = 0.0;

private:
    double last = juce::Time::getMillisecondCounterHiRes();
};

/** Until the display shows the window, and a few frames more. A start draws the whole window once as it opens and
    again when the display first shows it, presets or none. */
void WaitUntilOnScreen (juce::Component& window, LongestTurn& turns)
{
    const auto id = juce::String ((juce::pointer_sized_uint) window.getPeer()->getNativeHandle());
    const auto isShown = [&]
    {
        turns.Look();
        const auto shown = Process::Run ({ "xwininfo", "-id", id }).contains ("IsViewable");
        turns.Looked();
        return shown;
    };

    if (! WaitUntil (isShown))
        throw std::runtime_error ("the window was not shown");

    // What the display asked for as it showed the window can wait unread behind the answers to the window's own
    // questions until something else comes from the display, such as word that a painted pixel has arrived. Each
    // frame first calls back and then paints what waits. That is mostly painted within these frames; if it comes
    // later, the turn that paints it is counted, though it is the window's and would be there without any presets.
    int frames = 0;
    const juce::VBlankAttachment counter (&window, [&] { ++frames; });
    window.repaint (0, 0, 1, 1);

    if (! WaitUntil (
            [&]
            {
                turns.Look();
                return frames >= 4;
            }))
        throw std::runtime_error ("the window painted no frames");
}
}

MEASUREMENT (StartWithStoredIndex)
{
    const TemporaryFolders folders;
    Instance instance;
    instance.StartDemo();

    for (int i = 0; i < 20000; ++i)
    {
        const auto name = "Sound " + juce::String (i);
        const auto place = "Set " + juce::String (i % 10) + "/Kind " + juce::String (i / 10 % 20) + "/" + name;
        WriteFile (UserPresetFile (place), PresetBytes (name, "warm analog"));
    }

    // Until half a second after the scan, by which the lists have been rebuilt from what it found.
    const auto settle = [&] (LongestTurn& turns)
    {
        double quietSince = 0.0;
        const auto isSettled = [&]
        {
            turns.Look();
            const auto now = juce::Time::getMillisecondCounterHiRes();
            quietSince = zePresetDB->IsScanning() ? 0.0 : quietSince > 0.0 ? quietSince : now;
            return quietSince > 0.0 && now - quietSince > 500.0;
        };

        if (! WaitUntil (isSettled, 600000))
            throw std::runtime_error ("the scan did not end");
    };

    LongestTurn firstScan;
    zePresetDB->RequestRescan();
    settle (firstScan);

    // The start after the first reads the lists that the first stored.
    instance.Stop();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    instance.Restart();
    const auto startMs = juce::Time::getMillisecondCounterHiRes() - start;

    // The window's first pictures belong to its start, and are shown beside the figure. The lists reach the message
    // loop only when the scan that reads them announces them, so none of their work is missed while they are unbuilt.
    LongestTurn untilShown;
    WaitUntilOnScreen (*instance.window, untilShown);
    auto& manager = *instance.gui().presetManager;
    manager.SetCategory (ALL_CATEGORY);

    if (manager.NumPresetsInCurrentCategory() > 0)
        throw std::runtime_error ("the lists were rebuilt before the window was on the screen");

    LongestTurn afterwards;
    settle (afterwards);
    manager.SetCategory (ALL_CATEGORY);

    if (manager.NumPresetsInCurrentCategory() < 20000)
        throw std::runtime_error ("the presets were not listed");

    ReportAtMost (juce::String::formatted ("Longest turn of the message loop after a start with 20,000 stored presets "
                                           "(start %.0f ms; until the window is on the screen, %.1f ms)",
                                           startMs, untilShown.longest)
                      .toStdString(),
                  afterwards.longest, 16.0, "ms");
}
