/*
 * Checks what an archive would unpack to and writes its entries to disk, each compared with its
 * checksum. ExtractZip judges the declared sizes, resolves every path, and only then has
 * UnpackZipEntries write. That works in two phases: all entries go into hidden temporary files
 * beside their targets, and after a sync they are renamed into place. Until the renaming starts,
 * giving up removes the files written so far and the folders made for them that are empty.
 * ExtractZipEntry is a separate way for a single entry, which hands its writing to ReplaceFile.
 */
#include "support/ZipExtraction.h"

#include "support/SafeFile.h"
#include "support/SafeNames.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace
{
// Entries up to 1 MB are exempt from the ratio limit for single entries; CheckZip still counts
// them in the total.
constexpr juce::int64 smallEntry = 1 << 20;

/** Room left on the disk after the unpacked files, for everything else that writes there. */
constexpr juce::int64 spareDiskBytes = 64 << 20;

// Also how much is written between two looks for a stop request.
constexpr int chunkSize = 1 << 16;

// On a thread that the framework did not start this is false, so the work there cannot be stopped.
bool StopWanted()
{
    return juce::Thread::currentThreadShouldExit();
}

/** Why an entry's stream gave out before its declared size. */
juce::String ReasonForMissingData (const ZipArchive& archive)
{
    const auto error = archive.GetReadError();
    return error.isNotEmpty() ? "the archive could not be read: " + error : "the data is incomplete";
}

/** Writes the entry into a new file at the path, without waiting for the disk; the file may stay half written. */
juce::Result WriteEntry (const ZipArchive& archive, int index, const juce::File& file)
{
    // The index must be one that the archive has, as the entry is used without a test for null.
    const auto& entry = *archive.getEntry (index);
    const auto input = archive.createStreamForEntry (index);

    if (input == nullptr || entry.isSymbolicLink)
        return juce::Result::fail ("The archive has no readable entry for " + file.getFullPathName());

    // O_EXCL makes this fail if anything has the name already, a symbolic link included, so
    // nothing existing is written to. The mode is narrowed by the process's umask.
    const int descriptor = open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

    if (descriptor < 0)
        return juce::Result::fail ("Could not write " + file.getFullPathName() + ": "
                                   + juce::String (std::strerror (errno)));

    std::vector<char> buffer (chunkSize);
    auto checksum = crc32 (0, nullptr, 0);
    juce::int64 written = 0;
    juce::String failure;

    // Never more than it declared, whatever the stream would give.
    while (written < entry.uncompressedSize && failure.isEmpty())
    {
        // An entry of 100,000 bytes is asked for as 65,536 and then 34,464.
        const auto wanted = (int) std::min<juce::int64> (chunkSize, entry.uncompressedSize - written);
        const auto got = input->read (buffer.data(), wanted);

        // Asked before the result of the read is judged, so that a stop is not reported as missing
        // data.
        if (StopWanted())
            failure = "stopped";
        else if (got <= 0)
            failure = ReasonForMissingData (archive);

        // A write may take only part of the bytes, so it goes on from where it got to; one
        // interrupted by a signal is tried again.
        for (int done = 0; failure.isEmpty() && done < got;)
            if (const auto now = write (descriptor, buffer.data() + done, (size_t) (got - done)); now > 0)
                done += (int) now;
            else if (now < 0 && errno != EINTR)
                failure = juce::String (std::strerror (errno));

        if (failure.isEmpty())
        {
            checksum = crc32 (checksum, reinterpret_cast<const Bytef*> (buffer.data()), (uInt) got);
            written += got;
        }
    }

    // Closed whatever happened before, and its result counts, because some file systems report a
    // failed write only here. An earlier failure keeps its own message.
    if (close (descriptor) != 0 && failure.isEmpty())
        failure = juce::String (std::strerror (errno));

    // An empty entry never enters the loop, so its checksum must be the starting value, zero.
    if (failure.isEmpty() && checksum != entry.checksum)
        failure = "its bytes are not those of its checksum";

    return failure.isEmpty() ? juce::Result::ok()
                             : juce::Result::fail ("Could not write " + file.getFullPathName() + ": " + failure);
}

// The target folder may not exist yet, and free space can only be asked of something that does.
// The root is its own parent, which ends the loop.
juce::File ExistingFolderOf (juce::File folder)
{
    while (! folder.isDirectory() && folder != folder.getParentDirectory())
        folder = folder.getParentDirectory();

    return folder;
}
}

// Looks at the text of the name only. Just a whole step of ".." is refused: "a..b/c" passes, but
// "a/../b" does not, although it would stay inside.
bool IsSafeZipEntry (const ZipArchive::Entry& entry)
{
    const auto path = entry.filename.replaceCharacter ('\\', '/');

    return ! entry.isSymbolicLink && path.isNotEmpty() && ! path.startsWithChar ('/')
           && ! juce::StringArray::fromTokens (path, "/", {}).contains ("..");
}

