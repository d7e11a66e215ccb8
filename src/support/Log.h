#pragma once

#include <juce_core/juce_core.h>

/** Writes one line to the current logger, or to standard error without one. Any thread but the audio thread. */
inline void Log (const juce::String& line)
{
    juce::Logger::writeToLog (line);
}
