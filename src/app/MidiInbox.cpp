/*
 * Packs each message as length, time stamp and bytes into the ring that Take unpacks; the lock
 * keeps writers apart.
 */
#include "app/MidiInbox.h"

void MidiInbox::Post (const juce::MidiMessage& message)
{
    const auto length = (Length) message.getRawDataSize();
    const auto time = message.getTimeStamp();
    juce::MemoryBlock record (&length, sizeof (length));
    record.append (&time, sizeof (time));
    record.append (message.getRawData(), (size_t) message.getRawDataSize());

    const juce::ScopedLock scope (postersLock);

    // Also drops a message too long for Length, whose length was cut above.
    if ((int) record.getSize() > fifo.getFreeSpace())
        return;

    fifo.write ((int) record.getSize())
        .forEach ([&, next = 0] (int index) mutable { ring[(size_t) index] = (juce::uint8) record[next++]; });
    // Counted only after the copy, so that Take never reads half a record.
    bytesWaiting.fetch_add ((int) record.getSize(), std::memory_order_release);
}

void MidiInbox::MoveInto (juce::MidiBuffer& buffer)
{
    Take ([&] (double, const juce::uint8* bytes, int size) { buffer.addEvent (bytes, size, 0); });
}

void MidiInbox::Clear()
{
    const juce::ScopedLock scope (postersLock);
    fifo.reset();
    bytesWaiting = 0;
}