bool IsZipFolderEntry (const ZipArchive::Entry& entry)
{
    return entry.filename.endsWithChar ('/') || entry.filename.endsWithChar ('\\');
}

// Goes by declared sizes alone, before anything is unpacked. That is enough because the writers
// here never write more than an entry declares.
juce::Result CheckZip (const ZipArchive& archive, const juce::File& folder)
{
    if (archive.GetProblem().isNotEmpty())
        return juce::Result::fail (archive.GetProblem());

    if (archive.getNumEntries() == 0)
        return juce::Result::fail ("The archive is empty or unreadable");

    juce::int64 total = 0;

    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto& entry = *archive.getEntry (i);
        const auto size = entry.uncompressedSize;

        if (size > mostUnpackedEntryBytes)
            return juce::Result::fail ("The archive entry " + QuotedZipName (entry.filename)
                                       + " would unpack to more than "
                                       + juce::File::descriptionOfSizeInBytes (mostUnpackedEntryBytes));

        // Divided rather than multiplied, so that a large size cannot overflow. The division
        // rounds down, which lets through an entry just above the ratio.
        if (size > smallEntry && size / mostCompressionRatio > entry.compressedSize)
            return juce::Result::fail ("The archive entry " + QuotedZipName (entry.filename)
                                       + " would unpack to more than " + juce::String (mostCompressionRatio)
                                       + " times its size");

        // Compared after each addition, so the sum never gets further past the limit than one
        // entry, whose size was bounded above.
        if ((total += size) > mostUnpackedBytes)
            return juce::Result::fail ("The archive would unpack to more than "
                                       + juce::File::descriptionOfSizeInBytes (mostUnpackedBytes));
    }

    // Catches what the check of single entries lets pass, such as a great many small ones that
    // each unpack to far more than they take.
    if (total > unpackedBytesOfAnyRatio && total / mostArchiveRatio > archive.getTotalSize())
        return juce::Result::fail ("The archive would unpack to more than " + juce::String (mostArchiveRatio)
                                   + " times its size");

    // Zero means that the free space is not known, and the check is then left out. An archive that
    // unpacks to 100 MB needs 164 MB free.
    if (const auto free = ExistingFolderOf (folder).getBytesFreeOnVolume(); free > 0 && total + spareDiskBytes > free)
        return juce::Result::fail ("The archive would unpack to " + juce::File::descriptionOfSizeInBytes (total)
                                   + ", more than the disk has room for");

    return juce::Result::ok();
}

juce::Result ExtractZipEntry (const ZipArchive& archive, int index, const juce::File& target)
{
    const auto* entry = archive.getEntry (index);
    const auto input = archive.createStreamForEntry (index);

    if (entry == nullptr || input == nullptr || entry->isSymbolicLink)
        return juce::Result::fail ("The archive has no readable entry for " + target.getFileName());

    bool cutShort = false; ///< This entry's own bytes ended before its size, which a failed read of the file explains.
    // Answers false when the bytes end early, the output fails or the checksum differs. It reads
    // on from where the stream stands and never rewinds it, so it can serve for one run only.
    const auto write = [&] (juce::OutputStream& output)
    {
        std::vector<char> buffer (1 << 16);
        auto checksum = crc32 (0, nullptr, 0);
        juce::int64 written = 0;

        while (written < entry->uncompressedSize)
        {
            const auto wanted =
                (int) std::min<juce::int64> ((juce::int64) buffer.size(), entry->uncompressedSize - written);
            const auto got = input->read (buffer.data(), wanted);

            if (got <= 0)
            {
                cutShort = true;
                return false;
            }

            if (! output.write (buffer.data(), (size_t) got))
                return false;

            checksum = crc32 (checksum, reinterpret_cast<const Bytef*> (buffer.data()), (uInt) got);
            written += got;
        }

        return checksum == entry->checksum;
    };

    const auto result = ReplaceFile (target, write);

    // Replaces the message only when this entry's bytes ran out and the archive's file did fail to
    // read. Any other failure, such as one of the output, keeps the result that ReplaceFile gave.
    if (result.failed() && cutShort && ! StopWanted() && archive.GetReadError().isNotEmpty())
        return juce::Result::fail ("Could not write " + target.getFullPathName() + ": "
                                   + ReasonForMissingData (archive));

    return result;
}

