/*
 * Finds the directory of a zip archive from the end record, parses it into entries, and checks
 * their methods and byte ranges before a stream of any entry is given out. ReadDirectory runs
 * once, from the constructor, and drives the rest: it locates the directory, has it parsed, then
 * looks for reasons to refuse it. The outcome is kept in two members: problem starts as a general
 * message and is cleared only once the directory has been parsed, and unreadable tells a damaged
 * archive from a refused one. The range check also works out where the bytes of each entry start,
 * so streams are given only while problem is empty.
 */
#include "support/ZipArchive.h"

#include "support/OutsideFile.h"

#include <numeric>

#include <zlib.h>

namespace
{
constexpr juce::uint32 endSignature = 0x06054b50;
constexpr juce::uint32 wideEndSignature = 0x06064b50;
constexpr juce::uint32 wideLocatorSignature = 0x07064b50;
constexpr juce::uint32 directorySignature = 0x02014b50;
constexpr juce::uint32 localSignature = 0x04034b50;

// The sizes here are those of the fixed part of each record; names, extra fields and comments of
// varying length follow it.
constexpr int endSize = 22;
constexpr int wideLocatorSize = 20;
constexpr int wideEndSize = 56;
constexpr int directoryHeaderSize = 46;
constexpr int localHeaderSize = 30;
constexpr int longestComment = 0xffff;
// 268,435,456 bytes. ReadEntries holds the whole directory in memory, so this also bounds that
// allocation.
constexpr juce::int64 largestDirectory = 256 << 20;

/** Local headers are read through a window this big, so that those of small entries come many to a read. */
constexpr int headerWindow = 4096;

/** A thread that reads an archive looks for a request to stop after this many entries, and after each piece of the
    directory this big: a million entries take a good part of a second. */
constexpr int entriesBetweenStops = 4096;
// 4 MB, so a directory of 10 MB is read in pieces of 4, 4 and 2 MB.
constexpr int directoryPiece = 4 << 20;
constexpr int longestQuotedName = 100;

constexpr juce::uint16 wideExtra = 0x0001;
constexpr juce::uint16 unicodePathExtra = 0x7075;
constexpr int encryptedFlag = 1 << 0;
constexpr int utf8Flag = 1 << 11;

/** Hosts whose archivers write names in the DOS code page: FAT, OS/2, NTFS and VFAT. */
constexpr std::array dosHosts { 0, 6, 11, 14 };
constexpr int unixHost = 3;

/** The upper half of code page 437; the lower half is ASCII. */
constexpr std::array<juce::juce_wchar, 128> codePage437 {
    0xc7,   0xfc,   0xe9,   0xe2,   0xe4,   0xe0,   0xe5,   0xe7,   0xea,   0xeb,   0xe8,   0xef,   0xee,
    0xec,   0xc4,   0xc5,   0xc9,   0xe6,   0xc6,   0xf4,   0xf6,   0xf2,   0xfb,   0xf9,   0xff,   0xd6,
    0xdc,   0xa2,   0xa3,   0xa5,   0x20a7, 0x192,  0xe1,   0xed,   0xf3,   0xfa,   0xf1,   0xd1,   0xaa,
    0xba,   0xbf,   0x2310, 0xac,   0xbd,   0xbc,   0xa1,   0xab,   0xbb,   0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255d, 0x255c, 0x255b, 0x2510, 0x2514,
    0x2534, 0x252c, 0x251c, 0x2500, 0x253c, 0x255e, 0x255f, 0x255a, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256c, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256b, 0x256a, 0x2518, 0x250c,
    0x2588, 0x2584, 0x258c, 0x2590, 0x2580, 0x3b1,  0xdf,   0x393,  0x3c0,  0x3a3,  0x3c3,  0xb5,   0x3c4,
    0x3a6,  0x398,  0x3a9,  0x3b4,  0x221e, 0x3c6,  0x3b5,  0x2229, 0x2261, 0xb1,   0x2265, 0x2264, 0x2320,
    0x2321, 0xf7,   0x2248, 0xb0,   0x2219, 0xb7,   0x221a, 0x207f, 0xb2,   0x25a0, 0xa0
};

// Zip fields are little-endian and need not be aligned, so they are put together byte by byte:
// 0x34 0x12 gives 0x1234. The caller makes sure that the bytes are there.
juce::uint32 Word (const juce::uint8* at)
{
    return at[0] | at[1] << 8;
}

juce::uint32 Long (const juce::uint8* at)
{
    // The top byte is cast before its shift, because a byte is promoted to a signed int, where
    // 0x80 or more shifted by 24 would run into the sign bit.
    return at[0] | at[1] << 8 | at[2] << 16 | (juce::uint32) at[3] << 24;
}

juce::uint64 Wide (const juce::uint8* at)
{
    // The upper half is widened first, as shifting a 32-bit value by 32 is undefined.
    return Long (at) | (juce::uint64) Long (at + 4) << 32;
}

// A short read counts as a failure, so a caller never looks at a half-filled buffer. Negative
// positions are turned down here, which lets ReadDirectory pass computed ones that may fall before
// the start of the file.
bool ReadAt (juce::InputStream& input, juce::int64 position, void* buffer, int size)
{
    return position >= 0 && input.setPosition (position) && input.read (buffer, size) == size;
}

bool IsUtf8 (const char* text, size_t size)
{
    return juce::CharPointer_UTF8::isValidString (text, (int) size);
}

juce::String FromUtf8 (const char* text, size_t size)
{
    return juce::String::fromUTF8 (text, (int) size);
}

juce::String FromCodePage437 (const juce::uint8* text, size_t size)
{
    juce::String name;
    // Three bytes for each character are enough, since no code point in the table needs more than
    // that in UTF-8.
    name.preallocateBytes (size * 3);

    for (size_t i = 0; i < size; ++i)
        name += text[i] < 0x80 ? (juce::juce_wchar) text[i] : codePage437[text[i] - 0x80];

    return name;
}

/** The name as the archiver meant it, or none when it claims to be UTF-8 and is not. */
std::optional<juce::String> ReadName (const juce::uint8* raw, size_t size, int flags, int host,
                                      const juce::uint8* extra, size_t extraSize)
{
    const auto* text = reinterpret_cast<const char*> (raw);

    // The flag settles the encoding by itself: the extra field is not consulted, and bytes that
    // are no UTF-8 give no name, which makes ReadEntries give up on the whole directory.
    if ((flags & utf8Flag) != 0)
        return IsUtf8 (text, size) ? std::optional (FromUtf8 (text, size)) : std::nullopt;

    // Archivers that write the local reading also give the Unicode one, tied to it by its checksum.
    for (size_t at = 0; at + 4 <= extraSize;)
    {
        const auto id = Word (extra + at);
        const auto length = Word (extra + at + 2);

        // A block that claims more than is left ends the search without an error; the name is then
        // judged by its raw bytes alone.
        if (at + 4 + length > extraSize)
            break;

        // The block holds a version byte, four bytes of checksum and then the name, hence the
        // offsets 4, 5 and 9 and a name of length - 5 bytes. Asking for more than 5 bytes keeps
        // all three reads within the block and the name from being empty. If the checksum is not
        // that of the raw name, the block is passed over.
        if (id == unicodePathExtra && length > 5 && extra[at + 4] == 1
            && Long (extra + at + 5) == (juce::uint32) crc32 (0, raw, (uInt) size)
            && IsUtf8 (reinterpret_cast<const char*> (extra + at + 9), length - 5))
            return FromUtf8 (reinterpret_cast<const char*> (extra + at + 9), length - 5u);

        at += 4 + length;
    }

    const bool isAscii = std::all_of (raw, raw + size, [] (juce::uint8 c) { return c < 0x80; });
    const bool fromDos = std::find (dosHosts.begin(), dosHosts.end(), host) != dosHosts.end();

    // ASCII reads the same either way. From a DOS host, other bytes go to the code page even when
    // they happen to form UTF-8: 0xc3 0xa9 then gives the characters 0x251c and 0x2310, while from
    // any other host it gives the single character 0xe9.
    if (isAscii || (! fromDos && IsUtf8 (text, size)))
        return FromUtf8 (text, size);

    return FromCodePage437 (raw, size);
}

/** Fills in the sizes and offset that the 32-bit fields leave to the 64-bit extra field, in its order. */
bool ReadWideFields (const juce::uint8* extra, size_t extraSize, ZipArchive::Entry& entry, bool wideSize,
                     bool wideCompressed, bool wideOffset)
{
    for (size_t at = 0; at + 4 <= extraSize;)
    {
        const auto id = Word (extra + at);
        const auto length = Word (extra + at + 2);
        const auto* field = extra + at + 4;
        // Cut to what is left of the extra field, so that a length that is too large cannot lead
        // the reads below past its end.
        const auto* end = field + std::min<size_t> (length, extraSize - at - 4);

        if (id == wideExtra)
        {
            // The block holds only the values whose 32-bit fields were full, one after another. A
            // value that is not wanted is therefore skipped without moving on: when only the
            // offset is wanted, it is in the first 8 bytes.
            for (auto [wanted, value] :
                 { std::pair { wideSize, &entry.uncompressedSize }, std::pair { wideCompressed, &entry.compressedSize },
                   std::pair { wideOffset, &entry.headerOffset } })
            {
                if (! wanted)
                    continue;

                // A value over the signed 64-bit maximum would turn negative in the cast and slip
                // past the later comparisons with sizes.
                if (end - field < 8 || Wide (field) > (juce::uint64) std::numeric_limits<juce::int64>::max())
                    return false;

                *value = (juce::int64) Wide (field);
                field += 8;
            }

            return true;
        }

        at += 4 + length;
    }

    // Without such a block the entry stands only if its 32-bit fields said everything; otherwise
    // its real size or offset is unknown.
    return ! (wideSize || wideCompressed || wideOffset);
}
}

