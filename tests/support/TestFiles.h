#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <future>
#include <sys/resource.h>

/** A fresh temporary folder that holds the user's and the machine's folder roots for as long as it lives. */
class TemporaryFolders
{
public:
    TemporaryFolders();
    ~TemporaryFolders();

    /** A path in the temporary folder, outside both roots. */
    juce::File operator/ (const juce::String& relativePath) const { return root.getChildFile (relativePath); }

    const juce::File root;

private:
    juce::StringPairArray previousVariables;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolders)
};

/** While it lives, no file of this process can grow beyond a few bytes. */
class FullDisk
{
public:
    explicit FullDisk (int bytesLeft = 8);
    ~FullDisk();

private:
    rlimit previous {};
};

/** Holds the file writer's one thread as a slow disk would hold it: by a write to nowhere that fails and waits in its
    undo until it is let go. The write's owner is the holder. */
class HeldWriter
{
public:
    explicit HeldWriter (const juce::File& nowhere);

    bool IsHolding() const { return holding; }
    void LetGo() { release.set_value(); }

private:
    std::promise<void> release;
    std::atomic<bool> holding = false;
};

/** Empty for a missing file. */
juce::MemoryBlock BytesOf (const juce::File& file);

/** Creates the file and its folders, and answers it. */
juce::File WriteFile (const juce::File& file, const juce::MemoryBlock& bytes);
juce::File WriteFile (const juce::File& file, const char* text);

/** The permission bits, such as 0600. */
int ModeOf (const juce::File& file);

/** A file that the build put beside the test program. */
juce::File BuiltFile (const juce::String& name);

/** A file of the project's sources, such as "docs/module-api.md". */
juce::File SourceFile (const juce::String& path);

/** A file of the corpus that other programs' own tools made at build time, or beside it what their reference
    readers make of it. */
juce::File CorpusFile (const juce::String& name);

/** Everything that the log files of the current user root hold. */
juce::String LogText();

struct ZipItem
{
    juce::String path;
    juce::MemoryBlock bytes;
    bool isSymbolicLink = false; ///< The bytes are then its target.
};

juce::File WriteZip (const juce::File& file, const std::vector<ZipItem>& items);

/** An archive of many stored entries, all holding these bytes, written as fast as the disk takes it: nameOf gives each
    entry's name. Beyond 65,535 entries it has the 64-bit end record that archivers write then. */
juce::File WriteZipOfMany (const juce::File& file, int numEntries, const std::function<juce::String (int)>& nameOf,
                           const juce::MemoryBlock& bytes);

/** Writes, where the stream stands, the 64-bit end record that archivers put before the classic one when the
    entries don't fit it, and the locator that points to that record. */
void WriteZip64EndRecord (juce::OutputStream& out, juce::int64 numEntries, juce::int64 directorySize,
                          juce::int64 directoryStart);

/** A symbolic link to the endless device and a named pipe in the folder, both named with this extension: files that
    a reader which waits, or reads without a limit, never finishes. */
std::vector<juce::File> DeviceAndPipe (const TemporaryFolders& folder, const juce::String& extension);

/** An archive whose directory is this big: its one entry "Pads/A.nbvexpreset" holds the bytes and is whole, and the
    rest of the directory is a hole in the file, which takes no room on the disk. */
juce::File WriteZipWithHugeDirectory (const juce::File& file, juce::int64 directorySize,
                                      const juce::MemoryBlock& bytes);

inline juce::MemoryBlock Bytes (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

namespace juce
{
inline void PrintTo (const String& text, std::ostream* stream)
{
    *stream << text.quoted();
}

inline void PrintTo (const File& file, std::ostream* stream)
{
    *stream << file.getFullPathName();
}
}
