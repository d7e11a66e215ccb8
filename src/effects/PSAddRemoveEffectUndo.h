#pragma once

#include <juce_data_structures/juce_data_structures.h>

class PSComponent;
class PSFxContainer;

/** What it takes to make an effect again: where it was, its ids and its controls' values. */
struct PSAddRemoveEffectUndoData
{
    int chainIndex = 0;
    int slotIndex = -1;
    juce::Uuid instanceUuid = juce::Uuid::null();
    juce::Uuid typeUuid = juce::Uuid::null();
    juce::ValueTree effectState { "effectState" };
};

/** An effect that the module added or removed. Undo and redo ask the module to delete it or make it again, with the
    same id, and then give it its values back.
*/
class PSAddRemoveEffectUndo final : public juce::UndoableAction
{
public:
    enum class ActionType
    {
        add,
        remove
    };

    PSAddRemoveEffectUndo (PSFxContainer& section, ActionType type, const PSAddRemoveEffectUndoData& data);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 85; }

    /** Shared with the section while a chain preset loads, which gives the effect a fresh id. */
    std::shared_ptr<PSAddRemoveEffectUndoData> GetData() const { return record; }

private:
    void Create();
    void Delete();
    PSFxContainer* Section() const;

    juce::WeakReference<PSComponent> ownerSection;
    ActionType action;
    std::shared_ptr<PSAddRemoveEffectUndoData> record;
    bool skipFirstPerform = true;
};
