/*
 * Fills an ellipse over the control's whole bounds and, when the border size is above zero, draws
 * the outline on top.
 */
#pragma once

#include "controls/display/FilledShape.h"

/** An ellipse that fills its bounds, with its border inside them. */
class PSEllipse final : public FilledShape
{
public:
    explicit PSEllipse (PSCore* instance) : FilledShape (instance, juce::Colour (0xffa5a5a5), juce::Colour (0xff232323))
    {
    }

    void paint (juce::Graphics& g) override
    {
        const auto area = getLocalBounds().toFloat();
        g.setColour (GetBackgroundColor());
        g.fillEllipse (area);

        if (const auto border = (float) GetBorderSize(); border > 0.0f)
        {
            g.setColour (GetBorderColor());
            /* A stroke is centred on its path, so a border of 4 needs the path moved in by 2 to
               stay inside. */
            g.drawEllipse (area.reduced (border / 2.0f), border);
        }
    }
};
