#include "support/ZipExtraction.h"

#include "support/SafeFile.h"
#include "support/SafeNames.h"

#include <zlib.h>

namespace
{
constexpr juce::int64 smallEntry = 1 << 20;

/** Room left on the disk after the unpacked files, for everything else that writes there. */
constexpr juce::int64 spareDiskBytes = 64 << 20;

juce::File ExistingFolderOf (juce::File folder)
{
    while (! folder.isDirectory() && folder != folder.getParentDirectory())
        folder = folder.getParentDirectory();

    return folder;
}
}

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
            return juce::Result::fail ("The archive entry " + entry.filename.quoted() + " would unpack to more than "
                                       + juce::File::descriptionOfSizeInBytes (mostUnpackedEntryBytes));

        if (size > smallEntry && size / mostCompressionRatio > entry.compressedSize)
            return juce::Result::fail ("The archive entry " + entry.filename.quoted() + " would unpack to more than "
                                       + juce::String (mostCompressionRatio) + " times its size");

        if ((total += size) > mostUnpackedBytes)
            return juce::Result::fail ("The archive would unpack to more than "
                                       + juce::File::descriptionOfSizeInBytes (mostUnpackedBytes));
    }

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

            if (got <= 0 || ! output.write (buffer.data(), (size_t) got))
                return false;

            checksum = crc32 (checksum, reinterpret_cast<const Bytef*> (buffer.data()), (uInt) got);
            written += got;
        }

        return checksum == entry->checksum;
    };

    return ReplaceFile (target, write);
}

juce::Result ExtractZip (const ZipArchive& archive, const juce::File& folder)
{
    if (auto check = CheckZip (archive, folder); check.failed())
        return check;

    std::vector<std::pair<int, juce::File>> targets;

    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto& entry = *archive.getEntry (i);

        if (entry.filename == "./")
            continue;

        const auto target = IsSafeZipEntry (entry) ? ResolveInside (folder, entry.filename) : std::nullopt;

        if (! target)
            return juce::Result::fail ("The archive entry " + entry.filename.quoted() + " leads outside its folder");

        targets.emplace_back (i, *target);
    }

    for (const auto& [index, target] : targets)
    {
        auto result = IsZipFolderEntry (*archive.getEntry (index)) ? target.createDirectory()
                                                                   : ExtractZipEntry (archive, index, target);
        if (result.failed())
            return result;
    }

    return juce::Result::ok();
}
