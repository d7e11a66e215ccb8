/*
 * Draws a JUCE slider as a bar inside a border: GetBar turns the value into a pixel span counted
 * from the inner left edge, and paint shifts it past the border.
 */
#pragma once

#include "keyboards/MTKColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A flat bar that grows from the left edge, or from the centre. At least a pixel of it always shows. */
class YellowSlider final : public juce::Slider
{
public:
    YellowSlider (const juce::String& name, bool growsFromCentre) : Slider (name), bipolar (growsFromCentre)
    {
        setSliderStyle (LinearBar);
        setTextBoxStyle (NoTextBox, true, 0, 0);
    }

    void paint (juce::Graphics& g) override
    {
        const auto inner = getLocalBounds().reduced (borderWidth);
        const auto bar = GetBar (inner.getWidth());

        g.fillAll (MTKColours::panel);
        g.setColour (juce::Colours::black);
        g.fillRect (inner);
        g.setColour (MTKColours::accent);
        g.fillRect (inner.withX (inner.getX() + bar.getStart()).withWidth (bar.getLength()));
    }

private:
    static constexpr int borderWidth = 2;

    juce::Range<int> GetBar (int width) const
    {
        const auto proportion = (getValue() - getMinimum()) / getRange().getLength();

        if (! bipolar)
            return { 0, std::max ((int) (width * proportion), 1) };

        const int centre = width / 2;
        const int end = centre + (int) ((proportion - 0.5) * width);
        /* With a width of 100 the centre is 50: a proportion of 0.75 gives 50 to 75, and 0.25
           gives 25 to 51. At 0.5 the end equals the centre, and the added 1 leaves 50 to 51. */
        return end > centre ? juce::Range (centre, end) : juce::Range (end, centre + 1);
    }

    const bool bipolar;
};
