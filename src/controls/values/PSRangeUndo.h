#pragma once

#include "controls/values/ValueSpan.h"

#include <juce_data_structures/juce_data_structures.h>

class PSCore;

/** A change of a range control that has already been made. It finds the control again by its name. */
class PSRangeUndo final : public juce::UndoableAction
{
public:
    PSRangeUndo (PSCore& instance, const juce::String& name, ValueSpan from, ValueSpan to)
        : core (instance), controlName (name), oldRange (from), newRange (to)
    {
    }

    bool perform() override { return std::exchange (alreadyApplied, false) || Apply (newRange); }
    bool undo() override { return Apply (oldRange); }
    int getSizeInUnits() override { return 40; }

private:
    bool Apply (ValueSpan range) const;

    PSCore& core;
    const juce::String controlName;
    const ValueSpan oldRange, newRange;
    bool alreadyApplied = true;
};
