#pragma once

#include <controls/ModuleJack.h>

/** What a cable carries, by its jacks. */
enum class TCableType : int
{
    standard,
    midi,
    poly
};

/** No jack's type: the quick-connect source while there is none, which no multi-jack matches. */
inline constexpr int noJackType = 6;

/** The type that a cable from a jack of this type must end in. */
inline int PartnerOf (int type)
{
    return type > (int) JackType::polyOutput ? (int) JackType::midiInput : type ^ 1;
}

inline int PartnerOf (JackType type)
{
    return PartnerOf ((int) type);
}

inline TCableType CableTypeOf (JackType type)
{
    switch ((int) type & ~1)
    {
        case (int) JackType::midiInput: return TCableType::midi;
        case (int) JackType::polyInput: return TCableType::poly;
        default: return TCableType::standard;
    }
}

/** Dots travel away from an output. */
inline bool IsOutput (JackType type)
{
    return ((int) type & 1) != 0;
}
