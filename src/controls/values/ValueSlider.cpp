/*
 * Carries a control's value between the user, the module, presets and other threads. A user's
 * change comes through the framework's slider to sliderValueChanged, which tells the module; a
 * change from elsewhere goes through ApplyValue, which tells it only on request. Range, skew and
 * value are copied into atomics after they change, and code that may run on any thread reads those
 * copies. A press opens a gesture that holds off outside values until the release, and it must be
 * handed to the framework's slider before its drag and release are.
 */
#include "controls/values/ValueSlider.h"

#include "gui/GuiManager.h"
#include "platform/Modifiers.h"
#include "settings/PSPrefs.h"
#include "support/Showing.h"

ValueSlider::ValueSlider (PSCore* instance, SliderStyle style) : PanelControl (instance, style, NoTextBox)
{
    saveToPresetTree = true;
    canBeMidiLearned = true;
    addListener (this);
    // Fills the atomics from the slider's own starting state, so that other threads never read the
    // placeholders.
    PublishState();
}

ValueSlider::~ValueSlider()
{
    removeListener (this);
}

void ValueSlider::PublishState()
{
    shownValue = getValue();
    rangeStart = getMinimum();
    rangeEnd = getMaximum();
    rangeInterval = getInterval();
    rangeSkew = getSkewFactor();
    skewIsSymmetric = isSymmetricSkew();
}

juce::NormalisableRange<double> ValueSlider::GetValueRange() const
{
    // Filled in by hand, as the constructor refuses the empty range that a module may ask for.
    juce::NormalisableRange<double> range;
    range.start = rangeStart;
    // The atomics are stored one by one, so a reader can catch a new start with an old end. Going
    // from 0..10 to 20..30, it may see 20 and 10, which becomes the empty range 20..20 and not an
    // inverted one.
    range.end = std::max (range.start, rangeEnd.load());
    range.interval = rangeInterval;
    range.skew = rangeSkew;
    range.symmetricSkew = skewIsSymmetric;
    return range;
}

void ValueSlider::SetValueRange (double start, double end, double interval)
{
    // The difference is also not finite when either end is infinite or NaN, so one test covers
    // both.
    if (! std::isfinite (end - start) || ! std::isfinite (interval))
        return;

    // Starting from the current range keeps the skew, which this call does not set.
    auto range = GetValueRange();
    range.start = start;
    range.end = std::max (start, end);
    range.interval = std::max (interval, 0.0);
    setNormalisableRange (range);
    PublishState();
}

void ValueSlider::SetSkew (double skew, bool symmetric)
{
    if (! std::isfinite (skew) || skew <= 0.0)
        return;

    setSkewFactor (skew, symmetric);
    PublishState();
    repaint();
}

void ValueSlider::SetMidpointValue (double mid)
{
    // Finds the exponent that puts mid at half the travel: for 0..100 and 25 it is log 0.5 / log
    // 0.25 = 0.5, and 0.25 to the power 0.5 is 0.5. The strict bounds keep the proportion between
    // 0 and 1, where the logarithm is finite and not zero.
    if (getMinimum() < mid && mid < getMaximum())
        SetSkew (std::log (0.5) / std::log ((mid - getMinimum()) / getRange().getLength()), false);
}

void ValueSlider::SetValueSilently (double value)
{
    if (std::isfinite (value))
        setValue (value, juce::dontSendNotification);

    // Without a notification sliderValueChanged does not run, so the copy for other threads is
    // brought up to date here.
    PublishState();
}

void ValueSlider::SetSteppedRange (double min, double max, double returnValue, int steps)
{
    // Five steps over 0..1 lie 0.25 apart, as the steps count positions and not gaps. One step
    // takes the whole range as its interval, and the max avoids a division by zero. The range must
    // be set before the value, or the slider would limit the value to the old range.
    SetValueRange (min, max, steps <= 0 ? 0.0 : (max - min) / std::max (steps - 1, 1));
    setDoubleClickReturnValue (true, returnValue, juce::ModifierKeys::altModifier);
    SetValueSilently (returnValue);
    repaint();
}

