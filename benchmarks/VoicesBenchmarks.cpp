#include "Instance.h"
#include "Target.h"
#include "Waiting.h"

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksPerSecond = (int) rate / blockSize;
constexpr double secondsOfAudio = blocksPerSecond * blockSize / rate;

/** Seconds that the processor takes for about a second of audio, at its fastest of several tries. */
double TimeOneSecond (PspluginAudioProcessor& processor)
{
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;

    return FastestOf (15,
                      [&]
                      {
                          for (int block = 0; block < blocksPerSecond; ++block)
                          {
                              processor.processBlock (audio, midi);
                              midi.clear();
                          }
                      });
}
}

MEASUREMENT (DemoVoices)
{
    const TemporaryFolders folders;
    Instance instance;
    instance.StartDemo();

    // Every saw of every oscillator mixed in, which is the most that a voice works out.
    for (const auto* knob : { "Shape", "Sub" })
        instance.ControlNamed<PSComponent> (knob).RestoreValue (0.5);

    DeliverMessages();

    auto& processor = *instance.processor;
    double silent = 0.0, held = 0.0;

    // On a thread of its own, as the audio thread is, so that what the module sets from it takes the host's
    // cross-thread path as it does in the application.
    OnOtherThread (
        [&]
        {
            silent = TimeOneSecond (processor);

            juce::AudioBuffer<float> audio (2, blockSize);
            juce::MidiBuffer chord;

            for (int note = 60; note < 68; ++note)
                chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);

            processor.processBlock (audio, chord);

            // Past the attack and the decay, to the sustain where a held chord spends its time.
            juce::MidiBuffer none;

            for (int block = 0; block < blocksPerSecond; ++block)
                processor.processBlock (audio, none);

            // A chord that did not sound would cost nothing, and pass for fast.
            held = audio.getMagnitude (0, 0, blockSize) > 0.0f ? TimeOneSecond (processor) : NAN;
        });

    // Worked out one voice at a time they cost 1.15 to 1.29 % of a core: this fails if that comes back, and leaves room
    // for the spread of a shared machine.
    ReportAtMost ("The demo's 8 held notes with every saw through the processor, beyond silence",
                  100.0 * (held - silent) / secondsOfAudio, 0.9, "% of a core");
}
