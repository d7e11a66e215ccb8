/*
 * Shows a colour picker inside a popup menu at the picker's own width, with a fixed height of 100
 * pixels that the picker and the menu's layout share.
 */
#pragma once

#include "gui/widgets/ColorPicker.h"

/** The picker's swatches as a menu item, without its Random button. */
class PopupColorPicker final : public juce::PopupMenu::CustomComponent
{
public:
    explicit PopupColorPicker (bool triggeredByClick = true) : CustomComponent (triggeredByClick)
    {
        picker.setSize (picker.getWidth(), height);
        addAndMakeVisible (picker);
    }

    void getIdealSize (int& idealWidth, int& idealHeight) override
    {
        idealWidth = picker.getWidth();
        idealHeight = height;
    }

    ColorPicker picker;

private:
    static constexpr int height = 100;
};
