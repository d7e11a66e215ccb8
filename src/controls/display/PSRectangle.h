#pragma once

#include "controls/display/FilledShape.h"

/** A rectangle with square or round corners. */
class PSRectangle final : public FilledShape
{
public:
    explicit PSRectangle (PSCore* instance) : FilledShape (instance, juce::Colours::black, juce::Colours::black) {}

    int GetCornerSize() const { return cornerSize; }
    void SetCornerSize (int pixels) { SetAndRepaint (cornerSize, pixels); }

    void paint (juce::Graphics& g) override
    {
        const auto area = getLocalBounds().toFloat();
        g.setColour (GetBackgroundColor());

        if (cornerSize > 0)
            g.fillRoundedRectangle (area, (float) cornerSize);
        else
            g.fillAll();

        if (GetBorderSize() <= 0)
            return;

        g.setColour (GetBorderColor());

        if (cornerSize > 0)
            g.drawRoundedRectangle (area, (float) cornerSize, (float) GetBorderSize());
        else
            g.drawRect (getLocalBounds(), GetBorderSize());
    }

private:
    int cornerSize = 0;
};
