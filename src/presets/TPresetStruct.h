#pragma once

#include <juce_core/juce_core.h>

/** Stored in preset files by number. */
enum TPresetType : int
{
    presetTypeAll = 0, ///< As a filter, every type; in a record, none.
    presetTypeEffect = 1,
    presetTypeInstrument = 2
};

/** One preset as the database reports it. */
struct TPresetStruct
{
    juce::String collection;
    juce::String category;
    juce::String name;
    juce::String displayName;
    juce::String location; ///< The file's full path; empty when the file is gone.
    juce::String optionalKeywords;
    juce::String presetID; ///< 32 hexadecimal digits, the same across scans of the file.
    int presetType = presetTypeAll;
    bool editedFactoryPreset = false; ///< The file is the user's copy of a factory preset.
    bool fakeDeleted = false;         ///< A factory preset that the user deleted: hidden, but still on disk.

    bool operator== (const TPresetStruct&) const = default;
};
