#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Carries MIDI from any thread to the audio thread, which neither waits nor allocates for it. */
class MidiInbox
{
public:
    static constexpr int capacityInBytes = 16 * 1024;

    /** The message is dropped when the inbox is full, which means that no audio is running. */
    void Post (const juce::MidiMessage& message);

    /** Audio thread: adds everything that has come, at sample 0. */
    void MoveInto (juce::MidiBuffer& buffer);

private:
    using Length = juce::uint16;

    juce::CriticalSection postersLock;
    juce::AbstractFifo fifo { capacityInBytes };
    std::array<juce::uint8, capacityInBytes> ring {};
    std::array<juce::uint8, capacityInBytes> unwrapped {};
};
