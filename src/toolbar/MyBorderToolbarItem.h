#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The base of every item of the toolbar: it paints its subclass's content area, and never takes a key. */
class MyBorderToolbarItem : public juce::ToolbarItemComponent
{
public:
    MyBorderToolbarItem (int itemId, const juce::String& label);

    /** Keys go on to the editor, whose commands must keep working while an item has the focus. */
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override;
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;

    /** The state that the item's pictures show: 0 normal, 1 hover, 2 pushed, 3 disabled. */
    int ShownState (bool isMouseOver, bool isMouseDown) const;

    /** Where a popup of that width opens: below the item's left edge, moved left as far as it takes to keep it
        inside the interface.
    */
    juce::Point<int> PopupCorner (int popupWidth) const;

protected:
    int border = 0;
    juce::Rectangle<int> contentArea;
    bool drawsButtonBackground = false;
};
