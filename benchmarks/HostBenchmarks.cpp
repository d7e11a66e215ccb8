/*
 * Measures what the host adds around a module: the overhead of a block, control look-ups, shared
 * skin pictures, allocations of a knob set at audio rate, the demo at rest, and the player that
 * feeds the processor. Most results are ratios of two timings taken in the same run, so that the
 * limits depend little on the machine's speed. The shared pictures and the allocations are plain
 * counts instead.
 */
#include "AllocationCounter.h"
#include "Instance.h"
#include "Target.h"

#include "app/StandalonePlayer.h"
#include "controls/values/PSKnob.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <limits>
#include <random>
#include <set>

namespace
{
// Does nothing for a sample, so that the time of a block with it is the host's own.
struct EmptyModule : RecordingModule
{
    void ProcessSample (ModuleFrame&, const juce::MidiBuffer&) override {}
};

/** A stereo output at 48 kHz in blocks of 512, as the dummy card is, for a player to prepare for. */
struct StereoOut final : juce::AudioIODevice
{
    StereoOut() : AudioIODevice ("Stereo out", "test") {}

    juce::StringArray getOutputChannelNames() override { return { "1", "2" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 512 }; }
    int getDefaultBufferSize() override { return 512; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return 512; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 32; }
    // A bit set of channels: 3 is binary 11, which switches on outputs 0 and 1.
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 0; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }
};

/** Seconds for a look-up by handle and for one by name. */
std::pair<double, double> TimeLookUps (int numControls)
{
    constexpr int lookUps = 100000;

    Instance instance;
    instance.Start();
    std::vector<std::pair<Handle, juce::String>> keys;

    for (int i = 0; i < numControls; ++i)
    {
        // Starting at 10000 gives each name the same length, up to 14999 for 5,000 controls, so
        // that both sizes compare strings of equal length.
        const auto name = "Control " + juce::String (10000 + i);
        keys.emplace_back (instance.AddKnob (name.toRawUTF8()).handle, name);
    }

    // A module looks up the few controls that it is moving, again and again, wherever they are on its panel. Cycling
    // through all 5,000 would time the memory of 5,000 knobs, which any operation on them pays, and not the look-up.
    constexpr size_t movingControls = 32;
    // The generator has its default seed, so each run of the program picks the same controls.
    std::shuffle (keys.begin(), keys.end(), std::minstd_rand());
    // Both sizes end up cycling through 32 keys, and only the number of controls on the panel
    // differs between them. It needs numControls to be at least 32, or the resize would add empty
    // keys.
    keys.resize (movingControls);

    const auto time = [&] (const auto& lookUp)
    {
        return FastestOf (9,
                          [&]
                          {
                              // DoNotOptimize makes the compiler treat each result as used, or it
                              // could drop a look-up whose result goes nowhere.
                              for (size_t i = 0; i < lookUps; ++i)
                                  benchmark::DoNotOptimize (lookUp (keys[i % keys.size()]));
                          });
    };

    return { time ([&] (const auto& key) { return instance.panel().GetPSComponent (key.first); }),
             time ([&] (const auto& key) { return instance.panel().GetPSComponentByName (key.second); }) };
}
}

MEASUREMENT (BlockOverhead)
{
    constexpr int blocks = 2000;

    Instance instance;
    instance.makeModule = [] { return std::make_unique<EmptyModule>(); };
    instance.Start();

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    ModuleFrame frame {};
    auto* instrument = instance.core().GetModule();
    // Hides from the compiler where the pointer came from, so that it can't deduce the module's
    // type and remove the empty virtual calls of the bare loop.
    benchmark::DoNotOptimize (instrument);

    const auto bare = FastestOf (20,
                                 [&]
                                 {
                                     // As many samples as the hosted run below handles: 2,000
                                     // blocks of 512 make 1,024,000 calls in each.
                                     for (int i = 0; i < blocks * 512; ++i)
                                         instrument->ProcessSample (frame, midi);
                                 });
    const auto hosted = FastestOf (20,
                                   [&]
                                   {
                                       for (int i = 0; i < blocks; ++i)
                                           instance.processor->processBlock (audio, midi);
                                   });

    ReportAtMost ("Block of 512 with an empty module, against a bare loop", hosted / bare, 3.0, "x");
}

MEASUREMENT (ControlLookUp)
{
    const auto few = TimeLookUps (50), many = TimeLookUps (5000);

    // A look-up that walked through all the controls would come out near 5,000 / 50 = 100 times,
    // far over the limit of 3.
    ReportAtMost ("Look-up by handle among 5,000 controls, against 50", many.first / few.first, 3.0, "x");
    ReportAtMost ("Look-up by name among 5,000 controls, against 50", many.second / few.second, 3.0, "x");
}

