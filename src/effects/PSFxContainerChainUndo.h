#pragma once

#include <juce_data_structures/juce_data_structures.h>

class PSComponent;
class PSFxContainer;

/** The ids of a chain's slots, in slot order. */
using PSFXChainUndoData = std::vector<juce::Uuid>;

/** A new order of the effects in one chain. Undo and redo bring the slots back, holes included, and tell the module. */
class PSFxContainerChainUndo final : public juce::UndoableAction
{
public:
    PSFxContainerChainUndo (PSFxContainer& section, int chain, PSFXChainUndoData before, PSFXChainUndoData after);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 41; }

private:
    void Apply (const PSFXChainUndoData& ids) const;

    juce::WeakReference<PSComponent> ownerSection;
    int chainIndex;
    PSFXChainUndoData slotsBefore, slotsAfter;
    bool skipFirstPerform = true;
};
