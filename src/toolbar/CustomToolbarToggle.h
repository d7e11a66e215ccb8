/*
 * Declares a toolbar item with two sets of pictures, one for each value of its flag, that can send
 * change messages to its listeners.
 */
#pragma once

#include "controls/framework/StateImage.h"
#include "toolbar/MyBorderToolbarItem.h"

/** The Show/Hide Cables item, whose pictures show whether cables are shown. The toolbar sets toggledOn. */
class CustomToolbarToggle final : public MyBorderToolbarItem, public juce::ChangeBroadcaster
{
public:
    CustomToolbarToggle();

    /* The base class must see the press: it keeps the button's down state, which reaches
       paintButtonArea as isMouseDown. */
    void mouseDown (const juce::MouseEvent& event) override { ToolbarItemComponent::mouseDown (event); }
    void mouseUp (const juce::MouseEvent& event) override;
    bool getToolbarItemSizes (int depth, bool vertical, int& preferred, int& minimum, int& maximum) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override {}
    juce::String getTooltip() override { return tooltip; }

    juce::String tooltip;
    StateImage offImages { this };
    StateImage onImages { this };
    /* A plain field: setting it repaints nothing, so whoever changes it must also call repaint. */
    bool toggledOn = false;
};
