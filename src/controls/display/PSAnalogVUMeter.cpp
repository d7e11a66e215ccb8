/*
 * Draws the meter and eases its needle or bar towards the last value. SetComponentValue sets a
 * target and wakes the timer. A tick goes through recalculateNeedle, which takes an easing step
 * and repaints only the area between the old and the new place, and paint draws from the stored
 * state. Loading a skin or a resize forces the same calculation.
 */
#include "controls/display/PSAnalogVUMeter.h"

#include "support/Showing.h"

namespace
{
constexpr int tickMs = 50;
constexpr int easingSteps = 2;

/** Far beyond either end, yet small enough for pixel arithmetic. */
constexpr double largestValue = 10000.0;

// 0 is straight up and becomes about -1.57, while 90 points right and becomes 0. Angles run
// clockwise, as y grows downwards on the screen.
float ToNeedleRadians (int degreesFromUp)
{
    // Meter faces are drawn for this slightly short degree.
    constexpr float radiansPerDegree = 0.017444445f;
    return ((float) degreesFromUp - 90.0f) * radiansPerDegree;
}
}

PSAnalogVUMeter::PSAnalogVUMeter (PSCore* instance)
    : WithModuleTooltip (instance), FrameBorneTimer (static_cast<juce::Component&> (*this)),
      startRadians (ToNeedleRadians (0)), endRadians (startRadians)
{
    setInterceptsMouseClicks (false, false);

    // The face is drawn again under every move of the needle.
    face.keepsRasterCopy = true;
    startTimer (tickMs);
}

void PSAnalogVUMeter::OnLoadSkin (SkinObj& loadedSkin)
{
    const auto needle = [&] (const char* property) { return loadedSkin.GetItemProp ("needle", "needle", property); };

    face.Load (loadedSkin, "base");
    face.ResetCachedImages();
    startRadians = ToNeedleRadians (needle ("startDegrees"));
    endRadians = ToNeedleRadians (needle ("endDegrees"));
    needleColour = juce::Colour::fromString (needle ("color").toString());
    borderSize = std::max (0, (int) needle ("borderSize"));
    verticalNeedle = loadedSkin.GetSkinProperty ("verticalNeedle").toString() == "1";
    recalculateNeedle (true);
}

void PSAnalogVUMeter::SetComponentValue (double value, bool updateDisplay, bool, bool, bool)
{
    // jlimit lets NaN through, hence the test below. A NaN never equals itself, so the timer would
    // find no moment to stop.
    const auto wanted = (float) juce::jlimit (-largestValue, largestValue, value);

    if (! updateDisplay || std::isnan (wanted) || wanted == targetValue)
        return;

    targetValue = wanted;
    stepsRemaining = easingSteps;
    // Counted from what is shown, so a new value in mid-swing causes no jump: from 0 to 1 the
    // ticks show 0.5 and 1, and a return to 0 after the first of them shows 0.25 and 0.
    stepIncrement = (wanted - displayedValue) / easingSteps;

    if (! isTimerRunning())
        startTimer (tickMs);
}

void PSAnalogVUMeter::timerCallback()
{
    recalculateNeedle (false);

    // A needle that has not been drawn where it rests, for it was off the screen, keeps the timer until it is.
    if (stepsRemaining == 0 && displayedValue == lastDrawnValue)
        stopTimer();
}

void PSAnalogVUMeter::Ease()
{
    // The last step copies the target, so no rounding of the increments is left over.
    if (stepsRemaining > 0)
        displayedValue = --stepsRemaining == 0 ? targetValue : displayedValue + stepIncrement;
}

juce::Point<float> PSAnalogVUMeter::GetPivot() const
{
    const int centreX = getWidth() / 2;
    // The pivot lies below the control: at height 100 it is at y 120, and an upright needle, as
    // long as the control is high, ends at y 20.
    return { (float) centreX, 1.2f * (float) getHeight() };
}

void PSAnalogVUMeter::recalculateNeedle (bool force)
{
    // Comes before the test, so the needle moves on while it is off the screen and only the
    // repaint waits.
    Ease();

    if (! force && (displayedValue == lastDrawnValue || ! IsShowingOnScreen (*this)))
        return;

    const auto previous = std::exchange (lastDrawnValue, displayedValue);

    if (verticalNeedle)
    {
        const juce::Rectangle bar (borderSize, getHeight());
        RepaintBetween (bar.withX ((int) GetBarX (previous)), bar.withX ((int) GetBarX (displayedValue)));
        return;
    }

    const auto angle = startRadians + (endRadians - startRadians) * displayedValue;
    const auto tip = (GetPivot() + juce::Point (std::cos (angle), std::sin (angle)) * (float) getHeight()).toInt();
    const auto pivot = GetPivot().toInt();
    RepaintBetween ({ pivot, std::exchange (needleTip, tip) }, { pivot, tip });
}

void PSAnalogVUMeter::RepaintBetween (juce::Rectangle<int> before, juce::Rectangle<int> after)
{
    // Grown before they are joined, since an upright needle's rectangle is empty and a union would leave it out.
    if (const int overhang = std::max (2, (borderSize + 1) / 2); before != after)
        repaint (before.expanded (overhang).getUnion (after.expanded (overhang)));
}

void PSAnalogVUMeter::paint (juce::Graphics& g)
{
    face.Paint (g, StateImage::normal);
    g.setColour (needleColour);

    if (verticalNeedle)
    {
        const auto x = GetBarX (displayedValue);
        g.drawLine (x, 0.0f, x, (float) getHeight(), (float) borderSize);
    }
    else
    {
        g.reduceClipRegion (getLocalBounds().reduced (borderSize));
        g.drawLine ({ GetPivot(), needleTip.toFloat() }, (float) borderSize);
    }
}