juce::String GetZipMethodName (int method)
{
    switch (method)
    {
        case ZipArchive::stored: return "Store";
        case 1: return "Shrink";
        case 2:
        case 3:
        case 4:
        case 5: return "Reduce";
        case 6: return "Implode";
        case ZipArchive::deflated: return "Deflate";
        case 9: return "Deflate64";
        case 12: return "BZip2";
        case 14: return "LZMA";
        case 93: return "Zstandard";
        case 95: return "XZ";
        case 96: return "JPEG";
        case 97: return "WavPack";
        case 98: return "PPMd";
        case 99: return "AES";
        // Worded to fit the sentence in CheckMethods, as in "compressed with the method number
        // 42".
        default: return "number " + juce::String (method);
    }
}

juce::String QuotedZipName (const juce::String& name)
{
    return (name.length() > longestQuotedName ? name.substring (0, longestQuotedName) + "..." : name).quoted();
}

// fromFile lets Open tell a file that could not be opened from an archive in memory, as file is
// null in both cases. NoteReadError comes last because it replaces whatever message the directory
// reading left.
ZipArchive::ZipArchive (const juce::File& source) : file (OutsideFileStream::Open (source)), fromFile (true)
{
    ReadDirectory();
    NoteReadError();
}

ZipArchive::ZipArchive (juce::MemoryBlock source) : bytes (std::move (source))
{
    ReadDirectory();
}

