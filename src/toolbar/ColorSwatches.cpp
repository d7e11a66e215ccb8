/*
 * Draws a square and a round colour swatch, and the toolbar item that holds a round one. A swatch
 * hands its colour and random flag to its picker before opening it, and takes them back when the
 * picker sends a change message; then it sends a message of its own. The toolbar item listens to
 * its circle and passes that on, so a choice travels from picker to swatch to item to the item's
 * listeners. The item, not the circle, receives the clicks.
 */
#include "toolbar/ColorCircle.h"
#include "toolbar/CustomToolbarColorPicker.h"
#include "toolbar/ToolbarItemIDs.h"

namespace
{
constexpr int checkerSquare = 5;
}

ColorSquare::ColorSquare()
{
    picker.addChangeListener (this);
}

ColorSquare::~ColorSquare()
{
    picker.removeChangeListener (this);
}

void ColorSquare::mouseEnter (const juce::MouseEvent&)
{
    mouseIsOver = true;

    if (borderWidth > 0)
        repaint();
}

void ColorSquare::mouseExit (const juce::MouseEvent&)
{
    mouseIsOver = false;

    if (borderWidth > 0)
        repaint();
}

void ColorSquare::mouseUp (const juce::MouseEvent&)
{
    // The point is in the swatch's own coordinates: its bottom left corner, so that the picker
    // opens below it.
    OpenPicker ({ 0, getHeight() });
}

void ColorSquare::OpenPicker (juce::Point<int> position)
{
    // The picker works on its own copy, which must be set before it opens, or it would start from
    // whatever it held last.
    picker.colour = colour;
    picker.bRandom = isRandom;
    picker.DoColorPicker (this, position);
}

void ColorSquare::paint (juce::Graphics& g)
{
    if (isRandom)
    {
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);

        // Even rows start one square in, odd rows at the edge: black begins at x = 5, 15, 25 for y
        // = 0 and at x = 0, 10, 20 for y = 5.
        for (int y = 0; y < getHeight(); y += checkerSquare)
            for (int x = (y / checkerSquare) % 2 == 0 ? checkerSquare : 0; x < getWidth(); x += 2 * checkerSquare)
                g.fillRect (x, y, checkerSquare, checkerSquare);
    }
    else
    {
        g.fillAll (colour);
    }

    if (borderWidth > 0)
    {
        g.setColour (CurrentBorderColour());
        g.drawRect (getLocalBounds(), borderWidth);
    }
}

void ColorSquare::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Another broadcaster leaves the colour alone, but still causes a repaint and a message.
    if (source == &picker)
    {
        colour = picker.colour;
        isRandom = picker.bRandom;
    }

    repaint();
    sendChangeMessage();
}

//======================================================================================================================
ColorCircle::ColorCircle()
{
    randomSymbol.LoadAsset (StateImage::normal, "toolbar/random-colour.svg");
}

void ColorCircle::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();

    if (isRandom)
    {
        randomSymbol.PaintInto (g, StateImage::normal, getLocalBounds());
    }
    else
    {
        g.setColour (colour);
        g.fillEllipse (area);
    }

    if (borderWidth > 0)
    {
        g.setColour (CurrentBorderColour());
        // A stroke lies half on each side of its path, so the ellipse shrinks by half the width to
        // keep the outline within the bounds: by 1 pixel for a width of 2.
        g.drawEllipse (area.reduced (borderWidth * 0.5f), (float) borderWidth);
    }
}

//======================================================================================================================
CustomToolbarColorPicker::CustomToolbarColorPicker()
    : MyBorderToolbarItem (ToolbarItemIDs::cableColor, juce::translate ("Cable Color"))
{
    addAndMakeVisible (circle);
    circle.addChangeListener (this);
    circle.borderWidth = 0;
    // Clicks fall through to the item, which is the button; otherwise the circle's own mouseUp
    // would open the picker at the circle's corner.
    circle.setInterceptsMouseClicks (false, false);
    addListener (this);

    images.LoadAsset (StateImage::normal, "toolbar/colour-normal.svg");
    images.LoadAsset (StateImage::hover, "toolbar/colour-over.svg");
    images.LoadAsset (StateImage::pushed, "toolbar/colour-down.svg");
}

CustomToolbarColorPicker::~CustomToolbarColorPicker()
{
    removeListener (this);
    circle.removeChangeListener (this);
}

void CustomToolbarColorPicker::mouseDown (const juce::MouseEvent& event)
{
    // Noted before the base class handles the press, because the picker may be gone by the time
    // buttonClicked runs.
    pickerWasOpen = IsPickerOpen();
    ToolbarItemComponent::mouseDown (event);
}

bool CustomToolbarColorPicker::getToolbarItemSizes (int, bool vertical, int& preferred, int& minimum, int& maximum)
{
    if (vertical)
        return false;

    preferred = minimum = maximum = width;
    return true;
}

void CustomToolbarColorPicker::paintButtonArea (juce::Graphics& g, int areaWidth, int areaHeight, bool isMouseOver,
                                                bool isMouseDown)
{
    images.PaintInto (g,
                      isMouseDown   ? StateImage::pushed
                      : isMouseOver ? StateImage::hover
                                    : StateImage::normal,
                      { areaWidth, areaHeight });
}

void CustomToolbarColorPicker::contentAreaChanged (const juce::Rectangle<int>&)
{
    // In an item 40 wide the circle starts at (40 - 16) / 2 = 12, then moves one pixel left to 11.
    circle.setBounds (getLocalBounds().withSizeKeepingCentre (circleSize, circleSize).translated (-1, 0));
}

void CustomToolbarColorPicker::buttonClicked (juce::Button*)
{
    // The press that closed the picker must not open it again.
    if (std::exchange (pickerWasOpen, false))
        return;

    // PopupCorner answers in the item's coordinates and OpenPicker expects the circle's: with the
    // circle at x = 11, a corner at x = 0 becomes -11.
    circle.OpenPicker (circle.getLocalPoint (this, PopupCorner (circle.picker.getWidth())));
}
