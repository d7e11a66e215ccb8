#pragma once

#include "controls/framework/DisplayControl.h"
#include "controls/framework/FrameBorneTimer.h"
#include "controls/framework/StateImage.h"
#include "controls/framework/WithModuleTooltip.h"

/** A vertical meter whose value is a level from 0 to 1. It rises in one tick of its timer and falls in three;
    the timer runs only while the level moves, and its ticks come with the window's frames. */
class PSVUMeter final : public WithModuleTooltip<DisplayControl>, public FrameBorneTimer
{
public:
    explicit PSVUMeter (PSCore* instance);

    juce::String WantsSkinType() override { return "vert-vumeter"; }
    void OnLoadSkin (SkinObj& loadedSkin) override;
    void OnUnloadSkin() override;

    void SetComponentValue (double value, bool updateDisplay, bool, bool, bool) override;

    /** The next painting shows the level, without waiting for a tick. */
    void ForceComponentValue (double value);

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    int RowsLitAt (float level) const;

    StateImage baseImage { this }, signalImage { this };
    bool signalReversed = false; ///< The lit part hangs from the top.

    float displayedLevel = 0.0f;
    float paintedLevel = 0.0f; ///< At the last tick.
    float currentLevel = 0.0f; ///< As far as the fall has come.
    float targetLevel = 0.0f;
    int fallStepsLeft = 0;
    float fallStep = 0.0f;
};
