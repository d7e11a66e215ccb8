/*
 * Implements a rotary control drawn either from layers or from a film strip, with an optional lit
 * ring around it. OnLoadSkin chooses between the two forms, and SetRingSkin loads the ring from a
 * skin of its own. On painting, drawRotarySlider turns proportions into angles, PaintRing draws
 * the ring and returns the area left inside, and the knob goes there. Ordinary drags are left to
 * ValueSlider; for a knob that wraps around, PassPressOn records the start and PassDragOn computes
 * the values through ConvertToWraparoundRangedValue.
 */
#include "controls/values/PSKnob.h"

#include "app/PSContainer.h"
#include "gui/GuiManager.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"

namespace
{
constexpr float shortestArc = 0.01f;

/** The lit arc is drawn a little long, so that no gap shows between it and the unlit one. */
constexpr float arcOverlap = 0.05f;

void PaintArc (juce::Graphics& g, const StateImage& image, juce::Rectangle<int> area, float from, float to)
{
    // The whole picture is painted through a wedge-shaped clip. Angles are in radians, clockwise
    // from the top.
    juce::Path segment;
    segment.addPieSegment (area.toFloat(), from, to, 0.0f);

    const juce::Graphics::ScopedSaveState saved (g);

    if (g.reduceClipRegion (segment))
        image.PaintInto (g, StateImage::normal, area);
}
}

PSKnob::PSKnob (PSCore* instance) : ValueSlider (instance, PSPrefs::get()->GetKnobSliderStyle())
{
    for (auto* layer : { &knobBack, &knobTop, &knobToppermost })
        layer->ellipticalShading = true;

    setLookAndFeel (this);
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::commandModifier);
    setBufferedToImage (true);
}

PSKnob::~PSKnob()
{
    setLookAndFeel (nullptr);
}

void PSKnob::SetRange (double min, double max, double defaultPosition, bool isBipolar, int steps)
{
    SetSteppedRange (min, max, defaultPosition, steps);
    ringValue = getRange().clipValue (ringValue);
    bipolar = isBipolar;
}

void PSKnob::SetMouseSensitivity (double sensitivity)
{
    constexpr double standardPixels = 250.0, fewestPixels = 25.0, mostPixels = 1000.0;
    // Pixels for the full range: a sensitivity of 2 gives 125, 0.1 gives 2500 and is held to 1000,
    // and zero, a negative number or NaN takes the fewest, 25.
    const auto pixels = sensitivity > 0.0 ? standardPixels / sensitivity : fewestPixels;
    setMouseDragSensitivity ((int) juce::jlimit (fewestPixels, mostPixels, pixels));
}

void PSKnob::SetTravel (float startDegrees, float endDegrees)
{
    if (! std::isfinite (endDegrees - startDegrees))
        return;

    // An end that is not beyond the start is taken one turn later: 220 to 140 becomes 220 to 500,
    // and equal angles give a full circle.
    const auto end = startDegrees < endDegrees ? endDegrees : endDegrees + 360.0f;

    // The framework wants angles from 0 upward.
    const auto shift = -360.0f * std::floor (startDegrees / 360.0f);
    // Both angles move by the same whole turns: -140 to 140 has a shift of 360 and becomes 220 to
    // 500.
    setRotaryParameters (juce::degreesToRadians (startDegrees + shift), juce::degreesToRadians (end + shift), true);
    repaint();
}

void PSKnob::SetRingSkin (const juce::String& ringSkinName)
{
    const auto id = GetPanel()->GetRezID (ringSkinName, "dial-ring");

    // An unknown name keeps the ring as it is, whereas an id that fails to load empties it:
    // ringSkin is then empty, and so are the pictures loaded from it below.
    if (id.isNull())
    {
        Log ("Skin: " + DescribeForLog() + " has no ring skin, as the resources have no skin \"" + ringSkinName
             + "\" of the type \"dial-ring\"");
        return;
    }

    const auto loaded = ringSkin.LoadSkin (id);

    if (loaded)
    {
        dialSize = ringSkin.GetSkinProperty ("dialSize");
        bipolar = ringSkin.GetSkinProperty ("panlike");
    }
    else
    {
        Log ("Skin: " + DescribeForLog() + " has no ring skin, as \"" + ringSkinName + "\" is not a skin");
    }

    dialOff.Load (ringSkin, "dialOff");
    dialOn.Load (ringSkin, "dialOn");

    // Comes after both loads, because a section counts as asked for only once it has been looked
    // up.
    if (loaded)
        ReportSkinProblems (ringSkin, reportedRingSkin, "the ring skin \"" + ringSkinName + "\"");

    repaint();
}

