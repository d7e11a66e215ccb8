#pragma once

#include "app/OutputFilter.h"

#include <ModuleTypes.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <thread>

class Module;
class PSCore;

/** Runs the module once for each sample, with its MIDI, transport and oversampling. Its lock is the processor mutex. */
class ModuleRunner
{
public:
    static constexpr int maxUserOversampling = 4;
    static constexpr int maxModuleOversampling = 16;
    static constexpr size_t midiCapacityInBytes = 64 * 1024;

    explicit ModuleRunner (PSCore& instance);

    /** Any thread. The two factors prepare the module only when their product changes. */
    void Prepare (double sampleRate, int maxBlockSize);
    void SetUserOversampling (int factor);
    void SetModuleOversampling (int factor);

    /** Prepares a module that has just been initialised, and marks it as started. */
    void AdmitModule (Module& instrument);

    /** Once this returns, no change of rate reaches the module any more. */
    void WithdrawModule();

    /** Audio thread, before Run: takes the host's position, or the internal clock's when it gives none. */
    void UpdateTransport (juce::AudioPlayHead* playHead, int numSamples);

    /** Audio thread. Replaces the audio with the module's, and adds the MIDI that it sends to the output. */
    void Run (Module& instrument, juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midiIn,
              juce::MidiBuffer& midiOut);

    /** For the module. Outside Run the first answers the tempo alone and the second does nothing. */
    ModuleTransport GetTransport() const;
    void SendMidi (const juce::uint8* bytes, int size);

private:
    struct Channels
    {
        float* left;
        float* right;
    };

    void PrepareModule();
    void ChangeOversampling (int user, int byModule);
    void FollowPlayHead (const juce::AudioPlayHead::PositionInfo& position);
    void RunSamples (Module& instrument, Channels channels, int start, int end, const juce::MidiBuffer& midi);
    [[gnu::noinline]] void RunOversampledSamples (Module& instrument, Channels channels, int start, int end,
                                                  const juce::MidiBuffer& midi);
    bool IsInsideRun() const { return runningThread.load (std::memory_order_relaxed) == std::this_thread::get_id(); }
    double BeatsIn (juce::int64 samples) const
    {
        return (double) samples * transport.beatsPerMinute / (60.0 * deviceRate);
    }

    PSCore& core;
    juce::CriticalSection lock;

    int blockSize = 512;
    int moduleOversampling = 1;
    int oversampling = 1;
    std::atomic<double> deviceRate { 48000.0 };
    std::array<OutputFilter, 2> filters;

    ModuleTransport transport; ///< At the block's first sample.
    int previousBlockLength = 0;
    bool followsPlayHead = false;

    std::atomic<std::thread::id> runningThread;
    int currentSample = 0;
    juce::MidiBuffer* outgoingMidi = nullptr;
    juce::MidiBuffer sampleMidi;
    const juce::MidiBuffer noMidi;
};