// Defined here and not in the header, where OutsideFileStream is only declared: deleting it
// through the unique_ptr needs the complete type.
ZipArchive::~ZipArchive() = default;

// The pointer leads into the archive's own list, so it is good only as long as the archive is. An
// index out of range gives null.
const ZipArchive::Entry* ZipArchive::getEntry (int index) const
{
    return juce::isPositiveAndBelow (index, getNumEntries()) ? &entries[(size_t) index] : nullptr;
}

std::unique_ptr<juce::InputStream> ZipArchive::Open() const
{
    // The stream refers to the block without copying it, so the archive must outlive the streams
    // it gives out.
    if (! fromFile)
        return std::make_unique<juce::MemoryInputStream> (bytes, false);

    return file != nullptr ? file->Duplicate() : nullptr;
}

void ZipArchive::ReadDirectory()
{
    // Set first, so that each early return below leaves the archive with a problem and still
    // marked as unreadable.
    problem = "The archive is empty or unreadable";

    const auto input = Open();

    if (input == nullptr)
        return;

    const auto length = totalSize = input->getTotalLength();

    // The end record is the last thing in the archive but for a comment of at most 64 KB.
    const auto searchStart = std::max<juce::int64> (0, length - endSize - longestComment);
    // At most 65,557 bytes. A file of 100,000 bytes is searched from 34,443 on, a shorter one than
    // the limit from its start.
    juce::HeapBlock<juce::uint8> tail ((size_t) (length - searchStart));

    if (length < endSize || ! ReadAt (*input, searchStart, tail, (int) (length - searchStart)))
        return;

    // Starts at the last place where a whole record fits and goes backwards, so the signature
    // nearest the end of the file is the one taken.
    auto end = length - searchStart - endSize;

    while (end >= 0 && Long (tail + end) != endSignature)
        --end;

    if (end < 0)
        return;

    const auto* record = tail + end;
    const auto endPosition = searchStart + end;
    juce::int64 count = Word (record + 10);
    juce::int64 directorySize = Long (record + 12);
    juce::int64 directoryOffset = Long (record + 16);
    // The directory ends where the end record starts, or the 64-bit one when that is used. The
    // bias is worked out from this.
    auto directoryEnd = endPosition;

    juce::uint8 locator[wideLocatorSize], wide[wideEndSize];

    // The locator sits right before the end record. Without it, or without a 64-bit record at
    // either place tried below, the classic fields stand.
    if (ReadAt (*input, endPosition - wideLocatorSize, locator, wideLocatorSize)
        && Long (locator) == wideLocatorSignature)
    {
        // Data before the archive moves the 64-bit end record as much as the rest.
        const auto recorded = (juce::int64) std::min<juce::uint64> (Wide (locator + 8), (juce::uint64) length);
        // With 500 bytes put before the archive, a record noted at 1000 really lies at 1500;
        // counting back from the locator finds it there, provided it has just its fixed size.
        const auto expected = endPosition - wideLocatorSize - wideEndSize;

        for (const auto position : { recorded, expected })
        {
            if (ReadAt (*input, position, wide, wideEndSize) && Long (wide) == wideEndSignature)
            {
                // The values are capped before they become signed: the count to one more than is
                // allowed, which is enough to be refused below, the others to the file's length,
                // so that sums of them stay small.
                count = (juce::int64) std::min<juce::uint64> (Wide (wide + 32), (juce::uint64) mostEntries + 1);
                directorySize = (juce::int64) std::min<juce::uint64> (Wide (wide + 40), (juce::uint64) length);
                directoryOffset = (juce::int64) std::min<juce::uint64> (Wide (wide + 48), (juce::uint64) length);
                directoryEnd = position;
                break;
            }
        }
    }

    if (count > mostEntries)
        return Refuse ("The archive holds more than " + juce::String (mostEntries) + " entries");

    // A directory noted at 1000 with a size of 200 should end at 1200; if the end record is found
    // at 1700, everything was moved by 500. A negative difference counts as no shift.
    bias = std::max<juce::int64> (0, directoryEnd - directorySize - directoryOffset);

    // A directory of size zero is not parsed and leaves no problem here, only an archive without
    // entries; CheckZip turns that down. A failed parse drops the entries read so far, so no part
    // of a directory is ever shown.
    if (directorySize > 0 && ! ReadEntries (*input, directoryOffset + bias, directorySize, count))
    {
        entries.clear();
        return;
    }

    // Both have to be reset before the checks: CheckMethods sets only the problem and relies on
    // unreadable being false already for the archive to count as refused.
    problem.clear();
    unreadable = false;
    CheckMethods();

    // The first problem found is the one told, so the ranges are not looked at when a method
    // already rules the archive out.
    if (problem.isEmpty())
        CheckRanges (*input, directoryOffset + bias);
}

