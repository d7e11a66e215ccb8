/*
 * Paints the control from back to front: background, track, range bar, handles with their value
 * labels, display text and outline. The handle rectangles come from GetHandleRectangle, which
 * already follows a drag, and the bar is derived from them after any correction for overlap.
 */
#include "controls/values/PSRangeControl.h"

using enum TRangeMouseSpot;

void PSRangeControl::paint (juce::Graphics& g)
{
    constexpr float hoverBrightening = 0.2f;

    g.fillAll (backgroundColour);
    g.setColour (trackColour);

    if (cornerSize > 0)
        g.fillRoundedRectangle (GetTrackRectangle().toFloat(), (float) cornerSize);
    else
        g.fillRect (GetTrackRectangle());

    auto left = GetHandleRectangle (leftHandle);
    auto right = GetHandleRectangle (rightHandle);

    // A dragged handle stops against the other instead of covering it.
    if (dragging && location == leftHandle && left.intersects (right))
        left = right.translated (-right.getWidth(), 0);
    else if (dragging && location == rightHandle && left.intersects (right))
        right = left.translated (left.getWidth(), 0);

    // Taking the fluff off both sides leaves the span between the marked edges: handles reaching
    // from 16 to 104 with a fluff of 4 give a bar from 20 to 100. The margin can push the width
    // below zero, hence the clamp.
    const int barWidth = right.getRight() - left.getX() - 2 * handleFluffSize - extraRightRangeMargin;
    const juce::Rectangle bar (left.getX() + handleFluffSize, trackOffset + (trackSize - rangeTrackSize) / 2,
                               std::max (barWidth, 0), std::max (rangeTrackSize, 0));

    g.setColour (location == rangeBar && drawRangeLighterOnMouseOver ? rangeColour.brighter (hoverBrightening)
                                                                     : rangeColour);
    g.fillRect (bar);

    PaintHandles (g, left, right);
    PaintDisplayText (g, bar.reduced (right.getWidth(), 0));
    PaintOutline (g);
}

void PSRangeControl::PaintHandles (juce::Graphics& g, juce::Rectangle<int> left, juce::Rectangle<int> right) const
{
    // Hovering over the bar lights up both handles, since dragging it moves both.
    const auto stateOf = [&] (TRangeMouseSpot spot)
    { return location == spot || location == rangeBar ? StateImage::hover : StateImage::normal; };

    if (hasLeftHandle)
        leftHandleImages.PaintInto (g, stateOf (leftHandle), left);

    if (hasRightHandle)
        rightHandleImages.PaintInto (g, stateOf (rightHandle), right);

    if (showRangeValues && hasLeftHandle)
        PaintLabel (g, GetShownRange().start, left, true);

    if (showRangeValues && hasRightHandle)
        PaintLabel (g, GetShownRange().end, right, false);
}

void PSRangeControl::PaintLabel (juce::Graphics& g, int value, juce::Rectangle<int> handleArea, bool isStart) const
{
    using namespace RangeLabelPlacement;

    const auto text = GetValueText (value);
    const int width = std::max (displayTextFont.getStringWidth (text), rangeValueFont.getStringWidth (text));
    const auto height = (int) displayTextFont.getHeight();
    // Widened by the text's width on both sides, so that a centred label has room even when it is
    // wider than the handle.
    auto area = handleArea.expanded (width, 0);
    juce::Justification justification = juce::Justification::centred;

    if (rangeValueJustification == inside || rangeValueJustification == outside)
    {
        // Outside puts the start label to the left of its handle and the end label to the right;
        // inside swaps the two.
        const bool isLeftOfHandle = isStart == (rangeValueJustification == outside);
        area = GetTrackRectangle().withWidth (width).withX (
            isLeftOfHandle ? handleArea.getX() - rangeLabelPadding - width : handleArea.getRight() + rangeLabelPadding);
        justification = juce::Justification::topLeft;
    }
    else if (rangeValueJustification == top)
    {
        // The height is capped at the space above the handle: a 12 pixel line over a handle at y =
        // 8 gets 8 pixels.
        area =
            area.withHeight (std::min (height, handleArea.getY())).withBottomY (handleArea.getY() - rangeLabelPadding);
    }
    else if (rangeValueJustification == bottom)
    {
        area = area.withHeight (height).withY (handleArea.getBottom() + rangeLabelPadding);
    }
    else
    {
        // With any other placement value no label is drawn.
        return;
    }

    g.setFont (rangeValueFont);
    g.setColour (rangeValueColour);
    g.drawText (text, area, justification, false);
}

void PSRangeControl::PaintDisplayText (juce::Graphics& g, juce::Rectangle<int> area) const
{
    // Text that is too wide is aligned left, so that its beginning stays readable and the ellipsis
    // falls at its end.
    const bool fits = displayTextFont.getStringWidth (displayText) <= area.getWidth();
    g.setFont (displayTextFont);
    g.setColour (textColour);
    g.drawText (displayText, area, fits ? displayTextJustification : juce::Justification::centredLeft, true);
}

void PSRangeControl::PaintOutline (juce::Graphics& g) const
{
    if (borderSize <= 0)
        return;

    const auto thickness = (float) borderSize;
    // A rounded outline is stroked half to each side of its path, so the inset of half the
    // thickness keeps it within the track.
    const auto outline = GetTrackRectangle().toFloat().reduced (thickness / 2.0f);
    g.setColour (borderColour);

    if (cornerSize > 0)
        g.drawRoundedRectangle (outline, (float) cornerSize, thickness);
    else
        g.drawRect (outline, thickness);
}
