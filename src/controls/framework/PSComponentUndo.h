#pragma once

#include <juce_data_structures/juce_data_structures.h>

class PSCore;

/** One change of a control's value. */
class PSComponentUndo final : public juce::UndoableAction
{
public:
    PSComponentUndo (PSCore* instance, const juce::String& name, double from, double to, bool isApplied);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 40; }

private:
    bool Apply (double value) const;

    PSCore* const core;
    const juce::String controlName;
    const double oldValue;
    const double newValue;
    bool alreadyApplied;
};
