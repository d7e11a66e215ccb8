#pragma once

#include <juce_data_structures/juce_data_structures.h>

class PSComponent;
class PSFxContainer;

/** An effect that went to another chain. Undo and redo ask the module to move it back or again. */
class PSFxMoveEffectToNewChainUndo final : public juce::UndoableAction
{
public:
    struct Place
    {
        int chain, slot;
    };

    PSFxMoveEffectToNewChainUndo (PSFxContainer& section, Place from, Place to, const juce::Uuid& effect);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 153; }

private:
    bool Move (const juce::Uuid& effect, Place place) const;

    juce::WeakReference<PSComponent> ownerSection;
    Place fromPlace;
    juce::Uuid undoUuid;
    Place toPlace;
    juce::Uuid redoUuid;
    bool skipFirstPerform = true;
};
