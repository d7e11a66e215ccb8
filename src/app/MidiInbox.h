#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Carries MIDI from any thread to the audio thread, which neither waits nor allocates for it. */
class MidiInbox
{
public:
    /** As much as a block's MIDI buffer holds without growing: a burst of some 5,000 short messages, such as every
        controller of all channels at once, or a bulk dump of nearly 64 KB, all comes in one block. */
    static constexpr int capacityInBytes = 64 * 1024;

    /** The message is dropped when the inbox is full, which means that no audio is running. */
    void Post (const juce::MidiMessage& message);

    /** Audio thread: adds everything that has come, at sample 0. */
    void MoveInto (juce::MidiBuffer& buffer);

    /** Audio thread: hands each message that has come, in the order that they came, to visit (time stamp, bytes,
        number of bytes), and forgets them. */
    template <typename Visit>
    void Take (Visit&& visit)
    {
        // Most blocks find nothing, and then leave the read position, which the posting threads read, as it was.
        const int ready = bytesWaiting.load (std::memory_order_acquire);

        if (ready == 0)
            return;

        size_t size = 0;
        fifo.read (ready).forEach ([&] (int index) { unwrapped[size++] = ring[(size_t) index]; });

        for (size_t start = 0; start < size;)
        {
            const auto length = juce::readUnaligned<Length> (&unwrapped[start]);
            const auto time = juce::readUnaligned<double> (&unwrapped[start + sizeof (Length)]);
            visit (time, &unwrapped[start + headerSize], (int) length);
            start += headerSize + length;
        }

        bytesWaiting.fetch_sub (ready, std::memory_order_relaxed);
    }

    /** While the audio thread takes nothing: forgets what has come. */
    void Clear();

private:
    using Length = juce::uint16;
    static constexpr size_t headerSize = sizeof (Length) + sizeof (double);
    static_assert (capacityInBytes - 1 <= std::numeric_limits<Length>::max(),
                   "a length must hold any message that fits");

    juce::CriticalSection postersLock;
    juce::AbstractFifo fifo { capacityInBytes };
    std::atomic<int> bytesWaiting { 0 }; ///< Counted after each write: no more than the fifo holds.
    std::array<juce::uint8, capacityInBytes> ring {};
    std::array<juce::uint8, capacityInBytes> unwrapped {};
};
