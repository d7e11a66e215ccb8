/*
 * Decides whether a dropped zip can be imported as presets, and under which proposed name. Check
 * queues the work and CheckArchive does it: it tests the archive as a whole, then walks the
 * entries, and last judges the folder layout by the first preset found. A non-empty reason means
 * refusal, while a stopped verdict says nothing about the archive.
 */
#include "gui/ArchiveChecker.h"

#include "support/Log.h"
#include "support/ZipExtraction.h"

namespace
{
constexpr int categoryDepth = 2;   // Category/Preset
constexpr int collectionDepth = 3; // Collection/Category/Preset

/** As often as the archive's reader looks for a request to stop. */
constexpr int entriesBetweenStops = 4096;
}

void ArchiveChecker::Check (const juce::File& archive, const juce::String& presetExtension,
                            const juce::File& destination, Answer answer)
{
    // The paths are captured by value because the work can run after this call has returned.
    checks.Run (
        [archive, presetExtension, destination]
        {
            auto verdict = CheckArchive (archive, presetExtension, destination);

            if (verdict.stopped)
                Log ("Stopped checking the dropped archive " + archive.getFullPathName());

            return verdict;
        },
        std::move (answer));
}

ArchiveChecker::Verdict ArchiveChecker::CheckArchive (const juce::File& file, const juce::String& extension,
                                                      const juce::File& destination)
{
    Verdict check;
    const juce::String wrongStructure =
        "Zip file has incorrect folder structure for presets! Ensure that the category folders are at the top level of "
        "the zip file. Presets should be in the category folders.";

    const ZipArchive zip (file);
    juce::StringArray firstPreset;
    const Verdict stopped { {}, 0, {}, true };

    if (zip.WasStopped())
        return stopped;

    // An archive that cannot be read at all holds no presets; one that can, but not be unpacked, says why.
    if (zip.getNumEntries() > 0 || zip.IsRefused())
        if (const auto unpackable = CheckZip (zip, destination); unpackable.failed())
            return { unpackable.getErrorMessage() + ".", 0, {} };

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        // True at entries 0, 4096, 8192 and so on, so a request made earlier is seen before the
        // first entry.
        if (i % entriesBetweenStops == 0 && juce::Thread::currentThreadShouldExit())
            return stopped;

        const auto& entry = *zip.getEntry (i);

        // The import writes every entry, so one that leads outside the collection spoils the whole archive.
        if (! IsSafeZipEntry (entry))
            return { wrongStructure, 0, {} };

        if (! entry.filename.contains (extension))
            continue;

        // Later presets are only counted; their depth is not compared with the first one's.
        if (check.numPresets++ == 0)
        {
            // With either slash, "./Bank/Pads/A" plus the extension leaves Bank, Pads and the
            // file: three parts, so the proposed name is Bank. "Pads/A" leaves two, and the
            // archive's own file name is proposed.
            firstPreset = juce::StringArray::fromTokens (entry.filename.replaceCharacter ('\\', '/'), "/", {});
            firstPreset.removeEmptyStrings();
            firstPreset.removeString (".");
        }
    }

    if (check.numPresets == 0)
        return { "Could not find any presets in the imported zip file with file extension '" + extension + "'.",
                 0,
                 {} };

    if (firstPreset.size() == categoryDepth)
        check.proposedName = file.getFileNameWithoutExtension();
    else if (firstPreset.size() == collectionDepth)
        check.proposedName = juce::File::createFileWithoutCheckingPath (firstPreset[0]).getFileNameWithoutExtension();
    else
        check.reason = wrongStructure;

    return check;
}
