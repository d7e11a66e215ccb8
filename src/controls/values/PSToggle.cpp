/*
 * Keeps one on/off state in two places: the button's toggle state, which is drawn, and value,
 * which holds 1 or 0. A user's click passes through internalClickCallback, which reports a radio
 * toggle at once and leaves a plain one's flip waiting for OnRelease. Switching a radio toggle on
 * makes JUCE switch off its siblings, whose clicked() then tells the module their 0.
 * SetComponentValue can put the group on a shared list meanwhile, so that those siblings send no
 * automation.
 */
#include "controls/values/PSToggle.h"

PSToggle::PSToggle (PSCore* instance, int radioGroup) : PSButton (instance)
{
    saveToPresetTree = true;
    setClickingTogglesState (true);
    setTriggeredOnMouseDown (true);

    if (radioGroup > 0)
        setRadioGroupId (radioGroup);
}

void PSToggle::SetDragButtonMode (bool on)
{
    // A radio toggle ignores the mode in both directions, so turning it off has no effect either.
    if (! IsRadio())
        PSButton::SetDragButtonMode (on);
}

void PSToggle::OnLoadSkin (SkinObj& loadedSkin)
{
    PSButton::OnLoadSkin (loadedSkin);
    toggledImage.Load (loadedSkin, "buttonDown");
}

void PSToggle::OnUnloadSkin()
{
    PSButton::OnUnloadSkin();
    toggledImage.Clear();
}

void PSToggle::SetToggledOverlayImage (const juce::Uuid& id, StateImage::ImageState state)
{
    // A failed load leaves showOverlay as it was, since an earlier image may still need it.
    if (LoadOverlayImage (toggledOverlayImages[state], id))
        showOverlay = true;
}

void PSToggle::CheckWhetherOverlayImagesShouldBeActive()
{
    // The base works out its own answer first, and the toggled images can then add to it but not
    // take it away.
    PSButton::CheckWhetherOverlayImagesShouldBeActive();
    overlaysActive = overlaysActive || std::ranges::any_of (toggledOverlayImages, &StateImage::IsLoaded);
}

void PSToggle::GetResourcesUsed (juce::Array<PanelResource*>& resources)
{
    for (const auto& image : toggledOverlayImages)
        image.GetResourcesUsed (resources);

    PSButton::GetResourcesUsed (resources);
}

StateImage::ImageState PSToggle::GetDrawnState (bool isHighlighted, bool isDown) const
{
    if (isDown)
        return StateImage::pushed;

    // A radio toggle that is on shows no hover, because a click could not change it.
    return isHighlighted && ! (IsRadio() && getToggleState()) ? StateImage::hover : StateImage::normal;
}

const StateImage& PSToggle::GetOverlayImage (StateImage::ImageState state) const
{
    if (! getToggleState())
        return PSButton::GetOverlayImage (state);

    // When on, the order is the toggled image for the state, the toggled normal one, then the
    // plain normal one. A missing toggled hover image therefore does not bring up the plain hover
    // image.
    for (const auto candidate : { state, StateImage::normal })
        if (toggledOverlayImages[candidate].IsLoaded())
            return toggledOverlayImages[candidate];

    return PSButton::GetOverlayImage (StateImage::normal);
}

juce::Colour PSToggle::GetOverlayTextColour (StateImage::ImageState state) const
{
    if (! getToggleState())
        return PSButton::GetOverlayTextColour (state);

    // A transparent colour counts as not set, and the search goes on as it does for the images.
    for (const auto candidate : { state, StateImage::normal })
        if (! toggledTextColours[candidate].isTransparent())
            return toggledTextColours[candidate];

    return PSButton::GetOverlayTextColour (StateImage::normal);
}

void PSToggle::OnPress (const juce::MouseEvent& event)
{
    // Set before mouseDown, which triggers the click from inside itself: internalClickCallback
    // reads the flag to learn that a release will follow.
    pressAccepted = true;
    NotifyHostOfParameterStartMouseChange();
    Button::mouseDown (event); // NOLINT(bugprone-parent-virtual-call): past PSButton's own, which called this
}

void PSToggle::OnRelease (const juce::MouseEvent& event)
{
    // The flag is cleared as it is read, so a release without an accepted press does not reach the
    // button, though a waiting flip is still reported.
    if (std::exchange (pressAccepted, false))
        Button::mouseUp (event); // NOLINT(bugprone-parent-virtual-call): past PSButton's own, which called this

    ReportWaitingFlip();
}

// Every click by the user comes through here, from the mouse or the keyboard, and nothing else does.
void PSToggle::internalClickCallback (const juce::ModifierKeys& modifiers)
{
    const auto inUse = GetObject();
    // Handlers of the click may delete this toggle, so no member is touched after the click
    // without asking this pointer.
    const SafePointer<PSToggle> alive (this);

    // An earlier flip that is still waiting must go out before the state flips again, or its value
    // would be lost.
    ReportWaitingFlip();
    BeginUndoStep ("Push");

    if (IsRadio() && ! IsFileDialogOpen())
        ReportValue (1.0);

    // Set before the click, since this object may be gone after it.
    flipIsWaiting = ! IsRadio();
    Button::internalClickCallback (modifiers);

    // A click from the keyboard has no release to wait for, so its flip is reported here.
    if (alive != nullptr && ! pressAccepted)
        ReportWaitingFlip();
}

