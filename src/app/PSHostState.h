#pragma once

#include <juce_core/juce_core.h>

/** The data behind PSHost, which modules must not see. */
struct PSHostState
{
    /** Held for each audio block. The message thread takes it only to set the loading mark. */
    juce::CriticalSection mutex;

    /** While above 0, audio blocks are silent and leave the module alone. */
    std::atomic<int> loadingMarks { 0 };

    /** The device's rate times all oversampling. */
    std::atomic<double> processingRate { 48000.0 };

    juce::String currentLayoutName;
};

/** Waits for the running audio block to end, and keeps later ones away from the module. Marks nest. */
class ScopedLoadingMark
{
public:
    explicit ScopedLoadingMark (PSHostState& host) : state (host)
    {
        const juce::ScopedLock scope (state.mutex);
        ++state.loadingMarks;
    }

    ~ScopedLoadingMark() { --state.loadingMarks; }

private:
    PSHostState& state;

    JUCE_DECLARE_NON_COPYABLE (ScopedLoadingMark)
};
