#pragma once

#include "presets/TPresetStruct.h"

#include <juce_data_structures/juce_data_structures.h>

/** The record of the current preset as a processor state and the settings keep it: a child tree "curpreset". */
juce::ValueTree PresetRecordToTree (const TPresetStruct& preset);

/** Each field that the tree lacks keeps its value. */
void ReadPresetRecord (const juce::ValueTree& tree, TPresetStruct& preset);