// Rounds to a step counted from the start of the range, then limits again, because the last step
// can overshoot. With 0..11 and an interval of 4, 11 rounds to 12 and comes back to 11.
double ValueSlider::ConstrainValue (double value) const
{
    const auto range = GetValueRange();
    value = juce::jlimit (range.start, range.end, value);

    if (range.interval > 0.0)
        value = range.start + std::nearbyint ((value - range.start) / range.interval) * range.interval;

    return juce::jlimit (range.start, range.end, value);
}

void ValueSlider::SetComponentValue (double value, bool updateDisplay, bool notifyModule, bool, bool moduleFlag)
{
    // Listeners are told in any case; the unnamed flag has no effect.
    ApplyValue (value, updateDisplay, notifyModule, true, moduleFlag);
}

void ValueSlider::SetComponentNormalized (double proportion, bool updateDisplay, bool notifyModule,
                                          bool notifyListeners, bool moduleFlag)
{
    ApplyValue (GetValueAtProportion (proportion), updateDisplay, notifyModule, notifyListeners, moduleFlag);
}

void ValueSlider::ApplyValue (double value, bool updateDisplay, bool notifyModule, bool notifyListeners,
                              bool moduleFlag)
{
    // The user's hand wins over every other source.
    if (mouseIsDown || std::isnan (value))
        return;

    // The module gets this constrained value too, even when the display is not updated or already
    // shows it.
    value = ConstrainValue (value);

    if (updateDisplay && value != getValue())
    {
        // The synchronous notification runs sliderValueChanged inside this scope, where the flag
        // stops it from telling the module. The call below is then the only report, and
        // notifyModule decides on it.
        const juce::ScopedValueSetter onAnothersBehalf (valueSetByHost, true, false);
        setValue (value, notifyListeners ? juce::sendNotificationSync : juce::dontSendNotification);
        shownValue = getValue();
    }

    if (auto object = GetObject(); object && notifyModule)
        object->OnValueChanged (0, moduleFlag, false, value);
}

double ValueSlider::GetComponentValue()
{
    return IsMessageThread() ? getValue() : shownValue.load();
}

double ValueSlider::GetComponentNormalizedValue (double value)
{
    const auto range = GetValueRange();
    // An empty range has no proportion to compute, since its length would be the divisor.
    return range.end > range.start ? range.convertTo0to1 (juce::jlimit (range.start, range.end, value)) : 0.0;
}

double ValueSlider::GetValueAtProportion (double proportion) const
{
    return GetValueRange().convertFrom0to1 (juce::jlimit (0.0, 1.0, proportion));
}

// Unlike GetValueAtProportion, this is a straight line without the skew: half of 0..10 is 5
// whatever the skew. Only a stepped range is rounded and limited.
double ValueSlider::ConvertComponentNormalizedValue (double proportion)
{
    const auto range = GetValueRange();
    const auto value = range.start + proportion * (range.end - range.start);
    return range.interval > 0.0 ? ConstrainValue (value) : value;
}

void ValueSlider::SaveToPresetTree (juce::ValueTree& tree)
{
    // A value from a controller reaches the module before the display, and the preset must have what is heard.
    PSComponent::handleAsyncUpdate();
    SetPresetProperty (tree, getValue());
}

void ValueSlider::LoadFromPresetTree (const juce::ValueTree& tree)
{
    // A preset without this property leaves the current value as it is.
    if (const auto stored = GetPresetProperty (tree); ! stored.isVoid())
        RestoreValue (stored);
}

void ValueSlider::sliderValueChanged (juce::Slider*)
{
    shownValue = getValue();
    // Taken before the tests below, so the first change uses up the flag even if the module is not
    // told of it.
    const bool isFirst = std::exchange (firstChangeOfGesture, false);

    // The exchange comes first in the condition so that the flag is cleared even when there is no
    // module object.
    if (auto object = GetObject(); ! std::exchange (valueSetByHost, false) && object && MayTellModule())
        object->OnValueChanged (0, true, isFirst, getValue());

    if (canBeMidiLearned)
        NotifyHostOfParameterChange (false);

    // A press that changes the value gets no bubble here until it becomes a drag; mouseDown shows
    // one itself.
    if (GetGui() == nullptr || ! IsShowingOnScreen (*this) || (mouseIsDown && ! isDragging))
        return;

    const auto* top = getTopLevelComponent();

    // The suppression flag is tested last, so it is used up only by a change that would have shown
    // a bubble.
    if (top->getLocalArea (this, getLocalBounds()).intersects (top->getLocalBounds())
        && ! suppressNextValueTip.exchange (false))
        ShowValueTip();
}

