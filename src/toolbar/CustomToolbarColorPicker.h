/*
 * Declares a toolbar button that paints its own background pictures with a colour circle on top,
 * and relays the circle's change messages to its own listeners. A press records whether the picker
 * is open, and the click that follows reads that record to decide between opening the picker and
 * leaving it closed.
 */
#pragma once

#include "controls/framework/StateImage.h"
#include "toolbar/ColorCircle.h"
#include "toolbar/MyBorderToolbarItem.h"

/** The Cable Color item: the colour of new cables in a circle, and a picker below it. Each choice is reported. */
class CustomToolbarColorPicker final : public MyBorderToolbarItem,
                                       public juce::ChangeListener,
                                       public juce::ChangeBroadcaster,
                                       public juce::Button::Listener
{
public:
    CustomToolbarColorPicker();
    ~CustomToolbarColorPicker() override;

    void mouseDown (const juce::MouseEvent& event) override;
    bool getToolbarItemSizes (int depth, bool vertical, int& preferred, int& minimum, int& maximum) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { sendChangeMessage(); }
    void buttonClicked (juce::Button*) override;
    juce::String getTooltip() override { return getName(); }

    /* Asks the component tree instead of keeping a flag, so it stays right however the picker gets
       closed. */
    bool IsPickerOpen() const { return circle.picker.getParentComponent() != nullptr; }

    static constexpr int width = 40;
    static constexpr int circleSize = 16;

    StateImage images { this };
    ColorCircle circle;

private:
    /* Set by each mouseDown and reset by the next buttonClicked. */
    bool pickerWasOpen = false;
};
