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
        const auto clip = g.getClipBounds();
        g.setColour (GetBackgroundColor());

        if (cornerSize > 0 && ! IsPlainRectangleWithin (clip, 0))
            g.fillRoundedRectangle (area, (float) cornerSize);
        else
            g.fillAll();

        if (GetBorderSize() <= 0 || IsPlainRectangleWithin (clip, GetBorderSize()))
            return;

        g.setColour (GetBorderColor());

        if (cornerSize > 0)
            g.drawRoundedRectangle (area, (float) cornerSize, (float) GetBorderSize());
        else
            g.drawRect (getLocalBounds(), GetBorderSize());
    }

private:
    /** True when the clip holds nothing of the round corners nor of a border that wide, where the shape is a plain
        rectangle: a box behind other controls is mostly painted in strips beside them, and filling those needs no
        outline of the whole shape. A pixel more is kept from each edge, which a zoom may put between pixels. */
    bool IsPlainRectangleWithin (juce::Rectangle<int> clip, int border) const
    {
        const int inset = std::max (cornerSize, border) + 1;
        const auto bounds = getLocalBounds();

        if (border > 0)
            return bounds.reduced (inset).contains (clip);

        return bounds.reduced (inset, 1).contains (clip) || bounds.reduced (1, inset).contains (clip);
    }

    int cornerSize = 0;
};