void ValueSlider::ShowValueTip()
{
    GetGui()->ShowPopupTip (this, mouseIsDown, wasDoubleClicked);
}

void ValueSlider::startedDragging()
{
    valueAtGestureStart = getValue();
    BeginUndoStep ("Set");
    NotifyHostOfParameterStartMouseChange();
    firstChangeOfGesture = true;
}

void ValueSlider::stoppedDragging()
{
    RecordValueChange (valueAtGestureStart, getValue());
    NotifyHostOfParameterEndMouseChange();
    // A gesture that changed nothing still has the flag set, and the next change from elsewhere
    // would pass for a first one.
    firstChangeOfGesture = false;
}

void ValueSlider::mouseMove (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    Slider::mouseMove (event);
    ForwardMouseMove (event);
}

void ValueSlider::mouseExit (const juce::MouseEvent& event)
{
    Slider::mouseExit (event);
    ForwardMouseExit (event);
}

void ValueSlider::mouseDown (const juce::MouseEvent& event)
{
    pressWasPassedOn = false;

    if (isEnabled())
    {
        // The drag starts from the value that is heard, which the display may not have caught up with.
        PSComponent::handleAsyncUpdate();

        mouseIsDown = true;
        wasDoubleClicked = false;
        valueAtGestureStart = getValue();
        // A click taken for learning never reaches the slider, and the flag then keeps its drag
        // and release away too.
        pressWasPassedOn = ! TakeLearnClick (event) && PassPressOn (event);

        if (auto* gui = GetGui(); gui != nullptr && pressWasPassedOn && ! IsPopupClick (event.mods))
            gui->ShowPopupTip (this, true, false);
    }

    ForwardMouseDown (event);
}

bool ValueSlider::PassPressOn (const juce::MouseEvent& event)
{
    Slider::mouseDown (event);
    return true;
}

void ValueSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    isDragging = true;

    // The framework's slider would go on with the state of an earlier drag.
    if (pressWasPassedOn)
        PassDragOn (event);
    else
        ForwardMouseMove (event);
}

void ValueSlider::PassDragOn (const juce::MouseEvent& event)
{
    Slider::mouseDrag (event);
    ForwardMouseMove (event);
}

// Runs whether or not the control is enabled: it may have been disabled with the button down.
void ValueSlider::mouseUp (const juce::MouseEvent& event)
{
    isDragging = false;

    if (isEnabled() && IsPopupClick (event.mods) && ! HasMovedSincePress (event)
        && AllowPSComponentPopupMenuForThisControl())
    {
        // ApplyValue ignores values while the button counts as down, so this must be cleared
        // before the menu can set one.
        mouseIsDown = false;
        DoContextPopupMenu (event.getScreenPosition());
    }

    // Must come before the slider's own mouseUp, which closes the gesture that OnClick relies on.
    if (isEnabled() && pressWasPassedOn && ! HasMovedSincePress (event))
        OnClick();

    if (std::exchange (pressWasPassedOn, false))
        Slider::mouseUp (event);

    mouseIsDown = false;
    wasDoubleClicked = false;
    ForwardMouseUp (event);
}

void ValueSlider::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    // The second press set this. Cleared, it lets a value change from the double-click pass the
    // bubble test in sliderValueChanged.
    mouseIsDown = false;
    wasDoubleClicked = true;

    if (auto* gui = GetGui())
    {
        if (PSPrefs::get()->DoubleClickToEdit)
        {
            gui->EditPopupTip (this);
        }
        else
        {
            gui->ShowPopupTip (this, false, true);
            // The slider returns to its double-click value here; editing in the bubble takes the
            // place of that.
            Slider::mouseDoubleClick (event);
        }
    }

    ForwardMouseDoubleClick (event);
}

void ValueSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled() || ! PSPrefs::get()->bMouseWheelingOverControlsAdjustsValue)
        return;

    auto step = wheel;

    if (event.mods.isCtrlDown())
        step.deltaY /= (float) getMouseDragSensitivity();

    Slider::mouseWheelMove (event, step);
}
