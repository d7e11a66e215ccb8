#pragma once

#include <cstddef>
#include <cstdint>

/** Names one control of the panel. Handles start at 1; one that names no control makes an operation do nothing. */
using Handle = std::int64_t;

/** The level that GetAPIVersion answers for a module built against these headers. */
inline constexpr int moduleApiLevel = 12;

/** The bits of the modifiers argument of mouse and key notifications. */
namespace ModuleModifiers
{
inline constexpr int shift = 1;
inline constexpr int ctrl = 2; ///< Never set on Linux, where the Ctrl key is Command.
inline constexpr int alt = 4;
inline constexpr int command = 8;
inline constexpr int leftButton = 16;
inline constexpr int rightButton = 32;
inline constexpr int middleButton = 64;
}

/** The icon of a box that the module shows. */
enum class MessageBoxType : int
{
    none,
    question,
    warning,
    information
};

/** Where the music is, at the sample being processed. */
struct ModuleTransport
{
    double beatsPerMinute = 120.0;
    double positionInBeats = 0.0;       ///< Quarter notes.
    std::int64_t positionInSamples = 0; ///< At the device's rate.
    int timeSignatureNumerator = 4;
    int timeSignatureDenominator = 4;
    bool isPlaying = false;
};

/** One stereo sample. The outputs are 0 when the module gets it. */
struct ModuleFrame
{
    float input[2];
    float output[2];
};
