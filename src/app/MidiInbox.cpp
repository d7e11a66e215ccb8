#include "app/MidiInbox.h"

void MidiInbox::Post (const juce::MidiMessage& message)
{
    const auto length = (Length) message.getRawDataSize();
    juce::MemoryBlock record (&length, sizeof (length));
    record.append (message.getRawData(), (size_t) message.getRawDataSize());

    const juce::ScopedLock scope (postersLock);

    if ((int) record.getSize() <= fifo.getFreeSpace())
        fifo.write ((int) record.getSize())
            .forEach ([&, next = 0] (int index) mutable { ring[(size_t) index] = (juce::uint8) record[next++]; });
}

void MidiInbox::MoveInto (juce::MidiBuffer& buffer)
{
    // Most blocks find nothing, and then leave the read position, which the posting threads read, as it was.
    if (fifo.getNumReady() == 0)
        return;

    size_t size = 0;
    fifo.read (fifo.getNumReady()).forEach ([&] (int index) { unwrapped[size++] = ring[(size_t) index]; });

    for (size_t start = 0; start < size;)
    {
        const auto length = juce::readUnaligned<Length> (&unwrapped[start]);
        buffer.addEvent (&unwrapped[start + sizeof (Length)], length, 0);
        start += sizeof (Length) + length;
    }
}
