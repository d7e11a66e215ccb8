#include "app/PSCore.h"
#include "gui/GuiManager.h"
#include "presets/PresetDB.h"
#include "presets/PresetFiles.h"
#include "presets/PresetManager.h"
#include "support/Text.h"

#include <PSHost.h>

bool PSHost::PSModule_SaveUserPreset (const char* category, const char* name)
{
    auto* gui = core.gui.get();

    if (gui == nullptr || gui->presetManager == nullptr)
        return false;

    auto& manager = *gui->presetManager;
    TPresetStruct preset;
    preset.collection = PD_USER_PRESET_FOLDER;
    preset.category = FromLatin1 (category, mostPresetNameCharacters);
    preset.name = FromLatin1 (name, mostPresetNameCharacters);
    preset.displayName = preset.name;
    preset.optionalKeywords = manager.curKeywords;
    preset.presetType = manager.curPresetType != presetTypeAll ? manager.curPresetType : (int) presetTypeInstrument;

    // A name that leaves no file name would make a hidden file.
    if (juce::File::createLegalFileName (preset.name).isEmpty())
        return false;

    preset.location = PresetManager::GetFilePathForSave (preset.collection, preset.category, preset.name, true);

    if (preset.location.isEmpty())
        return false;

    // Saving again under the same name replaces that preset, and keeps its ID.
    if (TPresetStruct listed; manager.presetDB.GetPresetByPath (preset.location, listed))
        preset.presetID = listed.presetID;
    else
        preset.presetID = juce::Uuid().toString();

    return manager.SavePreset (preset, true, true);
}
