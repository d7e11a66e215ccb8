// The archives that the store delivers: modules, skins and preset collections.
#include "FuzzSupport.h"

#include "support/ZipExtraction.h"

#include <TestFiles.h>

void WriteSeeds (const juce::File& folder)
{
    const ZipItem glass { "Pads/Glass.preset", juce::MemoryBlock ("glass", 5) };
    const ZipItem low { "Pads/Deep/Low.preset", juce::MemoryBlock ("low", 3) };
    const ZipItem link { "Pads/link", juce::MemoryBlock ("Glass.preset", 12), true };
    WriteSeed (folder, "collection.zip", BytesOf (WriteZip (FuzzFile ("collection.zip"), { glass, low })));
    WriteSeed (folder, "link.zip", BytesOf (WriteZip (FuzzFile ("link.zip"), { glass, link })));
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const ZipArchive archive (juce::MemoryBlock (data, size));
    const auto folder = FuzzFile ("unpacked");
    folder.deleteRecursively();

    std::ignore = ExtractZip (archive, folder);

    for (int i = 0; i < archive.getNumEntries(); ++i)
        if (const auto* entry = archive.getEntry (i);
            entry != nullptr && IsSafeZipEntry (*entry) && ! IsZipFolderEntry (*entry))
            std::ignore = ExtractZipEntry (archive, i, FuzzFile ("one entry"));

    // Nothing may land outside the folder it was unpacked into.
    for (const auto& file : FuzzFile ({}).findChildFiles (juce::File::findFilesAndDirectories, false))
        if (file != folder && file.getFileName() != "one entry")
            std::abort();

    return 0;
}
