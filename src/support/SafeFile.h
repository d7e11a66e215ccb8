#pragma once

#include <juce_core/juce_core.h>

enum class FileAccess
{
    shared,   ///< As the user's file-creation mask allows.
    ownerOnly ///< Mode 0600 from the first byte on.
};

enum class MissingFolder
{
    create, ///< The file's folder and its parents are made when missing.
    fail    ///< A folder that is gone stays gone: a user's folder moved or deleted meanwhile is not made again.
};

/** Replaces a file so that, whenever the process dies or the disk fills, it is either wholly old or wholly new.

    Creates missing parent folders unless asked not to, has the writer fill a hidden file beside the target, flushes
   that to disk and renames it, and flushes the folder so that the rename outlasts a power cut too. The writer answers
   false to give up. Any thread.
*/
[[nodiscard]] juce::Result ReplaceFile (const juce::File& target,
                                        const std::function<bool (juce::OutputStream&)>& write,
                                        FileAccess access = FileAccess::shared,
                                        MissingFolder missing = MissingFolder::create);

[[nodiscard]] juce::Result ReplaceFile (const juce::File& target, const juce::MemoryBlock& bytes,
                                        FileAccess access = FileAccess::shared,
                                        MissingFolder missing = MissingFolder::create);

/** Creates the folder and whichever of its parents are missing, one level after the other from the top, so that the
    depth costs no recursion. Any thread. */
[[nodiscard]] juce::Result CreateFolders (const juce::File& folder);

/** Waits until everything written to the disk that holds the file or folder is on it: one wait for many files written
    without one each. Any thread. */
void SyncDiskOf (const juce::File& file);

/** Renames in one step, and flushes the folder. Unlike File::moveFileTo, it never deletes the target first. */
[[nodiscard]] juce::Result RenameOver (const juce::File& source, const juce::File& target);

/** Deletes, below the folder, what writes that were killed left behind: the hidden files and folders that
    ReplaceFile, ReplaceFolder and PrivateFolder work in, and whatever else matches one of the wildcard patterns.

    Only for a folder that no other running process writes to, before this one begins to: it would take their work.
    Follows no link. Answers how many it deleted.
*/
int SweepUnfinishedWrites (const juce::File& folder, const juce::StringArray& otherPatterns = {});

/** Gives a file a second name, replacing whatever had that name, and leaves the file in its place: a new file renamed
    over the first name later leaves the old one under the second, and no moment in between finds the first name
    empty. Where the disk can't give a file two names it copies it, wholly old or wholly new. Any thread.
*/
[[nodiscard]] juce::Result KeepCopy (const juce::File& file, const juce::File& copy);

/** Puts a complete folder in the place of another in one step, so that whenever the process dies the place holds
    either the whole old folder or the whole new one, and never nothing.

    Creates missing parent folders. The replacement must be on the same disk, best beside the folder. On success the old
   content is deleted; on failure both stay as they were. Any thread.
*/
[[nodiscard]] juce::Result ReplaceFolder (const juce::File& folder, const juce::File& replacement);

/** Moves a file that could not be read out of the way of the defaults that are about to be written in its place, so
    that what it held is never lost: it stays beside it, as "Name.ext (unreadable 2026-01-31 14.23.05)", with the
    local time it was put aside. The date goes after the extension, so that no reader that looks for files of that kind
    takes it up again. A missing or empty file has nothing to keep. Answers where it went, or the empty file when it
    stays where it was. Any thread.
*/
juce::File KeepAside (const juce::File& unreadable);
