/*
 * Fills its bounds with one colour and optionally draws an outline inside them, over the fill;
 * changing a field does not repaint, so the caller has to.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A plain coloured rectangle. */
class ColorComponent final : public juce::Component
{
public:
    explicit ColorComponent (juce::Colour fill = {}) : fillColour (fill) {}

    void paint (juce::Graphics& g) override
    {
        g.fillAll (fillColour);

        if (drawOutline)
        {
            g.setColour (outlineColour);
            g.drawRect (getLocalBounds(), outlineThickness);
        }
    }

    juce::Colour fillColour, outlineColour;
    bool drawOutline = false;
    int outlineThickness = 1;
};
