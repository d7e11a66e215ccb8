#pragma once

#include <juce_core/juce_core.h>

class OutsideFileStream;

/** The directory of a zip archive from outside, and streams of its entries.

    Reads the 64-bit end record and directory, so that archives of more than 65,535 entries or 4 GB are read whole, and
    names without the UTF-8 flag that are no UTF-8 are read in the DOS code page, as archivers on Windows write them.
    What cannot be read is found before anything is unpacked: the archive then has a problem, which says why.
    A file is opened once, and only when it is a regular one; its entries are read from that open file, whatever its
    path names meanwhile.
*/
class ZipArchive final
{
public:
    struct Entry
    {
        juce::String filename;
        juce::int64 uncompressedSize = 0;
        juce::int64 compressedSize = 0;
        int method = 0;
        juce::uint32 checksum = 0;
        bool isSymbolicLink = false;
        bool isEncrypted = false;
        juce::int64 headerOffset = 0; ///< Of the local header, from the start of the archive.
        juce::int64 dataStart = 0;    ///< Of its bytes in the file, after the local header.
    };

    static constexpr int stored = 0;
    static constexpr int deflated = 8;

    /** More than any collection or product holds; each entry costs memory before anything is checked. */
    static constexpr int mostEntries = 1'000'000;

    /** Deeper than any collection or product goes; each level costs a folder and a step of every path check. */
    static constexpr int mostFolderLevels = 64;

    explicit ZipArchive (const juce::File& file);
    explicit ZipArchive (juce::MemoryBlock bytes);
    ~ZipArchive();

    int getNumEntries() const { return (int) entries.size(); }
    const Entry* getEntry (int index) const;

    /** Empty when every entry can be unpacked; otherwise why not, as a sentence for the user. */
    const juce::String& GetProblem() const { return problem; }

    /** True when its directory could be read, but it is refused: it has a problem although its entries were found. */
    bool IsRefused() const { return problem.isNotEmpty() && ! unreadable; }

    /** Why a read of its file failed, as the system says it, for the first that did; empty while none has. An entry
        whose bytes end early because of one is unreadable, not damaged. */
    juce::String GetReadError() const;

    /** True when the thread that read it was asked to exit before it had read it all: it is then unreadable. */
    bool WasStopped() const { return stopped; }

    /** Of the whole file, in bytes. */
    juce::int64 getTotalSize() const { return totalSize; }

    /** The entry's uncompressed bytes, or null when there are none to read. */
    std::unique_ptr<juce::InputStream> createStreamForEntry (int index) const;

private:
    std::unique_ptr<juce::InputStream> Open() const;
    void ReadDirectory();
    void NoteReadError();
    bool ReadEntries (juce::InputStream& input, juce::int64 offset, juce::int64 size, juce::int64 count);
    void CheckMethods();
    void CheckRanges (juce::InputStream& input, juce::int64 directoryStart);
    void Refuse (const juce::String& why);
    bool Stopping();

    std::unique_ptr<OutsideFileStream> file; ///< Null when it is read from memory, or its file could not be opened.
    bool fromFile = false;
    juce::MemoryBlock bytes;
    std::vector<Entry> entries;
    juce::int64 bias = 0; ///< Of data put before the archive, such as a self-extractor.
    juce::String problem;
    bool unreadable = true;
    bool stopped = false;
    juce::int64 totalSize = 0;

    JUCE_DECLARE_NON_COPYABLE (ZipArchive)
};

/** What a method number is called, for messages. */
juce::String GetZipMethodName (int method);

/** An entry's name in quotes, for messages, cut short when it is too long to read in one. */
juce::String QuotedZipName (const juce::String& name);
