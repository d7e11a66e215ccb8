/*
 * Runs the module sample by sample over each audio block, and keeps its format and transport up to
 * date. Run splits a block at its MIDI events, and each message arrives with the sample that it
 * belongs to. It holds the lock for the whole block, and changes of rate, block size and
 * oversampling take the same lock, so other threads make them between blocks. UpdateTransport has
 * to come before Run, because GetTransport adds the current sample to the position that it set.
 */
#include "app/ModuleRunner.h"

#include "app/PSCore.h"

#include <Module.h>

namespace
{
constexpr int largestUnreportedJump = 30;

/** What is not a number must not reach a loudspeaker. */
void SilenceNonFinite (float* samples, int count)
{
    // Every comparison with NaN is false, so NaN becomes 0 here just as the infinities do.
    for (int i = 0; i < count; ++i)
        samples[i] = std::abs (samples[i]) <= std::numeric_limits<float>::max() ? samples[i] : 0.0f;
}
}

ModuleRunner::ModuleRunner (PSCore& instance) : core (instance)
{
    // Reserved in advance, so that collecting the events of a sample need not allocate on the
    // audio thread while they fit.
    sampleMidi.ensureSize (midiCapacityInBytes);
}

void ModuleRunner::Prepare (double sampleRate, int maxBlockSize)
{
    const juce::ScopedLock scope (lock);

    // A rate of 0 or less leaves the last good one in force.
    if (sampleRate > 0.0)
        deviceRate = sampleRate;

    blockSize = std::max (maxBlockSize, 1);
    PrepareModule();
}

void ModuleRunner::SetUserOversampling (int factor)
{
    const juce::ScopedLock scope (lock);
    ChangeOversampling (juce::jlimit (1, maxUserOversampling, factor), moduleOversampling);
}

void ModuleRunner::SetModuleOversampling (int factor)
{
    const juce::ScopedLock scope (lock);
    ChangeOversampling (core.userOversampling, juce::jlimit (1, maxModuleOversampling, factor));
}

void ModuleRunner::ChangeOversampling (int user, int byModule)
{
    core.userOversampling = user;
    moduleOversampling = byModule;

    // The product is stored before PrepareModule reads it. Setting the same factor again prepares
    // nothing.
    if (std::exchange (oversampling, user * byModule) != user * byModule)
        PrepareModule();
}

void ModuleRunner::AdmitModule (Module& instrument)
{
    const auto currentFormat = [this]
    {
        const juce::ScopedLock scope (lock);
        return std::pair (deviceRate * oversampling, blockSize * oversampling);
    };

    // Not under the lock, which a module that crashes here would leave held.
    const auto format = currentFormat();
    instrument.Prepare (format.first, format.second);

    const juce::ScopedLock scope (lock);
    core.SetModuleStarted (true);

    // The format may have changed while the module prepared itself without the lock. The module
    // counts as started by now, so PrepareModule reaches it and prepares it again. The lock is
    // taken twice here, which a juce::CriticalSection allows to the thread that holds it.
    if (currentFormat() != format)
        PrepareModule();
}

void ModuleRunner::WithdrawModule()
{
    // Waits for a block that another thread is running.
    const juce::ScopedLock scope (lock);
    core.SetModuleStarted (false);
}

void ModuleRunner::PrepareModule()
{
    core.hostState.processingRate = deviceRate * oversampling;

    for (auto& filter : filters)
        filter.Prepare (oversampling);

    // Rate and block size grow together, as each device sample takes that many calls of
    // ProcessSample: 48,000 Hz and 512 samples at a factor of 2 become 96,000 Hz and 1,024.
    if (auto* instrument = core.GetStartedModule())
        instrument->Prepare (deviceRate * oversampling, blockSize * oversampling);
}

void ModuleRunner::UpdateTransport (juce::AudioPlayHead* playHead, int numSamples)
{
    // The flag still tells of the previous block here, so the position moves on only if that block
    // played.
    if (transport.isPlaying)
    {
        transport.positionInSamples += previousBlockLength;
        transport.positionInBeats += BeatsIn (previousBlockLength);
    }

    previousBlockLength = numSamples;

    if (core.IsStandalone())
    {
        transport.beatsPerMinute = core.tempo;
        transport.isPlaying = true;
    }
    else
    {
        // Without a play head or a position, the empty PositionInfo leads to the defaults:
        // stopped, in 4/4, at the default tempo.
        const auto position = playHead != nullptr ? playHead->getPosition() : juce::nullopt;
        FollowPlayHead (position.orFallback (juce::AudioPlayHead::PositionInfo()));
    }
}

