#pragma once

#include "controls/values/ValueSlider.h"

/** What the slider and the switch share beyond the knob: a hover look of their own, and no gesture on a popup click. */
class LinearSlider : public ValueSlider, public juce::LookAndFeel_V4
{
public:
    LinearSlider (PSCore* instance, bool vertical);
    ~LinearSlider() override;

    /** Ignored while the control is disabled. */
    void SetComponentNormalized (double proportion, bool updateDisplay, bool notifyModule, bool notifyListeners,
                                 bool moduleFlag) override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void enablementChanged() override;
    void parentHierarchyChanged() override { enabledForOtherThreads = isEnabled(); }

    void drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float, SliderStyle,
                           juce::Slider&) final;

protected:
    virtual void PaintPictures (juce::Graphics& g) = 0;

    bool PassPressOn (const juce::MouseEvent& event) override;

    /** Start plus that share of the range, without skew or steps. Any thread. */
    double GetLinearValueAt (double proportion) const;

    bool isHovered = false;

private:
    void SetHovered (bool hovered);

    std::atomic<bool> enabledForOtherThreads { true };
};
