#pragma once

#include "controls/display/editors/PSGuiEnvelope.h"

/** One finished drag of an envelope's node. It finds the envelope by name, and so outlives it. */
class PSEnvelopeUndo final : public juce::UndoableAction
{
public:
    using Values = PSGuiEnvelope::SegmentValues;

    PSEnvelopeUndo (PSCore& instance, const juce::String& name, int segment, Values from, Values to)
        : core (instance), envelopeName (name), segmentIndex (segment), before (from), after (to)
    {
    }

    bool perform() override { return Apply (after); }
    bool undo() override { return Apply (before); }
    int getSizeInUnits() override { return sizeInUnits; }

private:
    static constexpr int sizeInUnits = 56;

    bool Apply (Values values) const;

    PSCore& core;
    const juce::String envelopeName;
    const int segmentIndex;
    const Values before, after;
};
