/*
 * Joins a combo box and a private look and feel in one object, so the code that paints the box can
 * see whether it is hovered.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A drop-down for table cells, which is plain text until the pointer is over it. */
class MyComboBox final : public juce::ComboBox, private juce::LookAndFeel_V4
{
public:
    MyComboBox (const juce::String& boxName, juce::Component* menuParent, int columns = 1);
    ~MyComboBox() override;

    void mouseEnter (const juce::MouseEvent&) override { SetHovered (true); }
    void mouseExit (const juce::MouseEvent&) override { SetHovered (false); }
    void mouseUp (const juce::MouseEvent& event) override;

    /* Read each time the menu's options are built, so a change applies from the next opening. */
    int minimumColumns;

private:
    void SetHovered (bool isHovered);

    void drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&) override;
    void drawLabel (juce::Graphics& g, juce::Label& text) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label& text) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& text) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override { return { "Arial", 12.0f, juce::Font::plain }; }
    juce::Font getPopupMenuFont() override { return { "Arial", 13.0f, juce::Font::plain }; }

    /* Not owned. The menu opens inside this component, or in a desktop window of its own when it
       is null. */
    juce::Component* const popupParent;
    bool hovered = false;
};
