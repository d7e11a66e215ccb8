/*
 * Keeps the pitch settings from both sides of an edit and hands one set back whole, the new for
 * redo and the old for undo.
 */
#pragma once

#include "mapping/MPEManager.h"

/** A change of the pitch-bend range, or of whether it is used. */
class MPEPitchUndo final : public juce::UndoableAction
{
public:
    MPEPitchUndo (MPEManager& owner, MPEManager::PitchSettings before, MPEManager::PitchSettings after)
        : manager (owner), oldValue (before), newValue (after)
    {
    }

    bool perform() override { return Apply (newValue); }
    bool undo() override { return Apply (oldValue); }
    int getSizeInUnits() override { return 16; }

private:
    bool Apply (MPEManager::PitchSettings settings)
    {
        /* The default addUndo of false stops a replay from recording another step. */
        manager.SetPitchSettings (settings);
        return true;
    }

    MPEManager& manager;
    const MPEManager::PitchSettings oldValue, newValue;
};
