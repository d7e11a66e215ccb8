#pragma once

#include "controls/framework/DisplayControl.h"
#include "controls/framework/StateImage.h"
#include "controls/framework/WithModuleTooltip.h"

/** An indicator light that shows a level from 0 to 1, and blinks. Without art it is a drawn red ellipse.

    The level and the blinking may be set on any thread. The toolbar uses it too, without registering it.
*/
class PSLED final : public WithModuleTooltip<DisplayControl>, private juce::Timer
{
public:
    explicit PSLED (PSCore* instance) : WithModuleTooltip (instance) {}
    ~PSLED() override { stopTimer(); }

    /** Takes the place of a skin, and gives the LED the size of the off picture. The bytes may go afterwards. */
    void SetArtFromMem (const void* offData, int offSize, const void* onData, int onSize, bool = false);

    /** A blink lights the LED at the last level above 0. */
    void SetMomentaryBlink (int milliseconds);
    void SetBlinkEvery (int periodMs, int onTimeMs);
    void StopBlinking();
    bool IsBlinking() const;

    double GetLevel() const noexcept { return level; }

    void SetComponentValue (double newLevel, bool, bool, bool, bool) override;
    void thread_safe_SetComponentValue (double newLevel, bool, bool, bool, bool, bool) override;

    juce::String WantsSkinType() override { return "led"; }
    void OnLoadSkin (SkinObj& loadedSkin) override;
    void OnUnloadSkin() override;

    void paint (juce::Graphics& g) override;

private:
    /** Times are those of the millisecond counter, which wraps. */
    struct Blink
    {
        bool isOneShot = false;
        juce::uint32 onTime = 0;
        juce::uint32 period = 0;
        juce::uint32 nextSwitch = 0;
        juce::uint32 nextOn = 0;
    };

    void ShowLevel (double newLevel);
    void timerCallback() override;

    StateImage NewImage();
    void PaintDrawn (juce::Graphics& g, double shown) const;
    void PaintBand (juce::Graphics& g, double shown) const;
    void PaintCrossFade (juce::Graphics& g, double shown) const;

    bool isDrawn = true;
    StateImage offImage = NewImage();
    StateImage onImage = NewImage();
    std::vector<StateImage> levelImages;

    std::atomic<double> level { 0.0 };
    std::atomic<double> onLevel { 1.0 };

    /** Also covers the timer, so that the end of one blink cannot stop the next. */
    juce::CriticalSection blinkLock;
    Blink blink;
};
