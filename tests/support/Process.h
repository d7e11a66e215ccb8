#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** A child process that ends with this object, or with the test if that crashes. */
class Process
{
public:
    /** Standard output and error go to the file, or nowhere. */
    explicit Process (const juce::StringArray& arguments, const juce::File& output = {});
    ~Process();

    void Signal (int signalNumber) const;

    /** The exit code, 128 plus the number of the signal that ended it, or nothing while it runs. */
    std::optional<int> ExitCode();
    std::optional<int> WaitForExit (int timeoutMs = 30000);

    int Id() const noexcept { return id; }

    /** Runs a command to its end and answers what it printed. */
    static juce::String Run (const juce::StringArray& arguments);

private:
    int id = 0;
    std::optional<int> exitCode;

    JUCE_DECLARE_NON_COPYABLE (Process)
};