juce::Result UnpackZipEntries (const ZipArchive& archive, const std::vector<ZipPlacement>& placements,
                               const std::function<void (const juce::String&)>& onFailure, int& numPlaced)
{
    numPlaced = 0;
    // Hidden files that still await their names. The pointers lead into the caller's placements,
    // which must stay unchanged until the end.
    std::vector<std::pair<juce::File, const ZipPlacement*>> written;
    std::vector<juce::File> madeFolders; ///< Each after the one that holds it.
    juce::File lastFolder;

    // Files already renamed have been taken out of the list by then and keep their places. Folders
    // go in reverse, so inner ones first, and rmdir removes only empty ones.
    const auto giveUp = [&] (const juce::Result& why)
    {
        for (const auto& [file, placement] : written)
            file.deleteFile();

        // A folder left empty would show as a collection that was never imported; one that holds anything stays.
        for (auto folder = madeFolders.rbegin(); folder != madeFolders.rend(); ++folder)
            rmdir (folder->getFullPathName().toRawUTF8());

        return why;
    };

    const auto createFolders = [&] (const juce::File& folder)
    {
        // Has to be gathered before the folders are made. For a/b/c where only a exists it holds
        // c, then b; added in reverse, b comes before c. They are noted even when making them
        // failed, as some may exist by then.
        std::vector<juce::File> missing;

        for (auto level = folder; ! level.exists() && level != level.getParentDirectory();
             level = level.getParentDirectory())
            missing.push_back (level);

        const auto result = CreateFolders (folder);
        madeFolders.insert (madeFolders.end(), missing.rbegin(), missing.rend());
        return result;
    };

    // True means that all work should end. Without a callback each failure does that; with one,
    // the failure is reported and the next entry follows.
    const auto failed = [&] (const juce::Result& why)
    { return onFailure == nullptr || (onFailure (why.getErrorMessage()), false); };

    for (const auto& placement : placements)
    {
        if (StopWanted())
            return giveUp (juce::Result::fail ("Stopped unpacking the archive"));

        const auto& entry = *archive.getEntry (placement.index);
        const bool isFolder = IsZipFolderEntry (entry);
        const auto folder = isFolder ? placement.target : placement.target.getParentDirectory();

        // Most entries go where the one before went.
        auto result = folder == lastFolder ? juce::Result::ok() : createFolders (folder);
        // A folder that could not be made is forgotten, so the next entry for it tries again
        // instead of taking it as there.
        lastFolder = result.wasOk() ? folder : juce::File();

        if (result.wasOk() && isFolder)
        {
            ++numPlaced;
            continue;
        }

        // In the same folder as the target, so that the later rename stays on one volume; the
        // random part keeps the names apart.
        const auto hidden = folder.getChildFile ("." + juce::Uuid().toString() + ".tmp");

        if (result.wasOk() && (result = WriteEntry (archive, placement.index, hidden)).wasOk())
        {
            written.emplace_back (hidden, &placement);
            continue;
        }

        // Whatever a failed write left is removed here, since the file is not in the list that
        // giveUp clears.
        hidden.deleteFile();

        // Asked before the failure is reported, because a stop makes WriteEntry fail too and is no
        // fault of the entry.
        if (StopWanted())
            return giveUp (juce::Result::fail ("Stopped unpacking the archive"));

        if (failed (result))
            return giveUp (result);
    }

    if (written.empty())
        return juce::Result::ok();

    // Their bytes reach the disk before any name leads to them.
    SyncDiskOf (written.front().first);

    for (size_t i = 0; i < written.size(); ++i)
    {
        const auto& [hidden, placement] = written[i];

        if (StopWanted())
        {
            // Those before this one have been renamed or have failed, so giveUp is left with only
            // the files still hidden. The names bound above refer into the list and must not be
            // used after it is erased from.
            written.erase (written.begin(), written.begin() + (std::ptrdiff_t) i);
            return giveUp (juce::Result::fail ("Stopped unpacking the archive"));
        }

        // Replaces a file that is already there in one step, so the target holds either the old
        // bytes or all of the new.
        if (std::rename (hidden.getFullPathName().toRawUTF8(), placement->target.getFullPathName().toRawUTF8()) == 0)
        {
            ++numPlaced;
            continue;
        }

        const auto why = juce::Result::fail ("Could not write " + placement->target.getFullPathName() + ": "
                                             + juce::String (std::strerror (errno)));
        hidden.deleteFile();

        if (failed (why))
        {
            // Takes out the failed one as well, whose hidden file is gone already: when the third
            // of five fails, the last two remain for giveUp to delete.
            written.erase (written.begin(), written.begin() + (std::ptrdiff_t) i + 1);
            return giveUp (why);
        }
    }

    // And the new names reach it too.
    SyncDiskOf (written.front().second->target.getParentDirectory());
    return juce::Result::ok();
}

juce::Result ExtractZip (const ZipArchive& archive, const juce::File& folder)
{
    if (auto check = CheckZip (archive, folder); check.failed())
        return check;

    std::vector<ZipPlacement> placements;

    // All paths are resolved before the first write, so one entry that leads outside leaves the
    // disk untouched.
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto& entry = *archive.getEntry (i);

        // It names the target folder itself, so there is nothing to place.
        if (entry.filename == "./")
            continue;

        const auto target = IsSafeZipEntry (entry) ? ResolveInside (folder, entry.filename) : std::nullopt;

        if (! target)
            return juce::Result::fail ("The archive entry " + QuotedZipName (entry.filename)
                                       + " leads outside its folder");

        placements.push_back ({ i, *target });
    }

    int numPlaced = 0;
    // Without a callback, the first entry that fails ends the whole extraction.
    return UnpackZipEntries (archive, placements, nullptr, numPlaced);
}