void PSKnob::SetRingValue (double value)
{
    // NaN is refused, since it would differ from itself on every call; an unchanged value causes
    // no repaint.
    if (! std::isnan (value) && std::exchange (ringValue, value) != value)
        repaint();
}

void PSKnob::OnLoadSkin (SkinObj& loadedSkin)
{
    ValueSlider::OnLoadSkin (loadedSkin);
    OnUnloadSkin();
    filmStrip = loadedSkin.GetSectionIndex ("state0") >= 0;

    if (! filmStrip)
    {
        knobBack.Load (loadedSkin, "knobBack");
        knobTop.Load (loadedSkin, "knobTop");
        knobToppermost.Load (loadedSkin, "knobToppermost");
        return;
    }

    frames.Load (loadedSkin);
    hoverOverlay.Load (loadedSkin, "hoverOverlay");
    hitTestImage.Load (loadedSkin, "hitTest");
}

void PSKnob::OnUnloadSkin()
{
    frames.Clear();

    for (auto* image : { &knobBack, &knobTop, &knobToppermost, &hoverOverlay, &hitTestImage })
        image->Clear();
}

void PSKnob::GetResourcesUsed (juce::Array<PanelResource*>& resources)
{
    ringSkin.GetResourcesUsed (resources);
    ValueSlider::GetResourcesUsed (resources);
}

bool PSKnob::hitTest (int x, int y)
{
    // The current frame's own hit-test picture comes first, then the one for the whole strip;
    // without either the base class decides.
    for (const auto* image : { GetCurrentFrame(), &std::as_const (hitTestImage) })
        if (image != nullptr && image->HasState (StateImage::hitTest))
            return image->HitTestMatches (x, y, getWidth(), getHeight());

    return Slider::hitTest (x, y);
}

void PSKnob::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos, float startAngle, float endAngle,
                               juce::Slider&)
{
    const auto angleAt = [&] (double proportion) { return startAngle + (float) proportion * (endAngle - startAngle); };
    const auto* gui = GetGui();
    const bool hovered = isMouseOverOrDragging() && (gui == nullptr || ! gui->tooltipManager.editing);
    const auto state = ! isEnabled() ? StateImage::disabled : hovered ? StateImage::hover : StateImage::normal;
    const auto area = PaintRing (g, startAngle, endAngle,
                                 angleAt (knobAdjustsRing ? sliderPos : GetComponentNormalizedValue (ringValue)));

    if (! filmStrip)
    {
        PaintLayers (g, area, state, angleAt (sliderPos));
    }
    else if (const auto* frame = GetCurrentFrame())
    {
        frame->PaintInto (g, state, area);

        if (state == StateImage::hover)
            hoverOverlay.PaintInto (g, state, area);
    }
}

juce::Rectangle<int> PSKnob::PaintRing (juce::Graphics& g, float startAngle, float endAngle, float ringAngle) const
{
    const auto area = getLocalBounds();

    if (! dialOff.IsLoaded() && ! dialOn.IsLoaded())
        return area;

    // In degrees, with travel from 220 to 500 and the ring at 290: normally 220 to 290 is lit and
    // 290 to 580 unlit, across the gap at the bottom; when bipolar, 290 to 360 is lit and 360 to
    // 650 unlit.
    const auto middle = startAngle + 0.5f * (endAngle - startAngle);
    const auto lower = bipolar ? std::min (middle, ringAngle) : startAngle;
    const auto upper = bipolar ? std::max (middle, ringAngle) : ringAngle;
    const auto unlitEnd = lower > upper ? lower : lower + juce::MathConstants<float>::twoPi;

    if (std::abs (unlitEnd - upper) > shortestArc)
        PaintArc (g, dialOff, area, upper, unlitEnd);

    if (std::abs (lower - upper) > shortestArc)
        PaintArc (g, dialOn, area, lower - arcOverlap, upper + arcOverlap);

    const int ringWidth = (dialOff.IsLoaded() ? dialOff : dialOn).GetWidth();
    // dialSize is in pixels of the ring picture: a knob 120 wide with a picture 60 wide and a
    // dialSize of 8 gets a margin of 16 on each side, which leaves 88.
    const auto margin = ringWidth > 0 ? (float) getWidth() / (float) ringWidth * dialSize : 0.0f;
    return std::abs (margin) < (float) getWidth() ? area.reduced ((int) margin) : juce::Rectangle<int>();
}

