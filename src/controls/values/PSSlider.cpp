/*
 * Prepares a fader's pictures and geometry and handles its mouse input. Loading a skin chooses
 * between a film strip, when there is a section state0, and a track with a thumb. MeasurePictures
 * then turns the picture sizes into ratios and a mask, and runs again at each resize because the
 * mask has the slider's size. Hit tests rely on thumbBounds, which painting stores, so they follow
 * the thumb as it was last drawn.
 */
#include "controls/values/PSSlider.h"

#include "gui/GuiManager.h"
#include "settings/PSPrefs.h"

PSSlider::PSSlider (PSCore* instance, bool vertical) : LinearSlider (instance, vertical)
{
    SetValueRange (0.0, 1.0, 0.0);
    // Holding the command modifier swaps between normal and velocity dragging.
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::commandModifier);
}

// Halves round up here, and to the even step on a knob.
double PSSlider::ConstrainValue (double value) const
{
    const auto range = GetValueRange();
    // Steps are counted from the start of the range: in steps of 0.5 from 0, 0.25 becomes 0.5.
    // With an interval of 0 the value is only clamped.
    return range.snapToLegalValue (juce::jlimit (range.start, range.end, value));
}

void PSSlider::SetMouseSensitivity (double factor)
{
    constexpr double fewestPixels = 25.0, mostPixels = 1000.0;
    // The length is taken now and not followed later, so this must be called again after a resize.
    // At a factor of 3, 200 pixels give 600; a factor of 10 is capped at 1000, and a slider
    // without a size gets 25.
    const auto pixels = LengthOf (getLocalBounds()) * factor;
    setMouseDragSensitivity ((int) (pixels > fewestPixels ? std::min (pixels, mostPixels) : fewestPixels));
}

void PSSlider::SetThumbSize (int width, int height)
{
    // The comparison needs the picture to be loaded already. Before that, any size counts as a
    // custom one.
    customThumbSize = ! thumbImage.IsLoaded() || thumbImage.GetBounds() != juce::Rectangle (width, height);

    if (customThumbSize)
    {
        customThumbWidth = width;
        customThumbHeight = height;
    }

    resized();
}

void PSSlider::SetTrackThickness (int thickness)
{
    // Compared with the slider's present size across its axis, so the answer depends on the slider
    // having its size by now.
    const bool isOwnThickness = trackBackImage.IsLoaded() && thickness == (isVertical() ? getWidth() : getHeight());
    trackThickness = isOwnThickness ? std::nullopt : std::optional (thickness);
    resized();
}

void PSSlider::OnLoadSkin (SkinObj& loadedSkin)
{
    // The two modes load different pictures. Without clearing first, a thumb left from the
    // previous skin would still answer hit tests in film strip mode.
    OnUnloadSkin();
    framesMode = loadedSkin.GetSectionIndex ("state0") >= 0;
    trackBackImage.Load (loadedSkin, "slider-track-back");

    if (framesMode)
    {
        frameImages.Load (loadedSkin);
        hoverOverlayImage.Load (loadedSkin, "hoverOverlay");
        hitTestImage.Load (loadedSkin, "hitTest");
    }
    else
    {
        trackFilledImage.Load (loadedSkin, "slider-track-filled");
        thumbImage.Load (loadedSkin, "slider-handle");
    }

    MeasurePictures();
}

void PSSlider::OnUnloadSkin()
{
    frameImages.Clear();
    thumbMask = {};
    // With empty bounds the old thumb cannot be hit before the next painting places a new one.
    thumbBounds = {};

    for (auto* image : { &trackBackImage, &trackFilledImage, &thumbImage, &hoverOverlayImage, &hitTestImage })
        image->Clear();
}

void PSSlider::MeasurePictures()
{
    // Without a thumb picture the previous ratio stays, which also avoids a division by zero.
    if (thumbImage.GetHeight() > 0)
        thumbAspectRatio = (double) thumbImage.GetWidth() / thumbImage.GetHeight();

    // A film strip has no thumb, and a ratio of 0 would make its frames vanish.
    if (const int trackLength = LengthOf (trackBackImage.GetBounds()); trackLength > 0 && ! framesMode)
        thumbLengthRatio = (float) LengthOf (thumbImage.GetBounds()) / (float) trackLength;

    thumbMask = thumbImage.GenerateMaskImage (getWidth(), getHeight());
}

void PSSlider::resized()
{
    MeasurePictures();
    LinearSlider::resized();
    UpdateThumbHitTestPath();
    repaint();
}

