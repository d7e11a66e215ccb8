/*
 * Holds an effect's values from both sides of an edit, so that either set can be loaded into the
 * effect with that id.
 */
#pragma once

#include <juce_data_structures/juce_data_structures.h>

class PSComponent;
class PSFxContainer;

/** New values of an effect's controls, as its panel saves them. */
class PSFxSetEffectPropertiesUndo final : public juce::UndoableAction
{
public:
    PSFxSetEffectPropertiesUndo (PSFxContainer& section, const juce::Uuid& effect, juce::ValueTree before,
                                 juce::ValueTree after, bool skipFirst);

    bool perform() override;
    bool undo() override;

private:
    bool Load (const juce::ValueTree& values) const;

    /* Turns null once the section is deleted, since the record does not own it. */
    juce::WeakReference<PSComponent> ownerSection;
    juce::Uuid effectUuid;
    juce::ValueTree valuesBefore, valuesAfter;
    bool skipFirstPerform;
};
