/*
 * Copies blocks out of the samples in memory, starting over at the end when looping, and then
 * moves the read position on.
 */
#include "controls/display/sound/MemoryPositionableSource.h"

juce::int64 MemoryPositionableSource::getNextReadPosition() const
{
    // A block that ends exactly at the last sample leaves the position at the total, which means 0
    // when looping.
    const int next = position;
    return looping && next >= samples.getNumSamples() ? 0 : next;
}

void MemoryPositionableSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const int total = samples.getNumSamples();
    int start = position;
    int next = start;

    for (int written = 0; written < info.numSamples;)
    {
        if (next >= total && looping)
            next = 0;

        // With 100 samples, a position of 90 and a block of 30, looping copies 10 and then 20, and
        // ends at 20. Without looping it copies 10 and ends at 100.
        const int count = std::min (total - next, info.numSamples - written);

        // Also ends the loop when there are no samples at all, which looping would otherwise
        // repeat for ever.
        if (count <= 0)
            break;

        for (int channel = 0; channel < info.buffer->getNumChannels(); ++channel)
            std::copy_n (samples.getReadPointer (std::min (channel, samples.getNumChannels() - 1), next), count,
                         info.buffer->getWritePointer (channel, info.startSample + written));

        next += count;
        written += count;
    }

    // A seek that came meanwhile stands.
    position.compare_exchange_strong (start, next);
}
