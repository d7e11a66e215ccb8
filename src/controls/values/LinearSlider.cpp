/*
 * Adds a hover state, a disabled check and drawing of its own to ValueSlider. Mouse events set the
 * hover flag and repaint, and JUCE's call to drawLinearSlider ends in the subclass's
 * PaintPictures. The enabled state is mirrored in an atomic, which SetComponentNormalized reads in
 * place of isEnabled.
 */
#include "controls/values/LinearSlider.h"

#include "platform/Modifiers.h"

LinearSlider::LinearSlider (PSCore* instance, bool vertical)
    : ValueSlider (instance, vertical ? LinearVertical : LinearHorizontal)
{
    setLookAndFeel (this);
    setBufferedToImage (true);
}

LinearSlider::~LinearSlider()
{
    // The look-and-feel is a base of this object and is destroyed before ValueSlider, so the
    // slider must let go of it first.
    setLookAndFeel (nullptr);
}

void LinearSlider::SetComponentNormalized (double proportion, bool updateDisplay, bool notifyModule,
                                           bool notifyListeners, bool moduleFlag)
{
    if (enabledForOtherThreads)
        ValueSlider::SetComponentNormalized (proportion, updateDisplay, notifyModule, notifyListeners, moduleFlag);
}

double LinearSlider::GetLinearValueAt (double proportion) const
{
    const auto range = GetValueRange();
    // With a range of 10 to 20, a proportion of 0.25 gives 12.5.
    return range.start + proportion * (range.end - range.start);
}

void LinearSlider::enablementChanged()
{
    enabledForOtherThreads = isEnabled();
    ValueSlider::enablementChanged();
}

void LinearSlider::SetHovered (bool hovered)
{
    isHovered = hovered;
    repaint();
}

void LinearSlider::mouseEnter (const juce::MouseEvent& event)
{
    SetHovered (true);
    ValueSlider::mouseEnter (event);
}

void LinearSlider::mouseExit (const juce::MouseEvent& event)
{
    SetHovered (false);
    ValueSlider::mouseExit (event);
}

void LinearSlider::mouseUp (const juce::MouseEvent& event)
{
    const auto inUse = GetObject();
    ValueSlider::mouseUp (event);
    // A drag may end outside the control, so the hover state is read afresh.
    SetHovered (isMouseOver());
}

bool LinearSlider::PassPressOn (const juce::MouseEvent& event)
{
    repaint();
    // A popup click is refused before the base class sees it.
    return ! IsPopupClick (event.mods) && ValueSlider::PassPressOn (event);
}

void LinearSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float, SliderStyle,
                                     juce::Slider&)
{
    PaintPictures (g);
}
