// The index of a preset collection, which the database reads when it starts.
#include "FuzzSupport.h"

#include "presets/PresetDB.h"

#include <Instance.h>

namespace
{
struct Listener final : juce::ActionListener
{
    void actionListenerCallback (const juce::String&) override {}
};

/** The demo's presets are installed, but no instance holds the database, so each input starts a new one. No module is
    ever loaded: the fuzzer would go on clearing the coverage counters of one that was unloaded. */
juce::File CollectionFile()
{
    static const auto file = []
    {
        FuzzSandbox();
        PSPrefs::Retain (ProductIdentity::Instrument());
        BuiltFile ("demo/presets").copyDirectoryTo (PresetDB::GetFactoryPresetFolder());
        Listener listener;
        auto& database = PresetDB::Attach (&listener);
        const auto path = database.GetUserPresetPath();
        PresetDB::Detach (&listener);
        return juce::File (path).getChildFile ("Fuzzed.presetdb");
    }();

    return file;
}

void LoadAndSave()
{
    Listener listener;
    auto& database = PresetDB::Attach (&listener);
    database.Load();
    std::ignore = WaitUntil ([&] { return ! database.IsScanning(); });
    PresetDB::Detach (&listener);
}
}

void WriteSeeds (const juce::File& folder)
{
    CollectionFile();
    LoadAndSave();

    for (const auto& file :
         CollectionFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.presetdb"))
        WriteSeed (folder, file.getFileName(), BytesOf (file));
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    WriteFuzzFile (CollectionFile(), data, size);
    LoadAndSave();
    CollectionFile().deleteFile();
    return 0;
}
