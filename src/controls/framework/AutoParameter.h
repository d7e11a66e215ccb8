#pragma once

#include <ModuleTypes.h>

#include <juce_audio_processors/juce_audio_processors.h>

class PSComponent;
class PSCore;

/** A host automation parameter that moves one control. It is free while that control is gone. Any thread. */
class AutoParameter final : public juce::HostedAudioProcessorParameter
{
public:
    explicit AutoParameter (PSCore& instance) : core (instance) {}

    /** Message thread. Takes the control's name and value; null unbinds. */
    void SetComponent (PSComponent* control);
    juce::WeakReference<PSComponent> GetComponent() const;

    bool IsBound() const;
    bool IsBoundTo (const PSComponent& control) const;

    /** Takes the control's new value and, if it differs, tells the host. */
    void FollowControl (float newValue, bool withGesture);

    /** Takes a value without telling anybody. */
    void StoreValue (float newValue) noexcept { value = newValue; }

    float getValue() const override { return value; }
    void setValue (float newValue) override;
    float getDefaultValue() const override { return defaultValue; }
    bool isBoolean() const override { return isOnOff; }
    bool isDiscrete() const override { return numSteps > 1; }
    int getNumSteps() const override;
    juce::String getName (int maximumLength) const override;
    juce::String getLabel() const override { return {}; }
    float getValueForText (const juce::String& text) const override { return text.getFloatValue(); }
    juce::String getParameterID() const override { return juce::String (getParameterIndex()); }

private:
    PSCore& core;
    std::atomic<Handle> handle { 0 };
    std::atomic<float> value { 0.0f };
    std::atomic<float> defaultValue { 0.0f };
    std::atomic<bool> isOnOff { false };
    std::atomic<int> numSteps { 0 }; ///< Below 2 for a continuous control.

    juce::SpinLock nameLock;
    juce::String name;
};
