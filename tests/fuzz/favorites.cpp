// The user's lists of starred and recently used presets.
#include "FuzzSupport.h"

#include "presets/PresetDB.h"
#include "support/FileWriter.h"

#include <Instance.h>

namespace
{
PresetDB& Database()
{
    FuzzInstance();
    return *zePresetDB;
}

/** Once the last input's lists are written back: a write that waits would be read in place of the next input. */
juce::File ListsFile()
{
    const juce::File file (Database().GetUserPresetPath() + "Favorites-And-Recents.xml");
    FileWriter::WaitUntilWritten (file);
    return file;
}
}

void WriteSeeds (const juce::File& folder)
{
    auto& database = Database();

    const auto factory = juce::File (PresetDB::GetFactoryPresetFolder())
                             .findChildFiles (juce::File::findFiles, true, "*." + PSPrefs::get()->identity.presetWord);

    // Once the scan has listed them.
    TPresetStruct found;

    if (factory.isEmpty()
        || ! WaitUntil ([&] { return database.GetPresetByPath (factory[0].getFullPathName(), found); }))
        std::abort();

    // Three recently used, and the first of them starred.
    for (int i = 0; i < std::min (3, factory.size()); ++i)
        if (database.GetPresetByPath (factory[i].getFullPathName(), found))
            database.AddRecentPreset (found.presetID, false);

    database.SetFavorite (found.presetID, true);
    database.Save (false, true);
    WriteSeed (folder, "demo.xml", BytesOf (ListsFile()));
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& database = Database();
    WriteFuzzFile (ListsFile(), data, size);
    database.LoadRecentsAndFavorites();

    // The lists are shown, and written back.
    std::ignore = database.GetFavoritePresets();
    std::ignore = database.GetRecentPresets();
    database.Save (false, true);
    DeliverMessages();
    return 0;
}
