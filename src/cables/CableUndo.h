#pragma once

#include <ModuleTypes.h>

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

class Cable;
class CableMgr;
class PSCore;
class PSJack;

/** Undoes connecting, disconnecting or recolouring a cable. It names each end by its multi-jack's name and its place
    there (or, for a jack in no multi-jack, by the jack's own name and -1), as jacks and cables are made anew.
*/
class CableUndo final : public juce::UndoableAction
{
public:
    enum TCableUndoType
    {
        connect,
        disconnect,
        colourChange
    };

    /** For a change that was already made: the first perform does nothing. */
    CableUndo (PSCore& instance, TCableUndoType type, Handle jack1ID, Handle jack2ID, juce::Colour colour);

    /** Recolours the cable at its first perform. */
    CableUndo (PSCore& instance, Cable& cable, juce::Colour newColour);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 48; }

    /** Where a record finds a jack again. */
    struct End
    {
        juce::String name;
        int index = -1;

        static End Of (const PSJack* jack);
        PSJack* Find (CableMgr& manager) const;
    };

private:
    CableMgr* GetCableMgr() const;
    void Reconnect (CableMgr& manager, PSJack& jack1, PSJack& jack2) const;
    static Cable* CableAt (PSJack* jack1, PSJack* jack2);

    PSCore& core;
    End end1, end2;
    TCableUndoType undoType;
    juce::Colour oldColour, newColour;
    bool skipFirstPerform;
};
