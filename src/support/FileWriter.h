#pragma once

#include "support/SafeFile.h"

#include <optional>

/** The one thread that writes the application's own files: what the message thread makes ready is replaced on the
    disk there, one file after the other in the order given, so that no turn of the message loop waits for the disk.

    Each file is replaced as ReplaceFile does, so that a kill at any moment leaves it wholly old or wholly new. A newer
    content for a file whose write has not begun takes the older one's place in the line, which only the newer would
    overwrite; a later content is therefore never overwritten by an earlier one. What waits is written before the
    process ends: owners finish their writes before they go, and the thread writes the rest before it stops.
*/
namespace FileWriter
{
/** Hears of a failed write, with the reason. */
using OnFailure = std::function<void (const juce::String& error)>;

/** Queues the content for the file. A failure is first given to the undo, on the writer's thread before the write
    counts as done, so that the owner's own record of what the file holds is right again before anyone can ask; then
    to the tell, on the message thread (or in Finish, on the thread that finishes), to tell the user. The owner names
    whose writes and failures these are, for Finish. Any thread. */
void Replace (const juce::File& target, juce::MemoryBlock bytes, FileAccess access, const void* owner, OnFailure undo,
              OnFailure tell);

/** What the file holds once the writes that wait for it are done, or nothing when none waits. Any thread. */
std::optional<juce::MemoryBlock> Pending (const juce::File& target);

/** Returns once every write of the file that was queued before is done. Any thread but the writer's own. */
void WaitUntilWritten (const juce::File& target);

/** Returns once every write of the owner is done, and tells it here of the failures it was not yet told of. For the
    owner's destructor, on the message thread: nothing of an owner is called after it. */
void Finish (const void* owner);

/** Returns once every write that was queued before is done. */
void WaitForAll();
}
