/*
 * Paints a scroll bar as a coloured thumb on a dark track, with a thin border around both.
 */
#pragma once

#include "keyboards/MTKColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A flat horizontal scroll bar without arrows. */
class MTKScrollbarLF final : public juce::LookAndFeel_V2
{
public:
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int, int, int, bool, bool, bool) override {}

    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int, int, int, int, bool, int thumbStart,
                        int thumbSize, bool, bool) override
    {
        const auto track = bar.getLocalBounds().reduced (borderWidth);

        g.fillAll (MTKColours::panel);
        g.setColour (MTKColours::track);
        g.fillRect (track);
        g.setColour (MTKColours::accent);
        /* The thumb takes its height from the track and is clipped to it, so it can't cover the
           border. */
        g.fillRect (track.getIntersection (track.withX (thumbStart).withWidth (thumbSize)));
    }

    /* JUCE starts the thumb's travel after the button, so this matches the track's inset. */
    int getScrollbarButtonSize (juce::ScrollBar&) override { return borderWidth; }

private:
    static constexpr int borderWidth = 2;
};
