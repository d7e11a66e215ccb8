/*
 * Paints the slider for its present value, in one of two ways. A film strip draws the track and
 * one frame over it. Otherwise the thumb is placed first, because its middle decides where the
 * filled part of the track ends, then the track is drawn and the thumb last, on top. One state is
 * chosen for the whole painting, so track and thumb match.
 */
#include "controls/values/PSSlider.h"

#include "gui/GuiManager.h"

namespace
{
// The whole picture is scaled to the target and the clip only cuts it. Two pictures painted with
// the same target therefore line up exactly where their clips meet. The saved state restores the
// clip region afterwards.
void PaintClipped (juce::Graphics& g, const StateImage& image, StateImage::ImageState state,
                   juce::Rectangle<int> target, juce::Rectangle<int> clip)
{
    const juce::Graphics::ScopedSaveState saved (g);

    if (! clip.isEmpty() && g.reduceClipRegion (clip))
        image.PaintInto (g, state, target);
}
}

StateImage::ImageState PSSlider::GetDrawnState() const
{
    if (! isEnabled())
        return StateImage::disabled;

    // While a tooltip is being edited, the slider looks normal even under the mouse.
    if (const auto* gui = GetGui(); ! isHovered || (gui != nullptr && gui->tooltipManager.editing))
        return StateImage::normal;

    // The track's picture decides for the thumb too: if the track has no pushed state, a pressed
    // slider keeps its hover look.
    return mouseIsDown && trackBackImage.HasState (StateImage::pushed) ? StateImage::pushed : StateImage::hover;
}

juce::Rectangle<int> PSSlider::GetTrackBox() const
{
    const auto area = getLocalBounds();

    if (! trackThickness)
        return area;

    // A thinner track stays in the middle: a thickness of 10 in a vertical slider 40 wide runs
    // from 15 to 25. Its length is still that of the slider.
    return (isVertical() ? area.withWidth (*trackThickness) : area.withHeight (*trackThickness))
        .withCentre (area.getCentre());
}

juce::Rectangle<int> PSSlider::WithoutBlanks (juce::Rectangle<int> track) const
{
    // The maximum is at the top of a vertical slider but at the right of a horizontal one, so the
    // blanks change ends.
    return isVertical() ? track.withTrimmedTop (maxBlankPixels).withTrimmedBottom (minBlankPixels)
                        : track.withTrimmedLeft (minBlankPixels).withTrimmedRight (maxBlankPixels);
}

PSSlider::ThumbPlace PSSlider::PlaceVerticalThumb (juce::Rectangle<int> track, double proportion) const
{
    const int doors = slidingDoorMargin1 + slidingDoorMargin2;
    int width = customThumbSize ? customThumbWidth : track.getWidth();
    int height = customThumbSize ? customThumbHeight : GetProportionalThumbLength (getHeight());
    int gripHeight = height;

    // Without a track to be measured against, and with doors, the thumb keeps the shape of its picture.
    if (slidingDoorThumb || ! trackBackImage.IsLoaded())
    {
        width = customThumbSize ? customThumbWidth : getWidth();

        // A ratio of 0 would divide by zero. Otherwise the height follows from the width: 30 at a
        // ratio of 0.5 gives 60.
        if (thumbAspectRatio > 0.0)
        {
            height = (int) (width / thumbAspectRatio);
            gripHeight = slidingDoorThumb ? height - doors : gripHeight;
        }
    }

    // Without doors, a track of 200, a thumb of 40 and margins of 10 leave a travel of 140. At
    // proportion 0 the thumb starts at 150, at 0.25 at 115 and at 1 at 10, because y grows
    // downwards.
    const int travel = track.getHeight() - (thumbMarginTop + height + thumbMarginBottom) + 2 * doors;
    const int y = thumbMarginTop + travel - (int) (proportion * travel);
    int x = track.getCentreX() - width / 2;

    // The sideways shift is interpolated between the two ends: from -4 to 8, the halfway point is
    // shifted by 2.
    if (thumbOffsetAtMin != thumbOffsetAtMax)
        x += thumbOffsetAtMin + (int) ((thumbOffsetAtMax - thumbOffsetAtMin) * proportion);

    return { { x, y, width, height }, y + gripHeight / 2 };
}

