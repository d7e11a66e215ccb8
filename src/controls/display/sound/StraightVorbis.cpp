#include "controls/display/sound/StraightVorbis.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace
{
constexpr int framesPerRead = 4096;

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

std::optional<juce::AudioBuffer<float>> DecodeVorbisStraight (const juce::MemoryBlock& encoded, int mostChannels,
                                                              juce::int64 mostFrames)
{
    Source source { static_cast<const char*> (encoded.getData()), encoded.getSize() };

    // Without a seek function the decoder reads the stream as it comes, as from a pipe.
    const ov_callbacks callbacks { ReadSource, nullptr, nullptr, nullptr };
    OggVorbis_File file {};

    if (ov_open_callbacks (&source, &file, nullptr, 0, callbacks) != 0)
        return std::nullopt;

    const auto* info = ov_info (&file, -1);
    const int numChannels = info != nullptr ? std::min (info->channels, mostChannels) : 0;
    std::vector<std::vector<float>> channels ((size_t) std::max (numChannels, 0));
    bool sound = numChannels > 0;

    for (juce::int64 total = 0; sound;)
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
            now == nullptr || std::min (now->channels, mostChannels) != numChannels || (total += frames) > mostFrames)
        {
            sound = false;
            break;
        }

        for (size_t channel = 0; channel < channels.size(); ++channel)
            channels[channel].insert (channels[channel].end(), pcm[channel], pcm[channel] + frames);
    }

    ov_clear (&file);

    if (! sound)
        return std::nullopt;

    juce::AudioBuffer<float> samples (numChannels, (int) channels[0].size());

    for (int channel = 0; channel < numChannels; ++channel)
        samples.copyFrom (channel, 0, channels[(size_t) channel].data(), samples.getNumSamples());

    return samples;
}