juce::String ZipArchive::GetReadError() const
{
    return file != nullptr ? file->GetReadError() : juce::String();
}

void ZipArchive::NoteReadError()
{
    // Whatever its directory or headers seemed to lack, it was the disk that failed. Whether entries were found stays
    // as it was: an archive that gave none still holds no presets to the user.
    if (const auto error = GetReadError(); error.isNotEmpty() && ! stopped)
        problem = "The archive could not be read: " + error;
}

// Once true it stays true, even if the thread were asked again, so a stop noticed deep in a loop
// is still known to NoteReadError and WasStopped.
bool ZipArchive::Stopping()
{
    return stopped = stopped || juce::Thread::currentThreadShouldExit();
}

// For an archive that is understood but not accepted. It only records the reason: callers return
// right after it, and ReadEntries must still answer false.
void ZipArchive::Refuse (const juce::String& why)
{
    problem = why;
    unreadable = false;
}

bool ZipArchive::ReadEntries (juce::InputStream& input, juce::int64 offset, juce::int64 size, juce::int64 count)
{
    // Checked before anything is allocated: each entry takes at least 46 bytes, so a count of 10
    // needs 460. This also keeps the reserve below in proportion to bytes that the file really
    // has.
    if (size < count * directoryHeaderSize || offset + size > input.getTotalLength())
        return false;

    if (size > largestDirectory)
    {
        Refuse ("The directory of the archive is larger than " + juce::String (largestDirectory >> 20) + " MB");
        return false;
    }

    juce::HeapBlock<juce::uint8> directory ((size_t) size);

    for (juce::int64 done = 0; done < size; done += directoryPiece)
        if (Stopping()
            || ! ReadAt (input, offset + done, directory + done,
                         (int) std::min<juce::int64> (directoryPiece, size - done)))
            return false;

    entries.reserve ((size_t) count);

    // The whole directory is read, whatever the count says: a classic end record counts only to 65,535.
    for (juce::int64 at = 0; at < size;)
    {
        const auto* header = directory + at;

        // What follows the last header, such as a signature record, is no entry.
        if (at + directoryHeaderSize > size || Long (header) != directorySignature)
            break;

        if (entries.size() % entriesBetweenStops == 0 && Stopping())
            return false;

        // Counted again here, because the loop goes by the headers it meets and the recorded count
        // may be far lower.
        if ((juce::int64) entries.size() >= mostEntries)
        {
            Refuse ("The archive holds more than " + juce::String (mostEntries) + " entries");
            return false;
        }

        const auto nameSize = Word (header + 28), extraSize = Word (header + 30), commentSize = Word (header + 32);
        const auto* name = header + directoryHeaderSize;
        const auto* extra = name + nameSize;

        // Must come before the name and extra field are read, as both are reached through these
        // sizes. A header that runs past the directory fails the whole archive, not just its
        // entry.
        if (at + directoryHeaderSize + nameSize + extraSize + commentSize > size)
            return false;

        Entry entry;
        const int host = header[5];
        const int flags = (int) Word (header + 8);
        entry.method = (int) Word (header + 10);
        entry.checksum = Long (header + 16);
        entry.compressedSize = Long (header + 20);
        entry.uncompressedSize = Long (header + 24);
        entry.headerOffset = Long (header + 42);
        entry.isEncrypted = (flags & encryptedFlag) != 0;
        // Unix archivers keep the file mode in the upper 16 bits of the attributes. The mask
        // leaves the file type: a mode of 0120777 gives 0120000, a symbolic link.
        entry.isSymbolicLink = host == unixHost && ((Long (header + 38) >> 16) & 0170000) == 0120000;
        const auto filename = ReadName (name, nameSize, flags, host, extra, extraSize);

        if (! filename)
            return false;

        entry.filename = *filename;

        // Counted on the name that will be written, which may be the Unicode one of the extra field rather than the
        // raw bytes, before any path of it is put together.
        int numSeparators = 0;

        // Backslashes count too, since IsSafeZipEntry takes them for separators. A closing one
        // counts as well, so "a/b/" has two.
        for (const auto c : entry.filename)
            numSeparators += c == '/' || c == '\\' ? 1 : 0;

        if (numSeparators > mostFolderLevels)
        {
            Refuse ("The archive entry " + QuotedZipName (entry.filename) + " lies more than "
                    + juce::String (mostFolderLevels) + " folders deep");
            return false;
        }

        // A 32-bit field with all bits set says that the real value is in the extra field. The
        // comparisons are made before the call, which then overwrites the same members.
        if (! ReadWideFields (extra, extraSize, entry, entry.uncompressedSize == 0xffffffff,
                              entry.compressedSize == 0xffffffff, entry.headerOffset == 0xffffffff))
            return false;

        entries.push_back (std::move (entry));
        at += directoryHeaderSize + nameSize + extraSize + commentSize;
    }

    const auto numRead = (juce::int64) entries.size();
    // The classic field keeps only the low 16 bits: for 70,000 entries it says 4,464, and 70,000 &
    // 0xffff is 4,464 too. Any other difference means that headers are missing or too many.
    return numRead == count || (numRead & 0xffff) == count;
}

