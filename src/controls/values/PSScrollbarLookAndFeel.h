/*
 * Draws a scroll bar as a filled rectangle with a rounded thumb on it, which brightens under the
 * mouse. The constructor only sets default colours; drawing asks the bar for them, so a colour set
 * on the bar itself wins.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A rounded thumb on a plain track. */
class PSScrollbarLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    PSScrollbarLookAndFeel()
    {
        setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff7a7a7a));
        setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0xff141414));
    }

    /* Keeps the thumb large enough to grab, however small the visible part of the range is. */
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override { return 8; }

    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool isVertical,
                        int thumbStart, int thumbSize, bool isMouseOver, bool) override
    {
        constexpr float hoverBrightening = 0.25f;

        g.setColour (bar.findColour (juce::ScrollBar::backgroundColourId));
        g.fillRect (x, y, width, height);

        const auto colour = bar.findColour (juce::ScrollBar::thumbColourId);
        /* The thumb's start and size run along the bar, and the other two sides come from the
           bar's own area. */
        const auto thumb = isVertical ? juce::Rectangle (x, thumbStart, width, thumbSize)
                                      : juce::Rectangle (thumbStart, y, thumbSize, height);
        g.setColour (isMouseOver ? colour.brighter (hoverBrightening) : colour);
        /* The thumb is inset by a pixel on each side, so the track shows around it: in a bar 12
           wide it is drawn 10 wide. */
        g.fillRoundedRectangle (thumb.reduced (1).toFloat(), thumbCornerSize);
    }

    float thumbCornerSize = 4.0f;
};
