#pragma once

#include "support/AnsweredWork.h"

/** Checks dropped collection archives on a thread of its own, one after the other in the order they were dropped, so
    that the window keeps answering while the directory and every entry's header of a large archive are read.

    Each check's answer comes back on the message thread. Deleting it asks the running check to stop, which it does
    within a few thousand entries, or one pass of sums or merging over the directory, and waits for it; checks that
    had not begun are dropped, and no answer comes after it is gone. Message thread.
*/
class ArchiveChecker final
{
public:
    /** What a dropped archive holds, or why it cannot be imported. */
    struct Verdict
    {
        juce::String reason; ///< Empty when it can be imported.
        int numPresets = 0;
        juce::String proposedName;
        bool stopped = false; ///< The thread was asked to exit before the check was done.
    };

    using Answer = std::function<void (const Verdict&)>;

    ArchiveChecker() = default;

    /** Checks it as a collection of presets with this extension (with its dot), to be unpacked below the folder. */
    void Check (const juce::File& archive, const juce::String& presetExtension, const juce::File& destination,
                Answer answer);

    /** True from a Check until its answer has been given. */
    bool IsBusy() const { return checks.IsBusy(); }

    /** The check itself, on the calling thread; a thread asked to exit gets a stopped verdict soon. */
    static Verdict CheckArchive (const juce::File& archive, const juce::String& presetExtension,
                                 const juce::File& destination);

private:
    AnsweredWork<Verdict> checks { "Archive Check" };

    JUCE_DECLARE_NON_COPYABLE (ArchiveChecker)
};