void ZipArchive::CheckMethods()
{
    for (const auto& entry : entries)
    {
        // Asked before the method, so that an encrypted entry is called that and not blamed on an
        // unknown method.
        if (entry.isEncrypted)
        {
            problem = "The archive entry " + QuotedZipName (entry.filename) + " is encrypted";
            return;
        }

        if (entry.method != stored && entry.method != deflated)
        {
            problem = "The archive entry " + QuotedZipName (entry.filename) + " is compressed with the method "
                      + GetZipMethodName (entry.method) + ", which cannot be read; only Store and Deflate can";
            return;
        }
    }
}

void ZipArchive::CheckRanges (juce::InputStream& input, juce::int64 directoryStart)
{
    // Entries that share their bytes, or whose bytes run into the next one or into the directory, would each unpack
    // the same data again: a few megabytes could fill the disk whatever every single entry declares.
    std::vector<size_t> order (entries.size());
    std::iota (order.begin(), order.end(), size_t { 0 });
    const auto byOffset = [this] (size_t a, size_t b) { return entries[a].headerOffset < entries[b].headerOffset; };

    // Archivers write the directory in the order of the entries; one that is not is sorted in pieces, merged in
    // passes, so that a stop request is seen within a few thousand entries: sorting a million at once takes a good
    // part of a second.
    if (! std::is_sorted (order.begin(), order.end(), byOffset))
    {
        for (size_t start = 0; start < order.size(); start += entriesBetweenStops)
        {
            if (Stopping())
                return Refuse ("Stopped reading the archive");

            const auto end = std::min (order.size(), start + entriesBetweenStops);
            std::stable_sort (order.begin() + (std::ptrdiff_t) start, order.begin() + (std::ptrdiff_t) end, byOffset);
        }

        // With 10,000 entries the sorted pieces hold 4,096, 4,096 and 1,808. The first pass merges
        // the first two, and the second merges their 8,192 with the rest. A piece without a
        // partner waits for a later pass.
        for (size_t width = entriesBetweenStops; width < order.size(); width *= 2)
        {
            for (size_t start = 0; start + width < order.size(); start += 2 * width)
            {
                if (Stopping())
                    return Refuse ("Stopped reading the archive");

                const auto middle = order.begin() + (std::ptrdiff_t) (start + width);
                const auto end = order.begin() + (std::ptrdiff_t) std::min (order.size(), start + 2 * width);
                std::inplace_merge (order.begin() + (std::ptrdiff_t) start, middle, end, byOffset);
            }
        }
    }

    juce::HeapBlock<juce::uint8> window (headerWindow);
    juce::int64 windowStart = 0, windowLength = 0;

    for (size_t k = 0; k < order.size(); ++k)
    {
        auto& entry = entries[order[k]];

        if (k % entriesBetweenStops == 0 && Stopping())
            return Refuse ("Stopped reading the archive");

        // Compared before any sum is taken that could overflow.
        if (entry.headerOffset > totalSize - bias - localHeaderSize)
            return Refuse ("The archive entry " + QuotedZipName (entry.filename) + " is missing");

        const auto at = entry.headerOffset + bias;

        // The offsets ascend, so the window only moves forward and starts at the header that did
        // not fit. Headers 500 bytes apart come nine to a read. The empty window at the start
        // forces the first read.
        if (at < windowStart || at + localHeaderSize > windowStart + windowLength)
        {
            windowStart = at;
            windowLength = std::min<juce::int64> (headerWindow, totalSize - at);

            if (windowLength < localHeaderSize || ! ReadAt (input, at, window, (int) windowLength))
                return Refuse ("The archive entry " + QuotedZipName (entry.filename) + " is missing");
        }

        const auto* header = window + (at - windowStart);

        if (Long (header) != localSignature)
            return Refuse ("The archive entry " + QuotedZipName (entry.filename) + " is missing");

        // The lengths come from the local header, whose extra field may differ in size from the
        // directory's. Unlike headerOffset, the result includes the bias and is a position in the
        // file.
        entry.dataStart = at + localHeaderSize + Word (header + 26) + Word (header + 28);

        // Subtracting avoids a sum that could overflow. If the data would start past the end of
        // the file, the right side is negative and the entry is refused as well.
        if (entry.compressedSize > totalSize - entry.dataStart)
            return Refuse ("The archive entry " + QuotedZipName (entry.filename) + " is cut off");

        const auto end = entry.dataStart + entry.compressedSize;
        const auto* next = k + 1 < order.size() ? &entries[order[k + 1]] : nullptr;

        // In sorted order, comparing neighbours is enough to keep all entries apart. Two with the
        // same offset always overlap, as the local header alone reaches past the start of the
        // next. A next entry beyond the directory's start is left to fail on its own turn.
        if (next != nullptr && next->headerOffset + bias < directoryStart && end > next->headerOffset + bias)
            return Refuse ("The archive entries " + QuotedZipName (entry.filename) + " and "
                           + QuotedZipName (next->filename) + " overlap");

        if (end > directoryStart)
            return Refuse ("The archive entry " + QuotedZipName (entry.filename)
                           + " overlaps the directory of the archive");
    }
}

std::unique_ptr<juce::InputStream> ZipArchive::createStreamForEntry (int index) const
{
    const auto* entry = getEntry (index);
    // Any problem closes all entries, not only the one it names, because dataStart may not have
    // been worked out for the others.
    auto input = entry != nullptr && problem.isEmpty() ? Open() : nullptr;
    const auto start = entry != nullptr ? entry->dataStart : 0;

    if (input == nullptr || start + entry->compressedSize > input->getTotalLength())
        return nullptr;

    // The subregion owns the opened stream, and the decompressor below owns the subregion, so the
    // caller frees the whole chain with what it gets.
    auto data = std::make_unique<juce::SubregionStream> (input.release(), start, entry->compressedSize, true);

    if (entry->method == stored)
        return data;

    // Zip entries hold bare deflate data without the zlib header, so the format has to be named.
    return std::make_unique<juce::GZIPDecompressorInputStream> (
        data.release(), true, juce::GZIPDecompressorInputStream::deflateFormat, entry->uncompressedSize);
}
