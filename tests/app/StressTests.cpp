// A long, random session on one instance of the workbench with the demo instrument, while another thread plays it
// with a flood of MIDI. The same seed makes the same sequence of edits; NBVEX_STRESS_SEED sets it and
// NBVEX_STRESS_SECONDS the length (scripts/stress runs it for long). A run is two spans of steps with a settled moment
// after each; NBVEX_STRESS_STEPS=first,second takes that many steps in each instead of running for a time, so that a
// replay settles where the run it repeats did, however fast the machine is. A failure lists the last steps and the
// command that replays it; after a crash, NBVEX_STRESS_VERBOSE prints every step as it is taken, and the log has the
// seed and, once the first span is over, its length.

#include "InstanceTest.h"

#include "cables/Cable.h"
#include "cables/CableMgr.h"
#include "cables/PSJack.h"
#include "controls/values/ValueSlider.h"
#include "effects/PSEffectModule.h"
#include "effects/PSEffectModuleChain.h"
#include "effects/PSFxContainer.h"
#include "presets/PresetDB.h"
#include "presets/PresetManager.h"

#include <array>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace
{
/** Bytes that the heap has handed out and not yet taken back. */
std::size_t HeapInUse()
{
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return __sanitizer_get_current_allocated_bytes();
#else
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::optional<long> FromEnvironment (const char* name)
{
    if (const auto* text = std::getenv (name); text != nullptr && *text != 0)
        return std::strtol (text, nullptr, 10);

    return std::nullopt;
}

/** Plays the instance as a sound card would, block after block, with random events on all sixteen channels. */
class FloodingAudio
{
public:
    FloodingAudio (PspluginAudioProcessor& target, unsigned seed) : processor (target), random (seed)
    {
        thread = std::jthread ([this] (std::stop_token stop) { Run (stop); });
    }

    ~FloodingAudio() { thread.request_stop(); }

    /** Stops the blocks while the work runs, as a device does around a change of its rate or block size. */
    void Pause (const std::function<void (int& maxBlockSize)>& work)
    {
        const std::scoped_lock scope (lock);
        work (maxBlock);
    }

    long NumBlocks() const { return numBlocks; }

    /** Empty while every sample was a finite number. */
    std::string Fault() const
    {
        const std::scoped_lock scope (faultLock);
        return fault;
    }

private:
    void Run (const std::stop_token& stop)
    {
        juce::AudioBuffer<float> audio (2, 8192);
        juce::MidiBuffer midi;

        while (! stop.stop_requested())
        {
            {
                const std::scoped_lock scope (lock);
                // Hosts may hand over less than they announced, and blocks of one sample.
                const int size = Chance (10) ? 1 : Between (1, maxBlock);
                audio.setSize (2, size, false, false, true);
                audio.clear();
                Flood (midi, size);
                processor.processBlock (audio, midi);
                Check (audio);
                ++numBlocks;
            }

            // Time for the message thread to take the lock.
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    }

    void Flood (juce::MidiBuffer& midi, int size)
    {
        midi.clear();
        const int count = Chance (20) ? 64 : Between (0, 6);

        for (int i = 0; i < count; ++i)
        {
            const int channel = Between (1, 16), note = Between (0, 127), sample = Between (0, size - 1);
            const auto byte = [this] { return (juce::uint8) Between (0, 127); };
            juce::MidiMessage message;

            switch (Between (0, 9))
            {
                case 0:
                case 1:
                case 2: message = juce::MidiMessage::noteOn (channel, note, byte()); break;
                case 3:
                case 4: message = juce::MidiMessage::noteOff (channel, note, byte()); break;
                case 5: message = juce::MidiMessage::controllerEvent (channel, Between (0, 127), byte()); break;
                case 6: message = juce::MidiMessage::pitchWheel (channel, Between (0, 16383)); break;
                case 7: message = juce::MidiMessage::channelPressureChange (channel, byte()); break;
                case 8: message = juce::MidiMessage::aftertouchChange (channel, note, byte()); break;
                default: message = juce::MidiMessage::allNotesOff (channel); break;
            }

            midi.addEvent (message, sample);
        }
    }

    void Check (const juce::AudioBuffer<float>& audio)
    {
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                if (! std::isfinite (audio.getSample (channel, i)))
                {
                    const std::scoped_lock scope (faultLock);

                    if (fault.empty())
                        fault = "sample " + std::to_string (i) + " of channel " + std::to_string (channel)
                                + " of block " + std::to_string (numBlocks) + " is "
                                + std::to_string (audio.getSample (channel, i));

                    return;
                }
    }

    int Between (int low, int high) { return std::uniform_int_distribution (low, std::max (low, high)) (random); }
    bool Chance (int oneIn) { return Between (1, oneIn) == 1; }

    PspluginAudioProcessor& processor;
    std::minstd_rand random;
    std::mutex lock;
    int maxBlock = 512;
    std::atomic<long> numBlocks { 0 };
    mutable std::mutex faultLock;
    std::string fault;
    std::jthread thread;
};

class Stress : public InstanceTest
{
protected:
    void SetUp() override
    {
        seed = (unsigned) FromEnvironment ("NBVEX_STRESS_SEED")
                   .value_or ((long) (juce::Time::currentTimeMillis() % 100000));
        seconds = (int) FromEnvironment ("NBVEX_STRESS_SECONDS").value_or (20);
        random.seed (seed);

        if (const auto* text = std::getenv ("NBVEX_STRESS_STEPS"); text != nullptr && *text != 0)
        {
            const auto counts = juce::StringArray::fromTokens (text, ",", "");
            ASSERT_EQ (counts.size(), 2) << "NBVEX_STRESS_STEPS is two counts of steps, such as 500,1200";
            stepLimits = { counts[0].getLargeIntValue(), counts[1].getLargeIntValue() };
            std::fprintf (stderr, "Stress: seed %u for %s steps\n", seed, text);
        }
        else
        {
            std::fprintf (stderr, "Stress: seed %u for %d s (replay with NBVEX_STRESS_SEED=%u)\n", seed, seconds, seed);
        }

        identity = ProductIdentity::Workbench();
        StartDemo();
        ASSERT_TRUE (BuiltFile ("demo/presets").copyDirectoryTo (PresetDB::GetFactoryPresetFolder()));
        zePresetDB->RequestRescan();
        ASSERT_TRUE (WaitUntil ([] { return ! zePresetDB->IsScanning(); }, 60000));
        DeliverMessages();
        presetFiles = juce::File (PresetDB::GetFactoryPresetFolder()).findChildFiles (juce::File::findFiles, true);
        // The order of a folder's listing is the file system's; a replay needs the same list.
        presetFiles.sort();
        ASSERT_FALSE (presetFiles.isEmpty());
    }

    void TearDown() override
    {
        audio.reset();

        if (HasFailure())
        {
            std::fprintf (stderr, "Stress: seed %u; the last steps were:\n", seed);

            for (const auto& step : steps)
                std::fprintf (stderr, "  %s\n", step.c_str());

            if (spanSteps[0] > 0)
                std::fprintf (stderr, "Stress: replay with NBVEX_STRESS_SEED=%u NBVEX_STRESS_STEPS=%ld,%ld\n", seed,
                              spanSteps[0], std::max (spanSteps[1], 1L));
        }

        InstanceTest::TearDown();
    }

    //==================================================================================================================
    int Between (int low, int high) { return std::uniform_int_distribution (low, std::max (low, high)) (random); }
    bool Chance (int oneIn) { return Between (1, oneIn) == 1; }

    template <typename Item>
    const Item& OneOf (const std::vector<Item>& items)
    {
        return items[(size_t) Between (0, (int) items.size() - 1)];
    }

    void Note (const juce::String& step)
    {
        steps.push_back (step.toStdString());

        if (steps.size() > 40)
            steps.pop_front();

        if (std::getenv ("NBVEX_STRESS_VERBOSE") != nullptr)
            std::fprintf (stderr, "%s\n", step.toRawUTF8());
    }

    /** The controls that are on screen, and that the pointer can reach inside the window. */
    std::vector<PSComponent*> ShownControls (const std::function<bool (PSComponent&)>& matches = {}) const
    {
        std::vector<PSComponent*> shown;

        if (window == nullptr || processor->getActiveEditor() == nullptr)
            return shown;

        const auto inside = editor().getScreenBounds().reduced (4);

        for (const auto& control : panel().GetControls())
            if (auto* component = control != nullptr ? control->GetComponent() : nullptr;
                component != nullptr && component->isShowing() && component->getWidth() > 4
                && component->getHeight() > 4 && inside.contains (component->getScreenBounds().getCentre())
                && (! matches || matches (*control)))
                shown.push_back (control.get());

        return shown;
    }

    /** For the log of steps: many parts of the demo's panel have no name of their own. */
    static juce::String NameOf (PSComponent& control)
    {
        for (const auto& name : { control.GetName(), control.GetDisplayName() })
            if (name.isNotEmpty())
                return name.quoted();

        const auto& component = *control.GetComponent();
        return juce::String ("a ") + typeid (component).name();
    }

    /** A random point of the control, not too near its edge. */
    Spot SomewhereOn (PSComponent& control)
    {
        const auto& component = *control.GetComponent();
        const auto area = component.getLocalBounds().reduced (component.getWidth() / 4, component.getHeight() / 4);
        return { component, { Between (area.getX(), area.getRight()), Between (area.getY(), area.getBottom()) } };
    }

    /** Whatever a gesture left open goes, as a click elsewhere would close it. */
    static void CloseMenus()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        DeliverMessages();
    }

    PSFxContainer* Section() const
    {
        return dynamic_cast<PSFxContainer*> (panel().GetPSComponentByName ("effects").get());
    }

    std::vector<PSEffectModule*> Effects() const
    {
        std::vector<PSEffectModule*> found;

        if (auto* section = Section())
            for (int chain = 0; chain < section->GetNumChains(); ++chain)
                for (int slot = 0; slot < 8; ++slot)
                    if (auto* effect = section->GetChain (chain)->GetEffectInSlot (slot))
                        found.push_back (effect);

        return found;
    }

    bool ClickControlNamed (const juce::String& displayName)
    {
        const auto found = ShownControls ([&] (auto& control) { return control.GetDisplayName() == displayName; });

        if (found.empty())
            return false;

        Click (*OneOf (found)->GetComponent());
        return true;
    }

    //==================================================================================================================
    // What the musician does

    void Gesture()
    {
        const auto controls = ShownControls();

        if (controls.empty())
            return;

        const auto values = ShownControls ([] (auto& control)
                                           { return dynamic_cast<ValueSlider*> (control.GetComponent()) != nullptr; });
        const int kind = Between (0, 3);
        auto& control = *OneOf (kind == 3 && ! values.empty() ? values : controls);
        const auto spot = SomewhereOn (control);
        const auto name = NameOf (control);

        switch (kind)
        {
            case 0:
            {
                const juce::Point offset (Between (-80, 80), Between (-80, 80));
                Note ("drag " + name + " by " + offset.toString());
                Drag (spot, offset);
                break;
            }
            case 1:
                Note ("click " + name);
                Click (spot);
                break;
            case 2:
            {
                const int notches = Between (-4, 4);
                Note ("wheel " + name + " " + juce::String (notches));
                Wheel (spot, notches);
                break;
            }
            default:
            {
                // Values out of range and malformed ones too.
                const juce::String typed[] = {
                    juce::String (Between (-200, 200) / 100.0), "1e9", "-0", "abc", ".", ""
                };
                const auto& text = typed[Between (0, (int) std::size (typed) - 1)];
                const bool confirm = ! Chance (4);
                Note ("type " + text.quoted() + " into " + name + (confirm ? "" : " and escape"));
                DoubleClick (*control.GetComponent());
                Type (text);
                PressKey (confirm ? "Return" : "Escape");
                break;
            }
        }

        CloseMenus();
    }

    void UndoOrRedo()
    {
        for (int i = Between (1, 5); i > 0; --i)
        {
            const bool undo = ! Chance (3);
            Note (undo ? "undo" : "redo");
            std::ignore = undo ? gui().undoManager.undo() : gui().undoManager.redo();
        }

        DeliverMessages();
    }

    void LoadPreset()
    {
        auto& presets = *gui().presetManager;

        if (Chance (3))
        {
            const int step = Chance (2) ? 1 : -1;
            Note ("step through the presets by " + juce::String (step));
            presets.GoToNextPreset (step);
        }
        else
        {
            juce::Array<juce::File> files = presetFiles;
            files.addArray (savedFiles);
            const auto& file = files[Between (0, files.size() - 1)];
            Note ("load " + file.getFileName());
            presets.LoadPreset (file.getFullPathName(), true);
        }

        DeliverMessages();
    }

    void SavePreset()
    {
        // A few names over and over, so that the database stays the same size.
        const int number = Between (0, 3);
        TPresetStruct preset;
        preset.collection = "Stress";
        preset.category = "Saved";
        preset.name = preset.displayName = "Take " + juce::String (number);
        preset.presetType = presetTypeInstrument;
        preset.presetID = "00000000-0000-0000-0000-00000000000" + juce::String (number);
        preset.location = PresetManager::GetFilePathForSave (preset.collection, preset.category, preset.name, true);
        Note ("save " + preset.name);

        if (gui().presetManager->SavePreset (preset, true, false))
            savedFiles.addIfNotAlreadyThere (juce::File (preset.location));

        DeliverMessages();
    }

    void EditEffects()
    {
        const auto effects = Effects();
        auto* section = Section();

        switch (Between (0, 4))
        {
            case 0:
            case 1:
            {
                const auto* kind = Chance (2) ? "+ Delay" : "+ Drive";
                Note (juce::String ("add ") + kind);
                std::ignore = ClickControlNamed (kind);
                break;
            }
            case 2:
                Note ("remove an effect");
                std::ignore = ClickControlNamed ("Remove");
                break;
            case 3:
                if (section != nullptr && ! effects.empty())
                {
                    const int shift = Between (-3, 3);
                    Note ("move an effect by " + juce::String (shift));
                    section->MoveEffect (OneOf (effects), shift, true);
                }
                break;
            default:
            {
                const auto* name = OneOf (std::vector<const char*> { "Swap", "Chain 1", "Chain 2" });
                Note (juce::String ("click ") + name);
                std::ignore = ClickControlNamed (name);
                break;
            }
        }

        CloseMenus();
    }

    void EditCables()
    {
        auto* cables = panel().GetCableMgr();

        if (cables == nullptr)
            return;

        if (! cables->GetCables().empty() && Chance (3))
        {
            const auto& cable = *cables->GetCables()[(size_t) Between (0, (int) cables->GetCables().size() - 1)];
            Note ("disconnect a cable");
            gui().undoManager.BeginStep ("Disconnect Cable");
            cables->DeleteCable (cable.GetID(), true);
        }
        else if (const auto& jacks = cables->GetJacks(); jacks.size() >= 2)
        {
            auto* from = OneOf (jacks);
            auto* to = OneOf (jacks);
            Note ("connect " + from->GetName() + " to " + to->GetName());
            gui().undoManager.BeginStep ("Connect Cable");
            cables->AddAndConnectCable (from->GetID(), to->GetID(), true);
        }

        DeliverMessages();
    }

    void SaveOrRestoreState()
    {
        if (states.empty() || Chance (3))
        {
            Note ("keep the state");
            juce::MemoryBlock state;
            processor->getStateInformation (state);
            states.push_back (std::move (state));

            if (states.size() > 4)
                states.erase (states.begin());

            return;
        }

        auto state = OneOf (states);

        // A host restores a state that was cut short, now and then.
        if (Chance (8))
            state.setSize ((size_t) Between (0, (int) state.getSize()));

        if (Chance (2))
        {
            Note ("restore a state of " + juce::String ((int) state.getSize()) + " bytes from another thread");
            OnOtherThread ([&] { processor->setStateInformation (state.getData(), (int) state.getSize()); });
        }
        else
        {
            Note ("restore a state of " + juce::String ((int) state.getSize()) + " bytes");
            processor->setStateInformation (state.getData(), (int) state.getSize());
        }

        DeliverMessages();
    }

    void ReopenEditor()
    {
        Note ("close and reopen the editor");
        CloseEditor();
        DeliverMessages();
        OpenEditor();
    }

    void ChangeDevice()
    {
        static constexpr double rates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
        static constexpr int sizes[] = { 16, 64, 128, 441, 512, 1024, 4096 };
        const auto rate = rates[Between (0, (int) std::size (rates) - 1)];
        const auto size = sizes[Between (0, (int) std::size (sizes) - 1)];

        if (Chance (3))
        {
            const int factor = Between (1, 4);
            Note ("oversample by " + juce::String (factor));
            processor->SetUserOversampling (factor);
            return;
        }

        Note ("restart the device at " + juce::String (rate) + " Hz with blocks of " + juce::String (size));
        audio->Pause (
            [&] (int& maxBlockSize)
            {
                processor->setRateAndBufferSizeDetails (rate, size);
                processor->prepareToPlay (rate, size);
                maxBlockSize = size;
            });
    }

    void ReloadModule()
    {
        Note ("reload the module");
        EXPECT_TRUE (panel().LoadExistingCodeRezFile());
        DeliverMessages();
    }

    /** One span of the run: for the time, or for the steps that NBVEX_STRESS_STEPS gives it. */
    void RunSpan (int span, double runSeconds)
    {
        const std::vector<std::pair<int, std::function<void()>>> operations {
            { 30, [this] { Gesture(); } },           { 8, [this] { UndoOrRedo(); } },
            { 5, [this] { LoadPreset(); } },         { 2, [this] { SavePreset(); } },
            { 8, [this] { EditEffects(); } },        { 6, [this] { EditCables(); } },
            { 4, [this] { SaveOrRestoreState(); } }, { 1, [this] { ReopenEditor(); } },
            { 2, [this] { ChangeDevice(); } },       { 1, [this] { ReloadModule(); } },
        };
        int total = 0;

        for (const auto& operation : operations)
            total += operation.first;

        const auto end = juce::Time::getMillisecondCounterHiRes() + runSeconds * 1000.0;
        const auto more = [&]
        {
            return stepLimits.has_value() ? spanSteps[span] < (*stepLimits)[(size_t) span]
                                          : juce::Time::getMillisecondCounterHiRes() < end;
        };

        while (more() && ! HasFatalFailure())
        {
            int pick = Between (0, total - 1);

            for (const auto& [weight, operation] : operations)
                if ((pick -= weight) < 0)
                {
                    operation();
                    break;
                }

            ++spanSteps[span];
            mostEffects = std::max (mostEffects, Effects().size());

            if (auto* cables = panel().GetCableMgr())
                mostCables = std::max (mostCables, cables->GetCables().size());
        }
    }

    /** The same state of the instance each time: the first preset, no history, the editor shown, messages settled. */
    std::size_t SettledHeap()
    {
        gui().presetManager->ClearPreset();
        gui().undoManager.clearUndoHistory();
        states.clear();
        // Removed effects and freed controls go a little later.
        std::ignore = WaitUntil ([] { return false; }, 2000);
        return HeapInUse();
    }

    unsigned seed = 0;
    int seconds = 0;
    std::mt19937 random;
    std::deque<std::string> steps;
    juce::Array<juce::File> presetFiles, savedFiles;
    std::vector<juce::MemoryBlock> states;
    std::unique_ptr<FloodingAudio> audio;
    std::optional<std::array<long, 2>> stepLimits;
    long spanSteps[2] {};
    std::size_t mostEffects = 0, mostCables = 0; ///< At once, to show that the edits took.
};
}

TEST_F (Stress, ARandomSessionUnderAMidiFloodEndsWithFiniteSoundAndNoGrowthOfMemory)
{
    audio = std::make_unique<FloodingAudio> (*processor, seed + 1);

    // Caches, pools and the database's lists reach their size first.
    RunSpan (0, seconds * 0.3);
    const auto before = SettledHeap();
    std::fprintf (stderr, "Stress: settled after the first %ld steps\n", spanSteps[0]);

    RunSpan (1, seconds * 0.7);
    const auto after = SettledHeap();
    const auto blocks = audio->NumBlocks();
    const auto fault = audio->Fault();
    audio.reset();

    std::fprintf (stderr,
                  "Stress: %ld and %ld steps, %ld audio blocks, up to %zu effects and %zu cables, heap %zu bytes then "
                  "%zu\n",
                  spanSteps[0], spanSteps[1], blocks, mostEffects, mostCables, before, after);
    EXPECT_GT (blocks, 0);
    EXPECT_EQ (fault, "") << "seed " << seed;

    // Between two settled moments the heap of a sound instance moves by a few hundred kilobytes even over twenty
    // minutes. Counted by call site, most of it is the framework's cache of rendered glyphs: it adds slots only while
    // it misses more than half as often as it hits, so it stops at the glyphs the panel draws (in a nine-minute run it
    // grew once, from 374 to 472 blocks, and then held). The rest comes and goes: a fade's snapshot, a queue's
    // capacity. The C library's list of exit handlers does not grow. A control, an effect, a value bubble or a preset
    // lost at each edit would be thousands of edits times their size.
    constexpr std::size_t tolerance = 1024 * 1024;
    EXPECT_LT ((long) after - (long) before, (long) tolerance) << "seed " << seed;
}
