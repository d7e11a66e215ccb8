#pragma once

#include "mapping/ControlMapping.h"

#include <juce_data_structures/juce_data_structures.h>

class ControlMappingManager;

/** The adding, removal or change of one mapping, which has been made already. */
class ControllerMappingUndo final : public juce::UndoableAction
{
public:
    /** Nothing before is an addition, and nothing after a removal. */
    using State = std::optional<ControlMapping::MapData>;

    ControllerMappingUndo (ControlMappingManager& owner, State before, State after)
        : manager (owner), record (std::move (before)), newRecord (std::move (after))
    {
    }

    bool perform() override { return std::exchange (skipNextPerform, false) || Apply (record, newRecord); }
    bool undo() override { return Apply (newRecord, record); }
    int getSizeInUnits() override { return 104; }

private:
    bool Apply (const State& from, const State& to);

    ControlMappingManager& manager;
    const State record, newRecord;
    bool skipNextPerform = true;
};
