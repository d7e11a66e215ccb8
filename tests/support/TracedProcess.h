#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

/** A child process that is stopped before each change that any of its threads or children makes to a file under one
    folder, and killed with SIGKILL just before the chosen one.

    A change is an opening for writing, a write, a flush, a truncation, a rename, a deletion or a new folder. The count
    is the same from one run to the next as long as the program does the same, so a run that is killed at a count can
    be repeated. Logs are not counted. It ends with this object, killed if it still runs. Its leaks go unchecked, as the
    leak checker needs a tracer of its own.
*/
class TracedProcess
{
public:
    /** Standard output and error go to the file. A kill count of 0 lets it run to its end. */
    TracedProcess (const juce::StringArray& arguments, const juce::File& output, const juce::File& watchedFolder,
                   int killBeforeChange);
    ~TracedProcess();

    int Id() const noexcept { return id; }
    void Signal (int signalNumber) const;

    /** The exit code, 128 plus the number of the signal that ended it, or nothing while it runs. */
    std::optional<int> ExitCode() const;

    /** Without running the message loop. */
    std::optional<int> WaitForExit (int timeoutMs = 30000) const;

    /** The changes counted so far. */
    int NumChanges() const noexcept { return numChanges; }

    /** The change before which it was killed, as a system call and its file, or the empty text. */
    juce::String KilledBefore() const;

    /** Leaves the next thread that is about to make a change that fits stopped there, as a disk that does not answer
        would, until Release; its other threads run on. A change reads as KilledBefore gives it. */
    void HoldNext (std::function<bool (const juce::String& change)> fits);

    /** The change that a thread is held before, or the empty text. */
    juce::String HeldBefore() const;

    /** Lets the held thread go on, if one is held: from now on none is held until the next change that fits. */
    void Release();

private:
    void Trace (const juce::StringArray& arguments, const juce::File& output);
    std::optional<juce::String> ChangeOf (int thread) const;

    const juce::String watched;
    const int killAt;
    std::atomic<int> id { 0 }, numChanges { 0 }, exitCode { -1 };
    mutable std::mutex lock;
    juce::String killedBefore, heldBefore;
    std::function<bool (const juce::String&)> holdFits;
    std::atomic<bool> releasing { false };
    std::thread tracer;

    JUCE_DECLARE_NON_COPYABLE (TracedProcess)
};