void ModuleRunner::FollowPlayHead (const juce::AudioPlayHead::PositionInfo& position)
{
    const auto expected = transport.positionInSamples;
    const auto signature = position.getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature { 4, 4 });
    const auto tempo = position.getBpm().orFallback (0.0);

    transport.beatsPerMinute = tempo > 0.0 ? tempo : PSCore::defaultTempo;
    transport.timeSignatureNumerator = signature.numerator;
    transport.timeSignatureDenominator = signature.denominator;
    transport.isPlaying = position.getIsPlaying();
    // A host that gives no sample position gets the expected one, and so never seems to jump.
    transport.positionInSamples = position.getTimeInSamples().orFallback (expected);
    transport.positionInBeats = position.getPpqPosition().orFallback (BeatsIn (transport.positionInSamples));
    core.tempo = transport.beatsPerMinute;

    // The exchange stands first so that it happens even when stopped. The first position followed
    // is never a jump. After that, with 1,000 expected, 1,030 passes silently and 1,031 sends the
    // message.
    if (std::exchange (followsPlayHead, true) && transport.isPlaying
        && std::abs (transport.positionInSamples - expected) > largestUnreportedJump)
        core.SendModuleMessage (ModuleNotifications::transportJumped,
                                { .a = transport.positionInSamples, .value = transport.positionInBeats });
}

ModuleTransport ModuleRunner::GetTransport() const
{
    // Outside a run there is no current sample, so only the tempo is filled in.
    if (! IsInsideRun())
        return { .beatsPerMinute = core.tempo };

    auto now = transport;

    if (now.isPlaying)
    {
        now.positionInSamples += currentSample;
        now.positionInBeats += BeatsIn (currentSample);
    }

    return now;
}

void ModuleRunner::SendMidi (const juce::uint8* bytes, int size)
{
    // Outside a run, outgoingMidi may still point at the buffer of a block that has ended.
    if (IsInsideRun() && bytes != nullptr && size > 0)
        outgoingMidi->addEvent (bytes, size, currentSample);
}

void ModuleRunner::Run (Module& instrument, juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midiIn,
                        juce::MidiBuffer& midiOut)
{
    const juce::ScopedLock scope (lock);
    runningThread.store (std::this_thread::get_id(), std::memory_order_relaxed);
    outgoingMidi = &midiOut;

    const int length = audio.getNumSamples();
    // With one channel, both pointers lead to the same samples.
    const Channels channels { audio.getWritePointer (0),
                              audio.getWritePointer (std::min (1, audio.getNumChannels() - 1)) };
    // An event outside the block is moved to its nearest end: in a block of 512, position 600
    // becomes 511.
    const auto sampleOf = [&] (const juce::MidiMessageMetadata& event)
    { return juce::jlimit (0, length - 1, event.samplePosition); };
    int done = 0;

    for (auto event = midiIn.begin(); event != midiIn.end();)
    {
        const int sample = sampleOf (*event);
        sampleMidi.clear();

        for (; event != midiIn.end() && sampleOf (*event) == sample; ++event)
            sampleMidi.addEvent ((*event).data, (*event).numBytes, 0);

        // With 8 samples and an event at 3, samples 0 to 2 run without MIDI, 3 runs with it, and 4
        // to 7 follow after the loop. An event at 0 makes the first range empty.
        RunSamples (instrument, channels, done, sample, noMidi);
        RunSamples (instrument, channels, sample, sample + 1, sampleMidi);
        done = sample + 1;
    }

    RunSamples (instrument, channels, done, length, noMidi);
    runningThread.store ({}, std::memory_order_relaxed);

    SilenceNonFinite (channels.left, length);
    SilenceNonFinite (channels.right, length);
}

void ModuleRunner::RunSamples (Module& instrument, Channels channels, int start, int end, const juce::MidiBuffer& midi)
{
    // The filters of oversampling kept out of the loop that nearly every sample takes, which then keeps all it needs
    // in registers across the module's call.
    if (oversampling > 1)
    {
        RunOversampledSamples (instrument, channels, start, end, midi);
        return;
    }

    for (int i = start; i < end; ++i)
    {
        currentSample = i;
        // Both inputs are read before either output is written, since they may share one channel.
        ModuleFrame frame { { channels.left[i], channels.right[i] }, {} };
        instrument.ProcessSample (frame, midi);

        // Left last: a mono output has one channel for both.
        channels.right[i] = frame.output[1];
        channels.left[i] = frame.output[0];
    }
}

void ModuleRunner::RunOversampledSamples (Module& instrument, Channels channels, int start, int end,
                                          const juce::MidiBuffer& midi)
{
    const int steps = oversampling;

    for (int i = start; i < end; ++i)
    {
        currentSample = i;
        ModuleFrame frame { { channels.left[i], channels.right[i] }, {} };
        // Only the first call for a sample gets the MIDI; otherwise each message would arrive once
        // per step.
        instrument.ProcessSample (frame, midi);

        for (int step = 1; step < steps; ++step)
        {
            // The filters must see every output in turn, though only the last result is kept: at a
            // factor of 4, three are dropped here and the fourth is written below. The exchange
            // also clears the outputs for the next call.
            filters[0].Process (std::exchange (frame.output[0], 0.0f));
            filters[1].Process (std::exchange (frame.output[1], 0.0f));
            instrument.ProcessSample (frame, noMidi);
        }

        frame.output[0] = filters[0].Process (frame.output[0]);
        frame.output[1] = filters[1].Process (frame.output[1]);

        // Left last: a mono output has one channel for both.
        channels.right[i] = frame.output[1];
        channels.left[i] = frame.output[0];
    }
}
