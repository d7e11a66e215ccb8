/*
 * Holds the colours and border width that derived shapes paint with. Every setter goes through
 * SetAndRepaint, which repaints even when the value is unchanged.
 */
#pragma once

#include "controls/framework/DisplayControl.h"

/** What the rectangle and the ellipse share: a fill and a border. Clicks go through it. */
class FilledShape : public DisplayControl
{
public:
    juce::Colour GetBackgroundColor() const { return fillColour; }
    juce::Colour GetBorderColor() const { return borderColour; }
    int GetBorderSize() const { return borderSize; }

    void SetBackgroundColor (juce::Colour colour) { SetAndRepaint (fillColour, colour); }
    void SetBorderColor (juce::Colour colour) { SetAndRepaint (borderColour, colour); }
    void SetBorderSize (int pixels) { SetAndRepaint (borderSize, pixels); }

    /* Colours and a border need no panel resources, so the list is left as it came. */
    void GetResourcesUsed (juce::Array<PanelResource*>&) override {}

protected:
    FilledShape (PSCore* instance, juce::Colour fill, juce::Colour border)
        : DisplayControl (instance), fillColour (fill), borderColour (border)
    {
        /* The second false covers child components too, so clicks reach whatever lies beneath the
           whole shape. */
        setInterceptsMouseClicks (false, false);
    }

    template <typename Value>
    void SetAndRepaint (Value& member, Value value)
    {
        member = value;
        repaint();
    }

private:
    juce::Colour fillColour;
    juce::Colour borderColour;
    int borderSize = 0;
};
