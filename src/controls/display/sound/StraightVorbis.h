#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

bool IsOggData (const void* data, size_t size);

/** Decodes an Ogg Vorbis stream from its start to its end without ever seeking, as the reference decoder plays it.

    The framework's reader finds its place again by granule position for each block it is asked for, and lands early
    in a stream whose last header page carries audio too, so that stretches of the sound repeat. Gives at most that
    many channels and frames, and nothing for data that is no Vorbis. The samples go straight into one buffer, sized
    for the frames that the stream's end promises and grown by half when it holds more, so that the decoding takes
    little more memory than the sound.
*/
std::optional<juce::AudioBuffer<float>> DecodeVorbisStraight (const void* encoded, size_t size, int mostChannels,
                                                              juce::int64 mostFrames, juce::int64 expectedFrames);
