#include "app/StandalonePlayer.h"

#include "app/ModuleRunner.h"

#include <optional>

namespace
{
/** Device MIDI that waited longer than this many blocks for one is dropped, as the framework's collector does. */
constexpr int longestWaitInBlocks = 32;
}

StandalonePlayer::StandalonePlayer (juce::AudioProcessor& processorToPlay, juce::AudioDeviceManager& devices)
    : processor (processorToPlay), deviceManager (devices)
{
}

void StandalonePlayer::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    midiOutput = deviceManager.getDefaultMidiOutput();
    Prepare (device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples(),
             device->getActiveInputChannels().countNumberOfSetBits(),
             device->getActiveOutputChannels().countNumberOfSetBits());
}

void StandalonePlayer::Prepare (double sampleRate, int blockSize, int numDeviceInputs, int numDeviceOutputs)
{
    if (prepared)
        processor.releaseResources();

    rate = sampleRate;
    layout = ChooseLayout (numDeviceInputs, numDeviceOutputs);
    channels.assign ((size_t) std::max ({ layout.ins, layout.outs, numDeviceInputs, numDeviceOutputs }), nullptr);
    spareInputs.setSize (std::max (1, layout.ins - layout.outs), std::max (1, blockSize));
    midi.ensureSize (ModuleRunner::midiCapacityInBytes);

    processor.setPlayConfigDetails (layout.ins, layout.outs, sampleRate, blockSize);
    layoutTaken =
        processor.getTotalNumInputChannels() == layout.ins && processor.getTotalNumOutputChannels() == layout.outs;
    processor.setProcessingPrecision (juce::AudioProcessor::singlePrecision);
    processor.prepareToPlay (sampleRate, blockSize);
    prepared = true;

    deviceMidi.Clear();
}

void StandalonePlayer::audioDeviceStopped()
{
    if (std::exchange (prepared, false))
        processor.releaseResources();

    rate = 0.0;
    spareInputs.setSize (1, 1);
}

StandalonePlayer::Layout StandalonePlayer::ChooseLayout (int numDeviceInputs, int numDeviceOutputs) const
{
    // The device's own channels if the processor takes them, else, for a device with one input or none, the
    // processor's inputs or as many as the outputs.
    std::vector<Layout> candidates { { numDeviceInputs, numDeviceOutputs } };

    if (numDeviceInputs <= 1)
    {
        candidates.push_back ({ processor.getMainBusNumInputChannels(), numDeviceOutputs });
        candidates.push_back ({ numDeviceOutputs, numDeviceOutputs });
    }

    for (const auto candidate : candidates)
    {
        auto buses = processor.getBusesLayout();

        if (! buses.inputBuses.isEmpty())
            buses.inputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (candidate.ins);

        if (! buses.outputBuses.isEmpty())
            buses.outputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (candidate.outs);

        if (processor.checkBusesLayoutSupported (buses))
            return candidate;
    }

    return candidates.front();
}

void StandalonePlayer::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    deviceMidi.Post (message);
}

void StandalonePlayer::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs,
                                                         float* const* outputs, int numOutputs, int numSamples,
                                                         const juce::AudioIODeviceCallbackContext&)
{
    const auto bytes = (size_t) numSamples * sizeof (float);

    // A block longer than the device said it would give has no room for inputs beyond the outputs.
    const bool fits = layout.ins <= layout.outs || numSamples <= spareInputs.getNumSamples();

    if (! prepared || ! fits || numSamples <= 0 || numOutputs < layout.outs || numInputs > (int) channels.size())
    {
        for (int i = 0; i < numOutputs; ++i)
            juce::zeromem (outputs[i], bytes);

        return;
    }

    TakeDeviceMidi (numSamples);

    // The processor works in place: its inputs are read into the outputs, or into spare channels past them.
    const auto readInput = [&] (int index, float* into)
    {
        if (numInputs == 0)
            juce::zeromem (into, bytes);
        else
            std::memcpy (into, inputs[index % numInputs], bytes);
    };

    const int numChannels = std::max (layout.ins, layout.outs);

    for (int i = 0; i < numChannels; ++i)
    {
        channels[(size_t) i] = i < layout.outs ? outputs[i] : spareInputs.getWritePointer (i - layout.outs);

        // The rest are the processor's to clear or fill, as for any host, when it has taken the layout.
        if (i < layout.ins)
            readInput (i, channels[(size_t) i]);
        else if (! layoutTaken)
            juce::zeromem (channels[(size_t) i], bytes);
    }

    for (int i = layout.outs; i < numOutputs; ++i)
        juce::zeromem (outputs[i], bytes);

    audio.setDataToReferTo (channels.data(), numChannels, numSamples);
    const juce::ScopedLock scope (processor.getCallbackLock());

    if (processor.isSuspended())
    {
        for (int i = 0; i < numOutputs; ++i)
            juce::zeromem (outputs[i], bytes);

        midi.clear();
        return;
    }

    processor.processBlock (audio, midi);
    SendMidiOut();
    midi.clear();
}

void StandalonePlayer::TakeDeviceMidi (int numSamples)
{
    // Each message comes into the block as far before its end as it came before the block began, so that device
    // MIDI keeps its timing, a block late. What came earlier than the block's length ago starts it, in the order that
    // it came; what waited longer than many blocks, while the device did not call, is dropped. Only a block that
    // finds MIDI asks the time.
    std::optional<double> now;

    deviceMidi.Take (
        [&] (double time, const juce::uint8* bytes, int size)
        {
            if (! now)
                now = juce::Time::getMillisecondCounterHiRes() * 0.001;

            const auto samplesAgo = juce::roundToInt ((*now - time) * rate);

            if (samplesAgo <= numSamples * longestWaitInBlocks)
                midi.addEvent (bytes, size, juce::jlimit (0, numSamples - 1, numSamples - samplesAgo));
        });
}

void StandalonePlayer::SendMidiOut()
{
    if (midiOutput == nullptr || midi.data.isEmpty())
        return;

    if (midiOutput->isBackgroundThreadRunning())
        midiOutput->sendBlockOfMessages (midi, juce::Time::getMillisecondCounterHiRes(), rate);
    else
        midiOutput->sendBlockOfMessagesNow (midi);
}
