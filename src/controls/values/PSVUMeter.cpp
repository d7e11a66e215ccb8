/*
 * Draws a base image with a signal image over it, clipped to the rows that the level lights.
 * SetComponentValue sets a target and starts the timer, and each tick moves the displayed level
 * and repaints the rows that changed.
 */
#include "controls/values/PSVUMeter.h"

#include "support/Showing.h"

namespace
{
constexpr int tickMs = 50;
constexpr int fallSteps = 3;
}

PSVUMeter::PSVUMeter (PSCore* instance)
    : WithModuleTooltip (instance), FrameBorneTimer (static_cast<juce::Component&> (*this))
{
    baseImage.keepsRasterCopy = true;
    signalImage.keepsRasterCopy = true;
}

void PSVUMeter::OnLoadSkin (SkinObj& loadedSkin)
{
    signalReversed = loadedSkin.GetItemProp ("properties", "properties", "signalReversed");
    baseImage.Load (loadedSkin, "base");
    signalImage.Load (loadedSkin, "signal");
}

void PSVUMeter::OnUnloadSkin()
{
    baseImage.Clear();
    signalImage.Clear();
}

void PSVUMeter::SetComponentValue (double value, bool updateDisplay, bool, bool, bool)
{
    const auto level = (float) value;

    // A NaN would differ from every level and spread through the fall, so it is dropped.
    if (! updateDisplay || std::isnan (level) || level == targetLevel)
        return;

    targetLevel = level;

    if (! isTimerRunning())
        startTimer (tickMs);

    if (level > paintedLevel)
    {
        currentLevel = level;
        fallStepsLeft = 0;
    }
    else
    {
        fallStepsLeft = fallSteps;
        // A fall from 0.9 to 0.3 has a step of -0.2: the ticks show 0.7, 0.5 and then the target
        // itself, free of rounding errors.
        fallStep = (level - currentLevel) / fallSteps;
    }
}

void PSVUMeter::ForceComponentValue (double value)
{
    displayedLevel = (float) value;
    SetComponentValue (value, true, true, true, true);

    // An unchanged level returns early above without starting the timer, yet a tick is needed to
    // compare with the painted level.
    if (! isTimerRunning())
        startTimer (tickMs);
}

int PSVUMeter::RowsLitAt (float level) const
{
    return level > 0.0f ? (int) ((float) getHeight() * std::min (level, 1.0f)) : 0;
}

void PSVUMeter::timerCallback()
{
    fallStepsLeft = std::max (fallStepsLeft - 1, 0);
    currentLevel = fallStepsLeft > 0 ? currentLevel + fallStep : targetLevel;
    displayedLevel = currentLevel;

    const auto rows = juce::Range<int>::between (RowsLitAt (paintedLevel), RowsLitAt (displayedLevel));
    paintedLevel = displayedLevel;

    // One spare row is repainted beyond the higher level. At height 100, going from 40 to 60 rows
    // repaints 21 rows from y 39, or from y 40 when reversed.
    if (! rows.isEmpty() && IsShowingOnScreen (*this))
        repaint (0, signalReversed ? rows.getStart() : getHeight() - 1 - rows.getEnd(), getWidth(),
                 rows.getLength() + 1);

    // Still until the next level comes.
    if (fallStepsLeft == 0)
        stopTimer();
}

void PSVUMeter::paint (juce::Graphics& g)
{
    baseImage.Paint (g, StateImage::normal);

    auto area = getLocalBounds();
    const int rows = RowsLitAt (displayedLevel);
    const juce::Graphics::ScopedSaveState saved (g);

    // With no rows lit the clip region is empty and the signal image is skipped.
    if (g.reduceClipRegion (signalReversed ? area.removeFromTop (rows) : area.removeFromBottom (rows)))
        signalImage.Paint (g, StateImage::normal);
}
