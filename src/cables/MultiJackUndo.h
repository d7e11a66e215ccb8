#pragma once

#include <ModuleTypes.h>

#include <juce_data_structures/juce_data_structures.h>

class PSCore;
class PSJack;
class PSMultiJack;

/** Undoes a multi-jack's growing or shrinking by one jack. A jack that comes back is made by the module again, and
    given its old handle and place.
*/
class MultiJackUndo final : public juce::UndoableAction
{
public:
    enum TMultiJackUndoType
    {
        addJack,
        removeJack,
        noChange
    };

    /** For a change that was already made. */
    MultiJackUndo (PSCore& instance, TMultiJackUndoType type, PSJack& jack);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 32; }

private:
    PSMultiJack* FindMultiJack() const;
    bool ReAdd (PSMultiJack& multiJack) const;

    PSCore& core;
    TMultiJackUndoType kind;
    juce::String multiJackName;
    int jackIndex;
    Handle jackID;
    bool skipFirstPerform = true;
};
