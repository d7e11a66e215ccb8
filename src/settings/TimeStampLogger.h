#pragma once

#include <juce_core/juce_core.h>

/** The log file of one run. Each line starts with the time of day. Any thread. */
class TimeStampLogger final : public juce::Logger
{
public:
    /** Starts a new file in the folder, and deletes all but the newest 19 of the earlier ones. */
    explicit TimeStampLogger (const juce::File& folder);

    /** While off, lines go to standard error. The logger stays installed, as other threads may be writing to it. */
    void SetEnabled (bool shouldWriteToFile);

    juce::File GetFile() const { return file; }

    void logMessage (const juce::String& message) override;

private:
    const juce::File file;
    juce::CriticalSection lock;
    std::unique_ptr<std::FILE, int (*) (std::FILE*)> stream { nullptr, std::fclose };
};