void PSKnob::PaintLayers (juce::Graphics& g, juce::Rectangle<int> area, StateImage::ImageState state, float angle) const
{
    // The hover picture is laid over the normal back, which therefore has to be drawn first.
    if (state == StateImage::hover && hoverIsOverlay)
        knobBack.Paint (g, StateImage::normal, layersRotatable[0], angle, &area);

    knobBack.Paint (g, state, layersRotatable[0], angle, &area);
    knobTop.Paint (g, state, layersRotatable[1], angle, &area);
    knobToppermost.Paint (g, state, layersRotatable[2], angle, &area);
}

double PSKnob::ConvertToWraparoundRangedValue (double proportion) const
{
    const auto range = GetValueRange();

    if (range.interval <= 0.0)
        return GetValueAtProportion (proportion);

    if (range.skew != 1.0 && range.symmetricSkew)
    {
        // The power is taken of the distance from the middle and the sign put back, since a
        // negative base with a fractional exponent would give NaN.
        const auto fromMiddle = 2.0 * proportion - 1.0;
        proportion = (std::copysign (std::pow (std::abs (fromMiddle), range.skew), fromMiddle) + 1.0) * 0.5;
    }
    else if (range.skew != 1.0 && proportion >= 0.0)
    {
        proportion = std::pow (proportion, range.skew);
    }

    // The value comes round one whole step beyond either end.
    const auto length = range.end - range.start;
    const auto cycle = length + range.interval;
    // With a range of 0 to 10 and an interval of 1 the cycle is 11: proportion 1.2 gives 12 and
    // comes round to 1, while -0.2 gives -2 and becomes 9. An offset between -1 and 0 stays
    // negative, and setValue brings it to the start.
    const auto offset = std::fmod (length * proportion, cycle);
    return range.start + (offset <= -range.interval ? offset + cycle : offset);
}

bool PSKnob::PassPressOn (const juce::MouseEvent& event)
{
    ValueSlider::PassPressOn (event);
    pressPosition = lastDragPosition = event.position;
    // Read after the base class has handled the press, so that the drag starts from whatever value
    // that left.
    valueAtPress = dragValue = getValue();
    return true;
}

double PSKnob::GetFineDragProportion (float pixelsDown) const
{
    constexpr double maxSpeed = 200.0;

    const auto speed = std::min (maxSpeed, (double) std::abs (pixelsDown));
    // The fine step grows in whole units of 20 pixels of the full drag, not smoothly with it.
    const int twentiethsOfFullDrag = getMouseDragSensitivity() / 20;
    const auto largestStep = 0.2 * (double) twentiethsOfFullDrag;
    // With a sensitivity of 250 the largest step is 2.4. At a threshold of 1 and an offset of 0, a
    // move of 11 pixels has phase 0.05 and a step of about 0.03, and a move of one pixel gives
    // none.
    const auto phase = std::min (0.5, getVelocityOffset() + std::max (0.0, speed - getVelocityThreshold()) / maxSpeed);
    const auto step = largestStep * (1.0 + std::sin (juce::MathConstants<double>::pi * (1.5 + phase)));

    return (dragValue - getMinimum()) / getRange().getLength() + (pixelsDown > 0.0f ? -step : step);
}

void PSKnob::PassDragOn (const juce::MouseEvent& event)
{
    const auto length = getRange().getLength();

    if (! wrapsAround || getInterval() <= 0.0 || length <= 0.0)
    {
        ValueSlider::PassDragOn (event);
        return;
    }

    // An Alt-click went to the default as a gesture of its own, and left none open that would record this drag.
    if (getThumbBeingDragged() < 0)
        return;

    if (! event.mods.isCommandDown() || getInterval() > length)
    {
        // Measured from the press, not from the last event: at a sensitivity of 250, 25 pixels up
        // add 0.1, so a knob from 0 to 10 in steps of 1, pressed at 10, comes round to 0.
        const auto travelled = (double) (pressPosition.y - event.position.y) / getMouseDragSensitivity();
        dragValue = ConvertToWraparoundRangedValue ((valueAtPress - getMinimum()) / length + travelled);
    }
    else if (event.position.y != lastDragPosition.y)
    {
        // Builds on dragValue, which setValue does not snap, so that movements smaller than the
        // interval add up.
        dragValue = ConvertToWraparoundRangedValue (GetFineDragProportion (event.position.y - lastDragPosition.y));
        event.source.enableUnboundedMouseMovement (true, false);
    }

    // Kept up to date in both modes, so that pressing the command key in mid-drag measures from
    // here and does not jump.
    lastDragPosition = event.position;
    setValue (dragValue, juce::sendNotificationSync);
}
