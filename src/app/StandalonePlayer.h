#pragma once

#include "app/MidiInbox.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

/** Plays the processor on the audio device, with the MIDI of the input devices that are switched on, and sends what
    it plays out to the default MIDI output. It does per block only what the standalone application needs: no play
    head (the standalone clock runs from the tempo), and no lock of its own, as the device manager never runs its
    callbacks at the same time as each other or while it prepares or stops them.
*/
class StandalonePlayer final : public juce::AudioIODeviceCallback, public juce::MidiInputCallback
{
public:
    /** The MIDI output is the device manager's default one, taken again whenever the device starts. */
    StandalonePlayer (juce::AudioProcessor& processorToPlay, juce::AudioDeviceManager& devices);

    /** Audio thread, or wherever the device calls from. */
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;

    /** Whenever the device is about to start, or has stopped; the device manager runs no block meanwhile. */
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    /** What the device start does, for that rate, block size and number of active channels. */
    void Prepare (double sampleRate, int blockSize, int numDeviceInputs, int numDeviceOutputs);

    /** The MIDI input thread. Each message has the time at which it came, in seconds of the high-resolution counter. */
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override;

private:
    struct Layout
    {
        int ins = 0, outs = 0;
    };

    Layout ChooseLayout (int numDeviceInputs, int numDeviceOutputs) const;
    void TakeDeviceMidi (int numSamples);
    void SendMidiOut();

    juce::AudioProcessor& processor;
    juce::AudioDeviceManager& deviceManager;
    juce::MidiOutput* midiOutput = nullptr;

    double rate = 0.0;
    bool prepared = false;
    Layout layout;
    bool layoutTaken = false; ///< The processor has the layout, and knows which channels hold no input.
    std::vector<float*> channels;
    juce::AudioBuffer<float> audio;       ///< Refers to the device's channels, block by block, and owns nothing.
    juce::AudioBuffer<float> spareInputs; ///< For inputs that have no output of their own to be read in place.

    MidiInbox deviceMidi; ///< With the time at which each message came.
    juce::MidiBuffer midi;
};
