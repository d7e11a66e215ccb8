#pragma once

#include "presets/PresetFiles.h"

#include <juce_data_structures/juce_data_structures.h>

/** A collection's tree holds one node for each category, typed by its folder's name, and in those one node for each
    preset, typed by its file's stem. These are the properties of a preset's node, as collection files spell them.
*/
namespace PresetNodeIds
{
inline const juce::Identifier id { "id" };
inline const juce::Identifier type { "presetType" };
inline const juce::Identifier keywords { "optionalKeywords" };
inline const juce::Identifier displayName { "displayName" };
inline const juce::Identifier version { "preset_File_Version" };
inline const juce::Identifier location { "location" };
inline const juce::Identifier fileDate { "file_date" };
inline const juce::Identifier isFactory { "isfactorypreset" };
inline const juce::Identifier fakeDeleted { "bFakeDeleted" };
}

void SetNodeHeader (juce::ValueTree& node, const PresetHeader& header);
void SetNodeFile (juce::ValueTree& node, const juce::String& location, juce::Time modified);

/** Marks the preset as deleted. Only a node that points at the factory file outlasts a scan. */
void HideNode (juce::ValueTree& node, const juce::String& factoryLocation);

/** Takes the node out of its category, if it is still in one. */
void RemoveNode (const juce::ValueTree& node);

/** Every preset node of a collection's tree, in order. */
std::vector<juce::ValueTree> GetPresetNodes (const juce::ValueTree& presetTree);

/** True when there were any. */
bool RemoveEmptyCategories (juce::ValueTree& presetTree);

/** As getChildWithName, for a name that may be empty. */
juce::ValueTree FindChildNode (const juce::ValueTree& parent, const juce::String& name);
