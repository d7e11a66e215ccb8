#pragma once

#include "TestFiles.h"

#include "presets/PresetDB.h"
#include "support/BoundedValueTree.h"

/** A preset file's bytes: a header, and a panel state with that many control values. */
inline juce::MemoryBlock PresetBytes (const juce::String& name, const juce::String& keywords = {},
                                      int type = presetTypeInstrument, int numControls = 2)
{
    juce::ValueTree panel ("pd");

    for (int i = 0; i < numControls; ++i)
        panel.setProperty (juce::String ("control") + juce::String (i), i * 0.01, nullptr);

    return ValueTreeToBytes ({ "main",
                               { { "preset_File_Version", 1 },
                                 { "presetName", name },
                                 { "presetType", type },
                                 { "optionalKeywords", keywords } },
                               { panel } });
}

/** The file of "Collection/Category/Name" under the factory root. */
inline juce::File FactoryPresetFile (const juce::String& place)
{
    return PresetDB::GetFactoryPresetFolder() + place + ".nbvexpreset";
}

/** The same under the default user root. */
inline juce::File UserPresetFile (const juce::String& place)
{
    return PresetDB::GetDefaultPresetFolder() + place + ".nbvexpreset";
}

/** Writes a preset that is named like its file. */
inline juce::File WritePreset (const juce::File& file, const juce::String& keywords = {},
                               int type = presetTypeInstrument)
{
    return WriteFile (file, PresetBytes (file.getFileNameWithoutExtension(), keywords, type));
}