MEASUREMENT (SharedSkins)
{
    Instance instance;
    instance.packer.AddResource ("image", "face", Png (256, 256, juce::Colours::red));
    instance.packer.AddSkin ("knob", "plain", R"(<skin><knobBack><normal image="face"/></knobBack></skin>)");
    instance.Start();
    // Keeps one entry for each distinct pointer, so 500 knobs that share one decoded picture leave
    // a size of 1, and a copy for each knob would leave 500.
    std::set<Picture::Ptr> pictures;

    for (int i = 0; i < 500; ++i)
    {
        auto& object = instance.AddKnob ("Knob");
        instance.host().ModuleComponent_SetSkin (object.handle, "plain");
        pictures.insert (instance.ControlOf<PSKnob> (object).knobBack.GetDrawing (StateImage::normal));
    }

    ReportAtMost ("Decoded copies of the picture of 500 knobs", (double) pictures.size(), 1.0, "");
}

MEASUREMENT (KnobValueAtAudioRate)
{
    constexpr int samples = 48000;

    Instance instance;
    instance.Start();
    auto& object = instance.AddKnob ("Cutoff");
    object.isRecording = false;
    const auto set = [&] (double value)
    { instance.host().ModuleComponent_UpdateGUIValue (object.handle, value, false); };

    // The first value from another thread makes the display's queued action, which later ones reuse.
    OnOtherThread ([&] { set (0.1); });
    instance.gui().updateQueue.RunActions();

    OnOtherThread (
        [&]
        {
            const auto everySample = [&]
            {
                // The values climb from 0 to just under 1 in steps of 1 / 48,000, so no call
                // repeats the value before it.
                for (int i = 0; i < samples; ++i)
                    set (i / (double) samples);
            };

            // With a limit of 0, a single allocation in the 48,000 calls misses the target.
            ReportAtMost ("Allocations of a knob set at every sample, after the first", CountAllocations (everySample),
                          0.0, "");
        });
}

MEASUREMENT (DemoAtRest)
{
    constexpr int blocks = 2000;
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;

    Instance empty, demo;
    empty.makeModule = [] { return std::make_unique<EmptyModule>(); };
    empty.Start();
    demo.StartDemo();

    for (auto* instance : { &empty, &demo })
    {
        instance->processor->prepareToPlay (48000.0, 512);

        // A second of silence, after which the demo rests, as it does in a window that has been open for a while.
        for (int i = 0; i < 100; ++i)
            instance->processor->processBlock (audio, midi);
    }

    const auto time = [&] (Instance& instance)
    {
        return FastestOf (4,
                          [&]
                          {
                              for (int i = 0; i < blocks; ++i)
                                  instance.processor->processBlock (audio, midi);
                          });
    };

    // In turns, so that a busy machine slows both alike.
    auto emptyBlocks = std::numeric_limits<double>::max(), demoBlocks = emptyBlocks;

    for (int round = 0; round < 5; ++round)
    {
        emptyBlocks = std::min (emptyBlocks, time (empty));
        demoBlocks = std::min (demoBlocks, time (demo));
    }

    ReportAtMost ("Block of 512 with the demo at rest, against an empty module", demoBlocks / emptyBlocks, 2.5, "x");
}

MEASUREMENT (DeviceBlock)
{
    constexpr int blocks = 20000;

    // While a module loads, a block only passes through the player and the processor's entry, which is what every
    // block pays before the module's samples.
    Instance instance;
    instance.Start();
    // The mark has to last through all the timing below. Being declared after the instance, it is
    // also destroyed before the host state that it refers to.
    const ScopedLoadingMark loading (instance.core().hostState);

    juce::AudioDeviceManager devices;
    StereoOut device;
    StandalonePlayer ours (*instance.processor, devices);
    juce::AudioProcessorPlayer framework;
    framework.setProcessor (instance.processor.get());

    juce::AudioBuffer<float> outputs (2, 512);
    const auto play = [&] (juce::AudioIODeviceCallback& player)
    {
        // Tells the player of the device before any block, as a real device does. It is repeated
        // in each round because both players drive the same processor, and it stays outside the
        // timed part.
        player.audioDeviceAboutToStart (&device);

        return FastestOf (9,
                          [&]
                          {
                              for (int i = 0; i < blocks; ++i)
                                  player.audioDeviceIOCallbackWithContext (
                                      nullptr, 0, outputs.getArrayOfWritePointers(), 2, 512, {});
                          });
    };

    // In turns, so that a busy machine slows both alike.
    auto ourBlocks = std::numeric_limits<double>::max(), frameworkBlocks = ourBlocks;

    for (int round = 0; round < 5; ++round)
    {
        ourBlocks = std::min (ourBlocks, play (ours));
        frameworkBlocks = std::min (frameworkBlocks, play (framework));
    }

    // Detaches the framework's player from the processor, which belongs to the instance, once the
    // last block has been played.
    framework.setProcessor (nullptr);
    // The best times are seconds for 20,000 blocks: 0.002 s would be shown as 0.002 / 20,000 x 1e9
    // = 100 ns. The limit asks our player to take at most 60 % of the framework's time.
    ReportAtMost (juce::String::formatted ("A device block that leaves the module alone, against the framework's "
                                           "player (%.0f ns, %.0f ns)",
                                           ourBlocks / blocks * 1e9, frameworkBlocks / blocks * 1e9)
                      .toStdString(),
                  ourBlocks / frameworkBlocks, 0.6, "x");
}
