// A preset file, as the browser, the drop list or the next and previous buttons load it, and as the scanner reads it.
#include "FuzzSupport.h"

#include "presets/PresetDB.h"
#include "presets/PresetFiles.h"
#include "presets/PresetManager.h"

#include <Instance.h>

namespace
{
juce::File PresetFile()
{
    return FuzzFile ("Fuzzed." + PSPrefs::get()->identity.presetWord);
}
}

void WriteSeeds (const juce::File& folder)
{
    // The first call starts the demo, so a preset manager exists before anything is loaded or
    // saved.
    auto& presets = *FuzzInstance().gui().presetManager;
    presets.LoadPreset (0);
    DeliverMessages();

    TPresetStruct preset;
    preset.collection = "Fuzz";
    preset.category = "Pads";
    preset.name = preset.displayName = "Glass";
    preset.presetType = presetTypeInstrument;
    preset.presetID = juce::Uuid().toString();
    // The path is made from the collection, category and name, which must therefore be set before
    // this line.
    preset.location = PresetManager::GetFilePathForSave (preset.collection, preset.category, preset.name, true);

    if (! presets.SavePreset (preset, true, true))
        std::abort();

    WriteSeed (folder, "saved", BytesOf (preset.location));
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& instance = FuzzInstance();
    const auto file = WriteFuzzFile (PresetFile(), data, size);

    // The header is read on its own first, so that reader meets the input even when the load below
    // refuses it. Both results are ignored: a refused file is an ordinary outcome, and the note is
    // then played on whatever state the instance is in.
    std::ignore = ReadPresetHeader (file);
    std::ignore = instance.gui().presetManager->LoadPreset (file.getFullPathName(), true);
    PlayNote (instance);

    DeliverMessages();
    instance.gui().undoManager.clearUndoHistory();
    return 0;
}