void PSSlider::UpdateThumbHitTestPath()
{
    // Cleared even when the restriction is off, so that no outdated band remains.
    thumbHitTestPath.clear();

    if (! restrictHitTestToThumbTrack)
        return;

    const auto& margins = hitTestAreaMargins;
    // The band follows the thumb's path and slants when the two offsets differ. With a custom
    // width of 30 and side margins of 5 each, half is 10; in a slider 40 wide the centre is 20, so
    // an offset of 6 at the maximum makes the top edge run from 16 to 36. Half is at least 1, so
    // the band never vanishes.
    const auto half = (float) std::max ((customThumbWidth - margins.getLeftAndRight()) / 2, 1);
    const int centre = std::max ((getWidth() - margins.getLeftAndRight()) / 2 + margins.getLeft(), 0);
    const auto top = juce::Point (centre + thumbOffsetAtMax, margins.getTop()).toFloat();
    const auto bottom = juce::Point (centre + thumbOffsetAtMin, getHeight() - margins.getBottom()).toFloat();

    thumbHitTestPath.addQuadrilateral (top.x - half, top.y, top.x + half, top.y, bottom.x + half, bottom.y,
                                       bottom.x - half, bottom.y);
}

// The result tells the caller what was filled in. With the restriction on, only the shape is
// written and the area stays as it was.
int PSSlider::GetMidiLearnBounds (juce::Rectangle<int>* area, juce::Path* shape)
{
    constexpr int filledShape = 1, filledNothing = 2;

    if (area == nullptr || (restrictHitTestToThumbTrack && shape == nullptr))
        return filledNothing;

    if (! restrictHitTestToThumbTrack)
        return LinearSlider::GetMidiLearnBounds (area, shape);

    *shape = thumbHitTestPath;
    return filledShape;
}

// The first source that applies decides: the current frame's hit picture, the thumb's, the band
// with the thumb, the slider's hit picture, and last the base class.
bool PSSlider::hitTest (int x, int y)
{
    if (const auto* frame = frameImages.At (GetComponentNormalizedValue());
        frame != nullptr && frame->HasState (StateImage::hitTest))
        return frame->HitTestMatches (x, y, getWidth(), getHeight());

    if (thumbImage.HasState (StateImage::hitTest))
    {
        const auto size = thumbImage.HasState (StateImage::normal) ? thumbImage.GetBounds() : thumbBounds;

        // The thumb's picture is asked in its own coordinates: with the thumb at 10, 40, the point
        // 14, 47 becomes 4, 7.
        return wheelActive
               || (thumbBounds.contains (x, y)
                   && thumbImage.HitTestMatches (x - thumbBounds.getX(), y - thumbBounds.getY(), size.getWidth(),
                                                 size.getHeight()));
    }

    // The thumb counts as well as the band, since it can be wider than the band.
    if (restrictHitTestToThumbTrack)
        return thumbHitTestPath.contains ((float) x, (float) y) || thumbBounds.contains (x, y);

    return hitTestImage.HasState (StateImage::hitTest) ? hitTestImage.HitTestMatches (x, y, getWidth(), getHeight())
                                                       : LinearSlider::hitTest (x, y);
}

void PSSlider::mouseExit (const juce::MouseEvent& event)
{
    wheelActive = false;
    LinearSlider::mouseExit (event);
}

void PSSlider::mouseDrag (const juce::MouseEvent& event)
{
    // Only the left button changes the value; a drag with another button is just reported as a
    // move.
    if (event.mods.isLeftButtonDown())
        LinearSlider::mouseDrag (event);
    else
        ForwardMouseMove (event);
}

void PSSlider::mouseDoubleClick (const juce::MouseEvent& event)
{
    // Unlike the other mouse methods here, this forwards nothing while the slider is disabled.
    if (! isEnabled())
        return;

    if (auto* gui = GetGui();
        gui != nullptr && PSPrefs::get()->DoubleClickToEdit && canBeMidiLearned && GetControllerID() >= 0)
        gui->EditPopupTip (this);
    else
        // NOLINTNEXTLINE(bugprone-parent-virtual-call): ValueSlider's own would tip and forward the click again.
        Slider::mouseDoubleClick (event);

    ForwardMouseDoubleClick (event);
}

void PSSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // Set before the base class moves the value, and held until the mouse leaves.
    wheelActive = true;
    LinearSlider::mouseWheelMove (event, wheel);
}
