#pragma once

#include <juce_core/juce_core.h>

/** No line of the log is longer than this, in characters: a name or a path from outside can be of any length, and a
    log is read by people and kept for many runs. */
inline constexpr int mostLogLineCharacters = 2048;

/** The line as the log holds it: cut at the limit, saying how much was left out. */
inline juce::String LimitLogLine (const juce::String& line)
{
    const auto* start = line.getCharPointer().getAddress();
    auto cut = line.getCharPointer();

    for (int i = 0; i < mostLogLineCharacters; ++i)
        if (cut.getAndAdvance() == 0)
            return line;

    if (cut.isEmpty())
        return line;

    const auto kept = juce::String (line.getCharPointer(), cut);
    const auto leftBytes = line.getNumBytesAsUTF8() - (size_t) (cut.getAddress() - start);
    return kept + " [... " + juce::String ((juce::int64) leftBytes) + " more bytes]";
}

/** Writes one line to the current logger, or to standard error without one. Any thread but the audio thread. */
inline void Log (const juce::String& line)
{
    juce::Logger::writeToLog (LimitLogLine (line));
}
