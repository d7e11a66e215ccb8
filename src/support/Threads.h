#pragma once

#include <juce_events/juce_events.h>

/** The framework's own test takes a lock, which the audio thread should not; this asks it once for each thread. */
inline bool IsMessageThread() noexcept
{
    thread_local const bool answer = juce::MessageManager::existsAndIsCurrentThread();
    return answer;
}
