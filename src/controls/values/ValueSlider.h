#pragma once

#include "controls/framework/PanelControl.h"

/** What the knob, the slider and the switch share: the value's way to and from the module, and the mouse gestures
    with their undo step, automation gesture, menu and value bubble.
*/
class ValueSlider : public PanelControl<juce::Slider>, public juce::Slider::Listener
{
public:
    ValueSlider (PSCore* instance, SliderStyle style);
    ~ValueSlider() override;

    /** Range and skew are set through these, which keep a copy for other threads. None of them reports a change. */
    void SetValueRange (double start, double end, double interval);
    void SetSkew (double skew, bool symmetric);
    void SetMidpointValue (double mid);
    void SetValueSilently (double value);

    /** The steps count the positions, or are 0 for any. Moves to the value that double-click and Alt-click return to.
     */
    void SetSteppedRange (double min, double max, double returnValue, int steps);

    /** Any thread. */
    juce::NormalisableRange<double> GetValueRange() const;

    void SetComponentValue (double value, bool updateDisplay, bool notifyModule, bool, bool moduleFlag) override;
    void SetComponentNormalized (double proportion, bool updateDisplay, bool notifyModule, bool notifyListeners,
                                 bool moduleFlag) override;
    double GetComponentValue() override;
    double GetComponentNormalizedValue() override { return GetComponentNormalizedValue (GetComponentValue()); }
    double GetComponentNormalizedValue (double value) override;
    double ConvertComponentNormalizedValue (double proportion) override;

    /** The value at a proportion of the travel, with skew. Any thread. */
    double GetValueAtProportion (double proportion) const;

    bool TellsModuleFromAnyThread() override { return true; }
    bool CanRandomizeValue() override { return true; }
    bool CanEditValueDirectly() override { return true; }
    bool WantsToShowToolTips() override { return true; }
    bool NeedsMouseEvents() override { return true; }
    juce::String getTooltip() override { return GetTooltipText(); }

    void SaveToPresetTree (juce::ValueTree& tree) override;
    void LoadFromPresetTree (const juce::ValueTree& tree) override;

    void paintOverChildren (juce::Graphics& g) override { PaintMappingOverlays (g, true); }

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    void startedDragging() override;
    void stoppedDragging() override;
    void sliderValueChanged (juce::Slider*) override;

protected:
    /** The nearest value that the control can hold. Any thread. */
    virtual double ConstrainValue (double value) const;

    /** Hands a press to the framework's slider, and answers whether it did: only then is the drag handed on. */
    virtual bool PassPressOn (const juce::MouseEvent& event);
    virtual void PassDragOn (const juce::MouseEvent& event);

    /** Called at the release of a press that was handed on and not moved, while its gesture is still open. */
    virtual void OnClick() {}

    /** False keeps a change that the user made from the module. */
    virtual bool MayTellModule() { return true; }

    void ApplyValue (double value, bool updateDisplay, bool notifyModule, bool notifyListeners, bool moduleFlag);
    virtual void ShowValueTip();

    double valueAtGestureStart = 0.0;
    std::atomic<bool> mouseIsDown { false };
    bool pressWasPassedOn = false;
    bool isDragging = false;
    bool wasDoubleClicked = false;
    bool valueSetByHost = false; ///< The display is being changed on another's behalf, so the module is not told.
    bool firstChangeOfGesture = false;

private:
    void PublishState();

    // The framework's slider keeps its state where only the message thread may look.
    std::atomic<double> shownValue { 0.0 };
    std::atomic<double> rangeStart { 0.0 };
    std::atomic<double> rangeEnd { 0.0 };
    std::atomic<double> rangeInterval { 0.0 };
    std::atomic<double> rangeSkew { 1.0 };
    std::atomic<bool> skewIsSymmetric { false };
};
