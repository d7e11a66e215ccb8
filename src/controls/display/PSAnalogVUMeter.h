#pragma once

#include "controls/framework/DisplayControl.h"
#include "controls/framework/FrameBorneTimer.h"
#include "controls/framework/StateImage.h"
#include "controls/framework/WithModuleTooltip.h"

/** A meter face with a needle that swings, or a bar that slides, to the last value in two steps of a timer whose
    ticks come with the window's frames. */
class PSAnalogVUMeter final : public WithModuleTooltip<DisplayControl>, public FrameBorneTimer
{
public:
    explicit PSAnalogVUMeter (PSCore* instance);

    void SetComponentValue (double value, bool updateDisplay, bool, bool, bool) override;

    juce::String WantsSkinType() override { return "analog-vumeter"; }
    void OnLoadSkin (SkinObj& loadedSkin) override;
    void OnUnloadSkin() override { face.Clear(); }

    void paint (juce::Graphics& g) override;
    void resized() override { recalculateNeedle (true); }
    void timerCallback() override;

private:
    void recalculateNeedle (bool force);
    void Ease();
    juce::Point<float> GetPivot() const;
    float GetBarX (float value) const { return (float) (getWidth() - borderSize) * value; }
    void RepaintBetween (juce::Rectangle<int> before, juce::Rectangle<int> after);

    StateImage face { this };
    bool verticalNeedle = false;
    float startRadians; ///< Clockwise from three o'clock, as is the end.
    float endRadians;
    juce::Colour needleColour;
    int borderSize = 0; ///< The needle's thickness, and how far from the edge it is cut off.

    float displayedValue = 0.0f;
    float lastDrawnValue = -1.0f;
    float targetValue = 0.0f;
    float stepIncrement = 0.0f;
    int stepsRemaining = 0;
    juce::Point<int> needleTip;
};
