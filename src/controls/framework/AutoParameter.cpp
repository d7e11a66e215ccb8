/*
 * Ties a host parameter to a control by handle, so that the control can go while the parameter
 * stays. SetComponent stores what the other methods read. Changes then run both ways, setValue to
 * the control and FollowControl to the host, and both exchange the stored value first, so that a
 * change coming back is seen as none.
 */
#include "controls/framework/AutoParameter.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"

void AutoParameter::SetComponent (PSComponent* control)
{
    handle = control != nullptr ? control->GetID() : 0;

    if (control == nullptr)
        return;

    isOnOff = control->IsOnOffControl();
    numSteps = isOnOff ? 2 : control->IsDiscrete() ? control->GetNumSteps() : 0;
    value = (float) control->GetComponentNormalizedValue();
    // Without a default of its own, the control's present value serves, so the value must be
    // stored first.
    defaultValue =
        control->defaultValue ? (float) control->GetComponentNormalizedValue (*control->defaultValue) : value.load();

    // Built before the lock is taken, and the old text is freed after its release, so that the
    // spin lock covers only a swap.
    auto newName = control->parameterNamePrefix + control->GetDisplayName();
    const juce::SpinLock::ScopedLockType scope (nameLock);
    name.swapWith (newName);
}

juce::WeakReference<PSComponent> AutoParameter::GetComponent() const
{
    const auto* panel = core.GetPanel();
    return panel != nullptr ? panel->GetPSComponent (handle) : nullptr;
}

bool AutoParameter::IsBound() const
{
    const auto* panel = core.GetPanel();
    return panel != nullptr && panel->Use (handle);
}

bool AutoParameter::IsBoundTo (const PSComponent& control) const
{
    return handle == control.GetID();
}

void AutoParameter::FollowControl (float newValue, bool withGesture)
{
    // The way through a control's range and back loses a little, which must not echo the host's own automation.
    constexpr float roundingError = 1.0e-6f;

    if (std::abs (value.exchange (newValue) - newValue) < roundingError)
        return;

    if (withGesture)
        beginChangeGesture();

    sendValueChangedMessageToListeners (newValue);

    if (withGesture)
        endChangeGesture();
}

void AutoParameter::setValue (float newValue)
{
    // Rounded before the comparison: for a switch, 0.7 after 0.9 is 1 both times and goes no
    // further.
    if (isOnOff)
        newValue = newValue >= 0.5f ? 1.0f : 0.0f;

    // The exchange stands first, so that the value is kept even without a panel.
    if (const auto* panel = core.GetPanel(); value.exchange (newValue) != newValue && panel != nullptr)
        if (auto control = panel->Use (handle))
            control->thread_safe_SetComponentNormalizedValue (newValue, true, true, true, true);
}

int AutoParameter::getNumSteps() const
{
    return numSteps > 1 ? numSteps.load() : HostedAudioProcessorParameter::getNumSteps();
}

juce::String AutoParameter::getName (int maximumLength) const
{
    if (! IsBound())
        return ("Unused " + juce::String (getParameterIndex() + 1)).substring (0, maximumLength);

    const juce::SpinLock::ScopedLockType scope (nameLock);
    return name.substring (0, maximumLength);
}
