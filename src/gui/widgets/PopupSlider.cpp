#include "gui/widgets/PopupSlider.h"

PopupSlider::PopupSlider (PSCore* instance) : slider (instance, false)
{
    // What it sets belongs to the window, not to the panel, and it is not registered where an undo step finds it.
    slider.allowUndo = false;
}

void PopupSlider::ShowAt (juce::Component& anchor, juce::Point<int> position)
{
    placement.Open (anchor, position);
}

void PopupSlider::mouseDown (const juce::MouseEvent& event)
{
    if (placement.IsOpeningPress() || getLocalBounds().contains (placement.PositionOf (event)))
        return;

    placement.Close();
}

void PopupSlider::paint (juce::Graphics& g)
{
    g.fillAll (juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ListBox::backgroundColourId));
}
