/*
 * Keeps a line's bounds fitted to its two ends and paints the line inside them. Changes to the
 * ends, the thickness or the arrow's width go through UpdateSizeAndPosition, which works out the
 * margin before the bounds, and paint relies on both.
 */
#include "controls/display/PSLine.h"

PSLine::PSLine (PSCore* instance) : DisplayControl (instance)
{
    setInterceptsMouseClicks (false, false);
}

void PSLine::SetLineColor (juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

void PSLine::SetLineThickness (float pixels)
{
    thickness = pixels;
    UpdateSizeAndPosition();
}

void PSLine::SetEnds (juce::Point<int> newStart, juce::Point<int> newEnd)
{
    start = newStart;
    end = newEnd;
    UpdateSizeAndPosition();
}

void PSLine::SetHasArrow (bool shouldHaveArrow)
{
    hasArrow = shouldHaveArrow;
    UpdateSizeAndPosition();
}

void PSLine::SetArrowWidth (float pixels)
{
    arrowWidth = pixels;
    UpdateSizeAndPosition();
}

void PSLine::SetArrowLength (float pixels)
{
    // The head's length lies along the line and does not enter the margin, so a repaint is enough.
    arrowLength = pixels;
    repaint();
}

void PSLine::UpdateMargin()
{
    constexpr float smallestMargin = 1.0f;
    // Half of the widest part lies on either side of the line: thickness 3 with an arrow 10 wide
    // needs 5.
    margin = std::max ({ smallestMargin, thickness / 2.0f, hasArrow ? arrowWidth / 2.0f : 0.0f });
}

void PSLine::UpdateSizeAndPosition()
{
    UpdateMargin();

    // Made from two corners, so the ends may come in any order. Ends at (10, 20) and (110, 20)
    // with a margin of 5 give the area 5, 15, 110, 10.
    const juce::Rectangle span (start, end);
    const juce::Rectangle area ((int) ((float) span.getX() - margin), (int) ((float) span.getY() - margin),
                                span.getWidth() + (int) (2.0f * margin), span.getHeight() + (int) (2.0f * margin));
    setBounds (area);

    if (auto object = GetObject())
        std::ranges::copy (std::array { area.getX(), area.getY(), area.getWidth(), area.getHeight() }, object->bounds);

    repaint();
}

void PSLine::paint (juce::Graphics& g)
{
    if (thickness <= 0.0f)
        return;

    // The ends are in the parent's pixels, and painting is in the line's own.
    const juce::Line segment ((start - getPosition()).toFloat(), (end - getPosition()).toFloat());
    g.setColour (colour);

    if (hasArrow && arrowWidth > 0.0f && arrowLength > 0.0f)
        g.drawArrow (segment, thickness, arrowWidth, arrowLength);
    else if (start.x == end.x)
        g.fillRect (margin - thickness / 2.0f, margin, thickness, segment.getLength());
    else if (start.y == end.y)
        g.fillRect (margin, margin - thickness / 2.0f, segment.getLength(), thickness);
    else
        g.drawLine (segment, thickness);
}
