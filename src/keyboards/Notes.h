/*
 * Shared limits and tests for note and channel numbers.
 */
#pragma once

#include <cstdint>

/** MIDI note numbers and channels. */
namespace Notes
{
inline constexpr int count = 128;
inline constexpr int highest = count - 1;
inline constexpr int perOctave = 12;
inline constexpr int numChannels = 16;
inline constexpr float maxVelocity = 127.0f;

constexpr bool IsValid (std::int64_t note)
{
    return note >= 0 && note < count;
}

constexpr bool IsBlack (int note)
{
    /* Bit 0 is C, bit 1 C sharp and so on: note 61 leaves 1, a set bit, so it is black; 64 leaves
       4 and is white. */
    constexpr int blackSemitones = 0b010101001010;
    return ((blackSemitones >> (note % perOctave)) & 1) != 0;
}

/** 0 for a channel outside 1 to 16. */
constexpr std::uint16_t BitOfChannel (int channel)
{
    return channel >= 1 && channel <= numChannels ? (std::uint16_t) (1 << (channel - 1)) : 0;
}
}
