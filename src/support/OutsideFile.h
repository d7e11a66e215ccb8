#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Reads a whole file that came from outside, such as a dropped or downloaded one, or one a user may have replaced.

    Nothing unless it is a regular file (after links) of at most mostBytes, so that a link to a device or a pipe
    neither blocks nor reads without end, and a huge file costs no memory. Any thread.
*/
std::optional<juce::MemoryBlock> ReadOutsideFile (const juce::File& file, size_t mostBytes);

/** As above, as text: UTF-8, or Latin-1 where it is not valid UTF-8. */
std::optional<juce::String> ReadOutsideText (const juce::File& file, size_t mostBytes);

/** The size of a regular file (after links), or nothing for anything else. */
std::optional<size_t> RegularFileSize (const juce::File& file);

/** A regular file from outside, opened once and read at any position, such as an archive whose entries are read one
    after the other: what its path names later, a pipe or another file, is never read instead.

    Opening never waits, also on a pipe, and gives nothing unless it is a regular file (after links). Its length is
    the one it had when it was opened. Streams of the same open file keep positions of their own, so that each may be
    read on a thread of its own. A read that the disk fails gives what came before the failure, and the failure is
    logged and kept, so that it can be told apart from a file that is simply short.
*/
class OutsideFileStream final : public juce::InputStream
{
public:
    static std::unique_ptr<OutsideFileStream> Open (const juce::File& file);

    /** Another stream of the same open file, at its start. */
    std::unique_ptr<OutsideFileStream> Duplicate() const;

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    int read (void* destination, int maxBytes) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

    /** Why the first read of the open file that failed, by any of its streams, failed; empty while none has. */
    juce::String GetReadError() const;

private:
    struct Opened;

    OutsideFileStream (std::shared_ptr<const Opened> file, juce::int64 length);

    std::shared_ptr<const Opened> opened;
    juce::int64 length = 0;
    juce::int64 position = 0;
};
