/*
 * Reads a loaded sound, either straight from its source or through the resampler, and converts
 * between source positions and the output samples that callers count in. ReadSamples cuts a
 * request at the sound's end and passes it to getNextAudioBlock, which picks the path. Seeks and
 * direct reads move the source without the resampler, so they mark it stale and the next resampled
 * block flushes it first.
 */
#include "controls/display/sound/PSSound.h"

#include "app/PSCore.h"

int PSSound::ReadSamples (int count, float* left, float* right)
{
    if (left == nullptr || source == nullptr || count <= 0)
        return 0;

    if (const auto total = source->getTotalLength(); total == 0 || ! source->isLooping())
    {
        // With 100 source samples left at 2 per output sample, a request for 64 is cut to 50. An
        // empty sound gives 0 even when it loops.
        const auto remaining = (double) (total - source->getNextReadPosition()) / GetSourceSamplesPerOutputSample();
        count = (int) juce::jlimit (0.0, (double) count, remaining);
    }

    float* channels[] = { left, right };
    juce::AudioBuffer<float> destination (channels, right != nullptr ? 2 : 1, count);
    getNextAudioBlock (juce::AudioSourceChannelInfo (destination));
    return count;
}

void PSSound::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (source == nullptr)
        return;

    if (! resampling)
    {
        resamplerIsStale.store (true, std::memory_order_relaxed);
        source->getNextAudioBlock (info);
        return;
    }

    // The flag is cleared before the flush, so a seek during the flush raises it again for the
    // next block.
    if (resamplerIsStale && resamplerIsStale.exchange (false))
        resampler->flushBuffers();

    const double wantedRatio = ratio;

    if (resampler->getResamplingRatio() != wantedRatio)
        resampler->setResamplingRatio (wantedRatio);

    // A longer block would make the resampler enlarge its buffer.
    const auto longestBlock = (int) (resamplerCapacity / std::max (wantedRatio, 1.0));

    for (int done = 0; done < info.numSamples; done += longestBlock)
        resampler->getNextAudioBlock (
            { info.buffer, info.startSample + done, std::min (longestBlock, info.numSamples - done) });
}

bool PSSound::IsLoaded() const
{
    const juce::ScopedLock scope (sourceLock);
    return source != nullptr;
}

int PSSound::ToOutputSamples (juce::int64 sourceSamples) const
{
    // Rounds to the nearest: 1001 source samples at 2 per output sample become 501.
    return (int) std::min ((double) sourceSamples / GetSourceSamplesPerOutputSample() + 0.5,
                           (double) std::numeric_limits<int>::max());
}

int PSSound::GetNumSamples() const
{
    const juce::ScopedLock scope (sourceLock);
    return source != nullptr ? ToOutputSamples (source->getTotalLength()) : 0;
}

int PSSound::GetCurrentOffset() const
{
    const juce::ScopedLock scope (sourceLock);
    return source != nullptr ? ToOutputSamples (source->getNextReadPosition()) : 0;
}

bool PSSound::SeekTo (int offset)
{
    const juce::ScopedLock scope (sourceLock);

    // Without a source the length is 0, so this test also keeps a null source from the lines
    // below.
    if (offset < 0 || offset >= GetNumSamples())
        return false;

    // Several source positions can share an offset, and the resampler has read ahead of this one.
    if (offset > 0 && offset == GetCurrentOffset())
        return true;

    // At 0.5 source samples per output sample, 3 source samples make 6 offsets; offset 5 rounds
    // 2.5 up to 3, past the end, and is held to 2.
    source->setNextReadPosition (
        std::min (std::llround (offset * GetSourceSamplesPerOutputSample()), source->getTotalLength() - 1));
    resamplerIsStale = true;
    return true;
}

bool PSSound::IsLooping() const
{
    const juce::ScopedLock scope (sourceLock);
    return source != nullptr && source->isLooping();
}

void PSSound::SetLooping (bool shouldLoop)
{
    const juce::ScopedLock scope (sourceLock);

    if (source != nullptr)
        source->setLooping (shouldLoop);
}

double PSSound::GetOutputSampleRate() const
{
    return resampling ? core->hostState.processingRate : sampleRate;
}

void PSSound::SetOutputSampleRate (double rate)
{
    // Raw samples from LoadAudioData keep their ratio, as only decoding sets wasDecoded.
    if (const auto newRatio = sampleRate / rate; wasDecoded && IsUsableRatio (newRatio))
    {
        ratio = newRatio;
        resampling = newRatio != 1.0;
    }
}
