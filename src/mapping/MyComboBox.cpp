/*
 * The box is its own look and feel: ComboBox calls the drawing and layout hooks, which land on
 * this same object and can read its hover flag. The mouse handlers change that flag and repaint.
 * The constructor installs the object as look and feel, and the destructor has to take it out
 * again.
 */
#include "mapping/MyComboBox.h"

#include "toolbar/PSLookAndFeel.h"

namespace
{
// Room at the right edge that the label leaves free for the arrow.
constexpr int arrowInset = 7;
}

MyComboBox::MyComboBox (const juce::String& boxName, juce::Component* menuParent, int columns)
    : ComboBox (boxName), minimumColumns (columns), popupParent (menuParent)
{
    // Qualified because both base classes have a setColour; the menu's colours belong to the look
    // and feel.
    LookAndFeel::setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff323232));
    LookAndFeel::setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    LookAndFeel::setColour (juce::PopupMenu::highlightedBackgroundColourId, PSLookAndFeel::paletteAccent);
    LookAndFeel::setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    LookAndFeel::setColour (juce::PopupMenu::headerTextColourId, PSLookAndFeel::paletteGrey);

    setLookAndFeel (this);
    setSize (40, 16);
}

MyComboBox::~MyComboBox()
{
    hidePopup();
    // The look-and-feel base is destroyed before the ComboBox base, which must not point to it by
    // then.
    setLookAndFeel (nullptr);
}

void MyComboBox::SetHovered (bool isHovered)
{
    hovered = isHovered;
    repaint();
}

void MyComboBox::mouseUp (const juce::MouseEvent& event)
{
    // The frame goes at the release, even with the pointer still inside, and returns when the
    // pointer next enters.
    SetHovered (false);
    ComboBox::mouseUp (event);
}

void MyComboBox::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&)
{
    if (! hovered)
        return;

    // At the initial size of 40 by 16, the arrow runs down x = 34 from y = 4 to 13.
    const int x = width - arrowInset + 1, middle = height / 2;

    g.setColour (juce::Colours::white);
    g.drawRect (0, 0, width, height);
    g.drawArrow (juce::Line (x, middle - 4, x, middle + 5).toFloat(), 1.0f, 5.0f, 5.0f);
}

void MyComboBox::drawLabel (juce::Graphics& g, juce::Label& text)
{
    g.setColour (text.findColour (juce::Label::textColourId).withMultipliedAlpha (text.isEnabled() ? 1.0f : 0.5f));
    g.setFont (text.getFont());
    g.drawText (text.getText(), text.getBorderSize().subtractedFrom (text.getLocalBounds()),
                text.getJustificationType(), true);
}

void MyComboBox::positionComboBoxText (juce::ComboBox&, juce::Label& text)
{
    text.setBounds (getLocalBounds().withTrimmedRight (arrowInset));
    text.setBorderSize ({ 1, 3, 1, 0 });
    text.setFont (getComboBoxFont (*this));
}

juce::PopupMenu::Options MyComboBox::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& text)
{
    // Only the width comes from the shared look and feel. The deletion check covers a box that is
    // deleted while its menu is open.
    const int width = PSLookAndFeel::Init()->getOptionsForComboBoxPopupMenu (box, text).getMinimumWidth();
    return juce::PopupMenu::Options()
        .withParentComponent (popupParent)
        .withMinimumWidth (width)
        .withMinimumNumColumns (minimumColumns)
        .withDeletionCheck (box);
}
