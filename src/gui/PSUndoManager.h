#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** An instance's undo history. Message thread. */
class PSUndoManager final : public juce::UndoManager
{
public:
    /** Begins a named step, unless a batch is open: what follows then joins that. */
    void BeginStep (const juce::String& name)
    {
        if (batchDepth < 1 && ! isPerformingUndoRedo())
            beginNewTransaction (name);
    }

    /** Performs the action and adds it to the current step. One made during an undo or redo is dropped unperformed. */
    bool Record (std::unique_ptr<juce::UndoableAction> action)
    {
        return ! isPerformingUndoRedo() && perform (action.release());
    }

    void StartBatch (const juce::String& name)
    {
        BeginStep (name);
        ++batchDepth;
    }

    void EndBatch() { batchDepth = std::max (batchDepth - 1, 0); }

    /** How many batches are open. */
    int batchDepth = 0;
};