// Here the minimum is at the left, so the proportion is not turned round. Without doors, a thumb
// of 50 on a track of 200 starts at 75 when the proportion is 0.5.
PSSlider::ThumbPlace PSSlider::PlaceHorizontalThumb (juce::Rectangle<int> track, double proportion) const
{
    const int doors = slidingDoorMargin1 + slidingDoorMargin2;
    int width = customThumbSize ? customThumbWidth : GetProportionalThumbLength (getWidth());
    int height = customThumbSize ? customThumbHeight : track.getHeight();
    int gripWidth = width;

    if (slidingDoorThumb || ! trackBackImage.IsLoaded())
    {
        height = customThumbSize ? customThumbHeight : getHeight();

        if (thumbAspectRatio > 0.0)
        {
            // The reverse of the vertical case: the height is fixed and the width follows from it.
            width = (int) (thumbAspectRatio * height);
            gripWidth = slidingDoorThumb ? width - doors : gripWidth;
        }
    }

    const int x = (int) (proportion * (track.getWidth() - width + 2 * doors)) - slidingDoorMargin1;
    return { { x, track.getCentreY() - height / 2, width, height }, x + gripWidth / 2 };
}

void PSSlider::PaintFrame (juce::Graphics& g, StateImage::ImageState state)
{
    // The track stays in its normal state, since the frame over it shows the state.
    trackBackImage.PaintInto (g, StateImage::normal, WithoutBlanks (GetTrackBox()));
    const auto* frame = frameImages.At (GetComponentNormalizedValue());

    if (frame == nullptr)
        return;

    // MeasurePictures leaves the length ratio alone for film strips, so at the initial 0.2 a
    // slider of 40 by 200 gets a frame of 40 by 40.
    const auto size = customThumbSize ? juce::Rectangle (customThumbWidth, customThumbHeight)
                                      : juce::Rectangle (getWidth(), GetProportionalThumbLength (getHeight()));
    frame->PaintInto (g, state, size.withCentre (getLocalBounds().getCentre()));

    if (state == StateImage::hover)
        hoverOverlayImage.Paint (g, state);
}

void PSSlider::PaintTrack (juce::Graphics& g, StateImage::ImageState state, int split) const
{
    auto backPart = GetTrackBox();
    const auto target = WithoutBlanks (backPart);

    if (! trackFilledImage.IsLoaded())
    {
        trackBackImage.PaintInto (g, state, target);
        return;
    }

    // Cutting off the filled part also shrinks backPart to the rest, so this must come after
    // target was computed from the whole box. The split can serve as a length because the box
    // starts at 0 along the axis: 135 of 200 leaves 65 for the back picture.
    const auto filledPart = isVertical() ? backPart.removeFromTop (split) : backPart.removeFromLeft (split);
    PaintClipped (g, trackBackImage, state, target, backPart);
    PaintClipped (g, trackFilledImage, state, target, filledPart);
}

void PSSlider::PaintPictures (juce::Graphics& g)
{
    const auto state = GetDrawnState();

    if (framesMode)
    {
        PaintFrame (g, state);
        return;
    }

    const auto proportion = GetComponentNormalizedValue();
    const auto thumb = isVertical() ? PlaceVerticalThumb (GetTrackBox(), proportion)
                                    : PlaceHorizontalThumb (GetTrackBox(), proportion);
    // Kept for the hit tests, which run between paintings.
    thumbBounds = thumb.bounds;
    PaintTrack (g, state, thumb.split);

    const juce::Graphics::ScopedSaveState saved (g);

    // Without a valid mask the thumb is drawn unclipped; with one, it is skipped when nothing of
    // it would remain visible.
    if (! thumbMask.isValid() || g.reduceClipRegion (thumbMask, {}))
        thumbImage.PaintInto (g, state, thumbBounds);
}