void PSToggle::ReportWaitingFlip()
{
    // The flag is cleared first, so a nested call cannot report the flip twice. With a file dialog
    // open the flip is dropped, not kept for later.
    if (std::exchange (flipIsWaiting, false) && ! IsFileDialogOpen())
        ReportValue (GetShownValue());
}

// Also called when another toggle of the group switches this one off.
void PSToggle::clicked()
{
    if (! isEnabled())
        return;

    const auto newValue = GetShownValue();

    if (IsRadio() && ! getToggleState())
    {
        // The group is on the list while SetComponentValue switches it for a caller without
        // moduleFlag. The module still hears the 0 then, but the host does not.
        const bool automation = ! radioGroupTogglesToIgnoreSendingAutomationFor.contains (getRadioGroupId());
        value = 0.0;
        TellModule (0.0, automation);

        if (automation)
            NotifyHost();
    }

    // The old value is taken to be the opposite of the new one: a toggle that goes on records 0 to
    // 1.
    if (! skipNextUndoRecord)
        RecordValueChange (1.0 - newValue, newValue);
}

void PSToggle::NotifyHost()
{
    if (canBeMidiLearned)
        NotifyHostOfParameterChange (true);
}

void PSToggle::ForceState (bool on)
{
    // No notification means that clicked() does not run, so no undo record is made.
    setToggleState (on, juce::dontSendNotification);
    value = GetShownValue();
    NotifyHost();
}

void PSToggle::SetComponentValue (double newValue, bool updateDisplay, bool notifyModule, bool, bool moduleFlag)
{
    const auto inUse = GetObject();
    // The threshold belongs to "on": 0.5 switches on and 0.49 switches off.
    const bool on = newValue >= 0.5;

    // Only another toggle of the group can switch a radio toggle off.
    if (updateDisplay && IsRadio() && ! on)
    {
        value = GetShownValue();
        return;
    }

    const int silencedGroup = moduleFlag ? 0 : getRadioGroupId();
    value = on ? 1.0 : 0.0;

    // This must come before setToggleState, as the siblings' clicked() runs inside that call and
    // looks the group up.
    if (silencedGroup != 0)
        radioGroupTogglesToIgnoreSendingAutomationFor.add (silencedGroup);

    // A radio toggle notifies so that the siblings it switches off report their 0, which reaches
    // the module before this toggle's 1.
    if (updateDisplay)
        setToggleState (on, IsRadio() ? juce::sendNotification : juce::dontSendNotification);

    if (notifyModule)
    {
        BringModuleUpToDate (true);
        NotifyHost();
    }

    // Without a silenced group this looks for 0, which is not added above, and removes nothing.
    radioGroupTogglesToIgnoreSendingAutomationFor.removeAllInstancesOf (silencedGroup);
}

void PSToggle::SetComponentNormalized (double proportion, bool updateDisplay, bool notifyModule, bool, bool moduleFlag)
{
    // The range is 0 to 1, so a proportion is already the value. Switching a radio toggle off is
    // refused here even when the display is not to be updated.
    if (isEnabled() && ! (IsRadio() && proportion < 0.5))
        SetComponentValue (proportion, updateDisplay, notifyModule, true, moduleFlag);
}

void PSToggle::SetGroupSkipsUndo (bool skips)
{
    // The parent's children include this toggle, so its own flag is set along with its siblings'.
    // A plain toggle is left alone, as SetComponentValue does not make it click.
    if (const auto* parent = getParentComponent(); parent != nullptr && IsRadio())
        for (auto* child : parent->getChildren())
            if (auto* toggle = dynamic_cast<PSToggle*> (child);
                toggle != nullptr && toggle->getRadioGroupId() == getRadioGroupId())
                toggle->skipNextUndoRecord = skips;
}

void PSToggle::thread_safe_SetComponentValue (double newValue, bool updateDisplay, bool notifyModule, bool notifyHost,
                                              bool notifyListeners, bool moduleFlag)
{
    if (! std::isfinite (newValue))
        return;

    SetValueOnMessageThread (TSType::value,
                             [=] (PSComponent& control)
                             {
                                 const auto inUse = control.GetObject();
                                 auto& toggle = static_cast<PSToggle&> (control);

                                 // The flags have to surround the set, because the undo records
                                 // would be made by the clicked() calls within it.
                                 toggle.SetGroupSkipsUndo (notifyHost);
                                 toggle.SetComponentValue (newValue, updateDisplay, notifyModule, notifyListeners,
                                                           moduleFlag);
                                 toggle.SetGroupSkipsUndo (false);

                                 if (notifyHost)
                                     toggle.NotifyHost();
                             });
}

void PSToggle::SaveToPresetTree (juce::ValueTree& tree)
{
    // Run at once instead of later, so that what it applies is in the toggle state before that is
    // saved.
    PSComponent::handleAsyncUpdate();
    SetPresetProperty (tree, getToggleState());
}

// The toggles of the group that go off here keep their stored 1, which is what has their 0 reported at their own turn.
void PSToggle::LoadFromPresetTree (const juce::ValueTree& tree)
{
    const auto stored = GetPresetProperty (tree);

    // A tree without the property leaves the toggle as it is.
    if (stored.isVoid())
        return;

    DropWaitingValues();
    setToggleState ((bool) stored, juce::dontSendNotification);

    // The exchange stores the new value and yields the old one, so the module and the host hear of
    // a change only.
    if (value.exchange (GetShownValue()) != GetShownValue())
    {
        TellModule (value);
        NotifyHost();
    }
}
