#pragma once

#include "controls/framework/DisplayControl.h"
#include "controls/framework/StateImage.h"
#include "controls/framework/WithModuleTooltip.h"

/** A row of digit cells that shows a whole number, or any of seven bars in each cell. Digit 0 is the rightmost.

    The number and the bars may be set on any thread.
*/
class PSDigitalCounter final : public WithModuleTooltip<DisplayControl>
{
public:
    PSDigitalCounter (PSCore* instance, int wantedDigits);

    /** A negative digit stands for all. */
    void ClearDigitsBars (int digit);
    void SetDigitsBars (int digit, int mask);

    /** Takes a TextJustification code. */
    void SetJustification (int code);

    void SetComponentValue (double newValue, bool updateDisplay, bool, bool, bool) override;
    void thread_safe_SetComponentValue (double newValue, bool updateDisplay, bool, bool, bool, bool) override;

    juce::String WantsSkinType() override { return "digital-counter"; }
    void OnLoadSkin (SkinObj& loadedSkin) override;
    void OnUnloadSkin() override { art = Art(); }

    void paint (juce::Graphics& g) override;

private:
    struct Art
    {
        StateImage background, unlit, unlitLeading;
        std::array<StateImage, 10> digits, leadingDigits;
        std::array<StateImage, 7> bars;
    };

    void Show (bool asNumber, bool contentChanged);
    juce::Rectangle<int> GetCell (int digit) const;
    const StateImage& ChooseImage (int digit, const StateImage& plain, const StateImage& leading) const;
    void PaintBars (juce::Graphics& g) const;
    void PaintNumber (juce::Graphics& g, int number) const;

    const int numDigits;
    const double minimum; ///< Leaves a cell for the minus sign.
    const double maximum;
    juce::Justification justification = juce::Justification::centred;
    Art art;

    std::atomic<bool> numberMode { true };
    std::atomic<int> value { 0 };
    std::vector<std::atomic<int>> barMasks;
};
