#pragma once

#include <juce_data_structures/juce_data_structures.h>

class PSComponent;

/** Two chains that exchanged their effects. A swap undoes itself; undo and redo tell the module. */
class PSSwapEffectChainsUndo final : public juce::UndoableAction
{
public:
    PSSwapEffectChainsUndo (PSComponent& section, int a, int b);

    bool perform() override;
    bool undo() override { return perform(); }

private:
    juce::WeakReference<PSComponent> ownerSection;
    int chainA, chainB;
    bool hasPerformed = false;
};
