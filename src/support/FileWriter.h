#pragma once

#include "support/SafeFile.h"

#include <optional>

/** The one thread that writes the application's own files: what the message thread makes ready is replaced on the
    disk there, so that no turn of the message loop waits for the disk. Each file's writes land in the order given;
    the files among themselves are written in the order they were first given, and a newer content for a file whose
    write has not begun takes the older one's place in the line, ahead of files given after that one.

    Each file is replaced as ReplaceFile does, so that a kill at any moment leaves it wholly old or wholly new. A later
    content is therefore never overwritten by an earlier one. What waits is written before the process ends: owners
    finish their writes before they go, and the thread writes the rest before it stops; what is given after that is
    written at once on the giver's thread, after all that was given before.
*/
namespace FileWriter
{
/** Hears of a failed write, with the reason. Like OnLanded, it gives no write of its own: it may run where a write of
    the same file is still counted as begun. */
using OnFailure = std::function<void (const juce::String& error)>;

/** Hears that the content is on the disk. */
using OnLanded = std::function<void()>;

/** Queues the content for the file. A failure is first given to the undo, on the writer's thread before the write
    counts as done, so that the owner's own record of what the file holds is right again before anyone can ask; then
    to the tell, on the message thread (or in Finish, on the thread that finishes, or at the process's end, on the
    thread that ends it), which logs it or tells the user as the owner chooses. A write that lands says so to landed,
    where the undo would have run; one that a newer content replaced before it began never lands, as the newer one
    holds all it held. The owner names whose writes and failures these are, for Finish. Any thread. */
void Replace (const juce::File& target, juce::MemoryBlock bytes, FileAccess access, const void* owner, OnFailure undo,
              OnFailure tell, MissingFolder missing = MissingFolder::create, OnLanded landed = {});

/** Makes the write of the file that waits and has not begun at once, on the calling thread, once a write of the file
    that has begun is done, and answers whether there was one. Its undo, landed and tell are called on this thread;
    until it is done it counts as begun, to whoever asks and to the writer's line. When the writer takes the waiting
    write up as soon as the begun one is done, before this wakes, this waits for that one too and answers false: the
    file then holds the newest content all the same, and a failure is told as for any write of the writer's. Any
    thread but the writer's own. */
bool WriteNow (const juce::File& target);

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
