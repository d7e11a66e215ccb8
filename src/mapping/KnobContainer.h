/*
 * Creates, owns and lays out the knobs of one table cell, centred as a group.
 */
#pragma once

#include "mapping/ControllerMinMaxKnob.h"

/** A table cell with one or two small knobs side by side. */
class KnobContainer final : public juce::Component
{
public:
    ControllerMinMaxKnob& AddKnob (PSCore& core, const juce::String& knobName, bool showNameInTooltip)
    {
        auto& knob = *knobs.add (std::make_unique<ControllerMinMaxKnob> (&core, showNameInTooltip));
        knob.setName (knobName);
        addAndMakeVisible (knob);
        return knob;
    }

    void resized() override
    {
        constexpr int top = 5, gap = 2;
        /* A height of 24 gives knobs of 15. In a width of 80, two of them start at 25 and 42, and
           a single one at 33. */
        const int side = getHeight() - 9;

        for (int i = 0; i < knobs.size(); ++i)
            knobs[i]->setBounds (getWidth() / 2 - knobs.size() * side / 2 + i * (side + gap), top, side, side);
    }

    juce::OwnedArray<ControllerMinMaxKnob> knobs;
};
