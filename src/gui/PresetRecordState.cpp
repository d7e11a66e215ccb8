/*
 * Converts a preset record to a "curpreset" tree and back, passing its texts through length limits
 * both ways, so that an oversized text is caught whether it comes from memory or from a stored
 * tree. The two functions are tied only by the spelling of the property names: a name changed in
 * one of them is silently skipped when reading.
 */
#include "gui/PresetRecordState.h"

#include "presets/PresetFiles.h"
#include "support/Text.h"

namespace
{
/** A path needs no more; the framework's own paths stop at the system's limit too. */
constexpr int mostPathCharacters = 4096;

/** The settings file is read at every start, so a huge text there would slow every start. */
TPresetStruct Limited (TPresetStruct preset)
{
    for (auto* name : { &preset.collection, &preset.category, &preset.name, &preset.displayName, &preset.presetID })
        *name = LimitLength (*name, mostPresetNameCharacters);

    preset.location = LimitLength (preset.location, mostPathCharacters);
    preset.optionalKeywords = LimitLength (preset.optionalKeywords, mostPresetKeywordCharacters);
    return preset;
}
}

juce::ValueTree PresetRecordToTree (const TPresetStruct& whole)
{
    // Limits a copy, so the caller's record keeps its full texts.
    const auto preset = Limited (whole);
    juce::ValueTree tree ("curpreset");
    tree.setProperty ("file_location", preset.location, nullptr);
    tree.setProperty ("preset_ID", preset.presetID, nullptr);
    tree.setProperty ("displayName", preset.displayName, nullptr);
    tree.setProperty ("name", preset.name, nullptr);
    tree.setProperty ("category", preset.category, nullptr);
    tree.setProperty ("collection", preset.collection, nullptr);
    tree.setProperty ("keywords", preset.optionalKeywords, nullptr);
    // The same path under a second name; a reader that knows either one finds it, and
    // ReadPresetRecord lets this one win.
    tree.setProperty ("location", preset.location, nullptr);
    tree.setProperty ("presetType", preset.presetType, nullptr);
    tree.setProperty ("bIsDeletedFactoryPreset", preset.fakeDeleted, nullptr);
    tree.setProperty ("bIsEditedFactoryPreset", preset.editedFactoryPreset, nullptr);
    return tree;
}

void ReadPresetRecord (const juce::ValueTree& tree, TPresetStruct& preset)
{
    const auto read = [&tree] (const char* name, auto& field)
    {
        // The cast turns a value stored as another type, such as a number kept as text, into the
        // field's own type.
        if (tree.hasProperty (name))
            field = static_cast<std::decay_t<decltype (field)>> (tree[name]);
    };

    // The later name wins where both are there.
    read ("file_location", preset.location);
    read ("location", preset.location);
    read ("preset_ID", preset.presetID);
    read ("displayName", preset.displayName);
    read ("name", preset.name);
    read ("category", preset.category);
    read ("collection", preset.collection);
    read ("keywords", preset.optionalKeywords);
    read ("presetType", preset.presetType);
    read ("bIsDeletedFactoryPreset", preset.fakeDeleted);
    read ("bIsEditedFactoryPreset", preset.editedFactoryPreset);
    // Limits the whole record, including fields that the tree lacked.
    preset = Limited (preset);
}
