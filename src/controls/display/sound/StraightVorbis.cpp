#include "controls/display/sound/StraightVorbis.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace
{
constexpr int framesPerRead = 4096;

/** More frames than the lowest bit rates pack into a byte: the stream's end may promise any number, and the buffer is
    only sized from it up to what the bytes can hold. */
constexpr juce::int64 mostFramesPerByte = 64;

struct Source
{
    const char* data;
    size_t size;
    size_t position = 0;
};

size_t ReadSource (void* buffer, size_t size, size_t count, void* opaque)
{
    auto& source = *static_cast<Source*> (opaque);
    const auto bytes = std::min (size * count, source.size - source.position);
    std::memcpy (buffer, source.data + source.position, bytes);
    source.position += bytes;
    return size > 0 ? bytes / size : 0;
}
}

bool IsOggData (const void* data, size_t size)
{
    return size >= 4 && std::memcmp (data, "OggS", 4) == 0;
}

std::optional<juce::AudioBuffer<float>> DecodeVorbisStraight (const void* encoded, size_t size, int mostChannels,
                                                              juce::int64 mostFrames, juce::int64 expectedFrames)
{
    Source source { static_cast<const char*> (encoded), size };

    // Without a seek function the decoder reads the stream as it comes, as from a pipe.
    const ov_callbacks callbacks { ReadSource, nullptr, nullptr, nullptr };
    OggVorbis_File file {};

    if (ov_open_callbacks (&source, &file, nullptr, 0, callbacks) != 0)
        return std::nullopt;

    const auto* info = ov_info (&file, -1);
    const int numChannels = info != nullptr ? std::min (info->channels, mostChannels) : 0;
    const auto capacity = [&] (juce::int64 frames) { return (int) std::clamp<juce::int64> (frames, 1, mostFrames); };
    const auto plausibleFrames = std::min (expectedFrames, (juce::int64) size * mostFramesPerByte);
    juce::AudioBuffer<float> samples (std::max (numChannels, 0), numChannels > 0 ? capacity (plausibleFrames) : 0);
    juce::int64 total = 0;
    bool sound = numChannels > 0;

    while (sound)
    {
        float** pcm = nullptr;
        int section = 0;
        const auto frames = ov_read_float (&file, &pcm, framesPerRead, &section);

        if (frames == OV_HOLE)
            continue;

        if (frames <= 0)
        {
            sound = frames == 0;
            break;
        }

        // A chained stream that changes its channels is more than one sound.
        if (const auto* now = ov_info (&file, -1);
            now == nullptr || std::min (now->channels, mostChannels) != numChannels || total + frames > mostFrames)
        {
            sound = false;
            break;
        }

        if (total + frames > samples.getNumSamples())
            samples.setSize (numChannels, capacity (std::max (total + frames, samples.getNumSamples() * 3ll / 2)),
                             true);

        for (int channel = 0; channel < numChannels; ++channel)
            samples.copyFrom (channel, (int) total, pcm[channel], (int) frames);

        total += frames;
    }

    ov_clear (&file);

    if (! sound)
        return std::nullopt;

    // What the buffer holds beyond the sound stays allocated, rather than copy the sound once more.
    samples.setSize (numChannels, (int) total, true, false, true);
    return samples;
}
