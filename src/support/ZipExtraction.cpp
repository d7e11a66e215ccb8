#include "support/ZipExtraction.h"

#include "support/SafeFile.h"
#include "support/SafeNames.h"

namespace
{
bool HasReadableName (const juce::ZipFile::ZipEntry& entry)
{
    return juce::CharPointer_UTF8::isValidString (entry.filename.toRawUTF8(), std::numeric_limits<int>::max());
}
}

bool HasReadableNames (const juce::ZipFile& archive)
{
    for (int i = 0; i < archive.getNumEntries(); ++i)
        if (! HasReadableName (*archive.getEntry (i)))
            return false;

    return true;
}

bool IsSafeZipEntry (const juce::ZipFile::ZipEntry& entry)
{
    if (! HasReadableName (entry))
        return false;

    const auto path = entry.filename.replaceCharacter ('\\', '/');

    return ! entry.isSymbolicLink && path.isNotEmpty() && ! path.startsWithChar ('/')
           && ! juce::StringArray::fromTokens (path, "/", {}).contains ("..");
}

bool IsZipFolderEntry (const juce::ZipFile::ZipEntry& entry)
{
    return entry.filename.endsWithChar ('/') || entry.filename.endsWithChar ('\\');
}

juce::Result ExtractZipEntry (juce::ZipFile& archive, int index, const juce::File& target)
{
    const auto* entry = archive.getEntry (index);
    const std::unique_ptr<juce::InputStream> input (archive.createStreamForEntry (index));

    if (entry == nullptr || input == nullptr || entry->isSymbolicLink)
        return juce::Result::fail ("The archive has no readable entry for " + target.getFileName());

    const auto size = entry->uncompressedSize;

    return ReplaceFile (target, [&] (juce::OutputStream& output)
                        { return size == 0 || output.writeFromInputStream (*input, size) == size; });
}

juce::Result ExtractZip (juce::ZipFile& archive, const juce::File& folder)
{
    if (archive.getNumEntries() == 0 || ! HasReadableNames (archive))
        return juce::Result::fail ("The archive is empty or unreadable");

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
