/*
 * Runs a value bubble on three timers: SetMonitoring attaches it to the parent and starts polling,
 * Poll refetches the text and shows or fades the bubble, and FadeOut leads back to SetMonitoring
 * (false) when its timer ends. EditTip is the second way in: it puts a label into the bubble,
 * without polling, and the label's callbacks close the edit, hand the number to the control and
 * reopen the bubble. The control and its component are held weakly and may die first; the manager
 * and the parent are plain references that must outlive the bubble.
 */
#include "gui/PSToolTip.h"

#include "controls/framework/PSComponent.h"
#include "gui/PSToolTipManager.h"
#include "gui/PSTooltipLabel.h"

namespace
{
constexpr int pollIntervalMs = 100;
constexpr int fadeMs = 250;
constexpr float maxTextWidth = 512.0f;
constexpr int padding = 20;

/** While a value is typed the bubble is at least this large, whatever its text. */
constexpr int editWidth = 70;
constexpr int editLineHeight = 18;
}

PSToolTip::PSToolTip (PSToolTipManager& owner, PSComponent& forControl, juce::Component& shownIn)
    : manager (owner), control (&forControl), controlComponent (forControl.GetComponent()), parent (shownIn)
{
    setInterceptsMouseClicks (false, true);
    setAlwaysOnTop (true);
    controlComponent->addComponentListener (this);
}

PSToolTip::~PSToolTip()
{
    // Ends an edit too, so the manager's editing flag is not left set and blocking other bubbles.
    SetMonitoring (false);

    if (controlComponent != nullptr)
        controlComponent->removeComponentListener (this);
}

PSComponent* PSToolTip::GetControl() const
{
    return control;
}

bool PSToolTip::HasPointerLeft (juce::Point<int> start)
{
    // A pointer moved by (1, 1) is about 1.41 away and still counts as resting; one moved by (2,
    // 0) has left.
    return juce::Desktop::getMousePosition().getDistanceFrom (start) >= 2;
}

void PSToolTip::componentBeingDeleted (juce::Component&)
{
    SetMonitoring (false);
}

void PSToolTip::SetMonitoring (bool on, bool mouseDown, bool hover)
{
    // Asking for the present state does nothing, so a change of mode has to go off and on again.
    if (on == monitoring || (on && controlComponent == nullptr))
        return;

    // Set before EndEditing: closing the editor calls editorHidden, which calls this method again
    // and must return at the test above.
    monitoring = on;
    lastValue.reset();
    shownText.clear();
    setVisible (false);

    if (on)
    {
        mouseDownMode = mouseDown;
        hoverMode = hover;
        hoverStart.reset();
        parent.addChildComponent (this);
        controlComponent->addMouseListener (this, false);
        startTimer (pollTimer, pollIntervalMs);
        return;
    }

    EndEditing();
    parent.removeChildComponent (this);

    for (const int timerID : { pollTimer, hideTimer, idleFadeTimer })
        stopTimer (timerID);

    if (controlComponent != nullptr)
        controlComponent->removeMouseListener (this);
}

void PSToolTip::OnTipForExisting (bool mouseDown, bool hover)
{
    // A fading bubble no longer polls, so even a request for the same mode has to restart it.
    const bool isFading = isTimerRunning (hideTimer);

    if (editing || (monitoring && ! isFading && mouseDownMode == mouseDown && hoverMode == hover))
        return;

    SetMonitoring (false);
    SetMonitoring (true, mouseDown, hover);
}

void PSToolTip::timerCallback (int timerID)
{
    // Poll and what it calls use the control without a test of their own, so a dead control ends
    // the bubble here.
    if (timerID == hideTimer || control == nullptr || controlComponent == nullptr)
        SetMonitoring (false);
    else if (timerID == idleFadeTimer)
        FadeOut();
    else if (! isTimerRunning (hideTimer))
        Poll();
}

void PSToolTip::Poll()
{
    if (hoverMode && ! hoverStart)
    {
        hoverStart = juce::Desktop::getMousePosition();
    }
    else if (hoverMode && ! mouseDownMode && HasPointerLeft (*hoverStart))
    {
        FadeOut();
        return;
    }

    const auto previousText = shownText;
    const auto value = control->GetComponentNormalizedValue();

    // An empty lastValue makes the first poll fetch. A control that cannot be MIDI learned is
    // fetched again at each poll, without comparing values.
    if (! control->canBeMidiLearned || std::exchange (lastValue, value) != value)
        FetchText (control->ForceUseHostTip());

    if (shownText != previousText)
    {
        stopTimer (idleFadeTimer);
        ShowTip();
    }
    else if (! mouseDownMode && ! hoverMode && ! isTimerRunning (idleFadeTimer))
    {
        // With no press or hover to hold it, a bubble at rest goes away: text shown by the poll at
        // 100 ms and unchanged at 200 starts to fade at 450 and is detached at 700.
        startTimer (idleFadeTimer, fadeMs);
    }
}

void PSToolTip::FetchText (bool fromHost)
{
    shownText = control->GetObject() && ! fromHost ? control->GetModuleValueText() : control->GetTooltipText();
}

void PSToolTip::ShowTip()
{
    const auto name = control->GetDisplayName();

    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append (name.isEmpty() ? shownText : name + " \n" + (editing ? " " : shownText),
                 juce::Font (12.0f, juce::Font::bold), juce::Colours::white);
    // Must come before setPosition, which asks getContentSize for the size of this layout.
    layout.createLayoutWithBalancedLineLengths (text, maxTextWidth);

    if (control->WantsToControlToolTipBubbleLocation())
        setPosition (juce::Rectangle (10, 10).withPosition (
            parent.getLocalPoint (controlComponent, control->GetToolTipBubbleLocationRelativeToControl())));
    else
        setPosition (controlComponent.get());

    setVisible (true);
    toFront (false);
    repaint();
}

void PSToolTip::getContentSize (int& width, int& height)
{
    width = padding + std::max ((int) layout.getWidth(), editing ? editWidth : 0);
    height = padding + (int) layout.getHeight();
}

void PSToolTip::paintContent (juce::Graphics& g, int width, int height)
{
    const auto area = juce::Rectangle (width, height).toFloat();
    layout.draw (
        g,
        area.withSizeKeepingCentre (layout.getWidth(), layout.getHeight()).translated (0.0f, editing ? -4.0f : 0.0f));
}

void PSToolTip::FadeOut()
{
    stopTimer (idleFadeTimer);

    // A second call during the fade must not restart the timer, or the bubble would stay attached
    // longer.
    if (! isTimerRunning (hideTimer))
    {
        juce::Desktop::getInstance().getAnimator().fadeOut (this, fadeMs);
        startTimer (hideTimer, fadeMs);
    }
}

void PSToolTip::mouseExit (const juce::MouseEvent& event)
{
    if (event.eventComponent == controlComponent && ! editing)
        FadeOut();
}

void PSToolTip::mouseUp (const juce::MouseEvent&)
{
    mouseDownMode = false;
}

void PSToolTip::EditTip()
{
    SetMonitoring (false);

    if (control == nullptr || controlComponent == nullptr)
        return;

    // Set directly, as SetMonitoring (true) would also start the polling. The monitoring flag is
    // still needed: the manager's clean-up removes bubbles without it, and SetMonitoring (false)
    // would return early.
    monitoring = editing = manager.editing = true;
    parent.addChildComponent (this);
    FetchText (false);
    ShowTip();

    editLabel = std::make_unique<PSTooltipLabel> (shownText);
    editLabel->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff263238));
    editLabel->setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
    editLabel->setFont (juce::Font (13.0f));
    editLabel->setEditable (true, false, false);
    editLabel->addListener (this);
    addAndMakeVisible (*editLabel);
    PlaceEditLabel();
    editLabel->showEditor();
}

void PSToolTip::PlaceEditLabel()
{
    int width = 0, height = 0;
    getContentSize (width, height);

    const auto content = getLocalBounds().withSizeKeepingCentre (width, height).reduced (3, 1);
    // Below a name the field starts at mid-height, or higher if a line would not fit: in a bubble
    // 60 high with content 50 high, min (30, 54 - 18) gives 30.
    editLabel->setBounds (control->GetDisplayName().isEmpty()
                              ? content
                              : content.withTop (std::min (getHeight() / 2, content.getBottom() - editLineHeight)));
}

void PSToolTip::EndEditing()
{
    if (! std::exchange (editing, false))
        return;

    manager.editing = false;

    // The label stays: when it is its own editor that is closing, it has yet to report the text.
    editLabel->hideEditor (true);
    removeChildComponent (editLabel.get());
}

void PSToolTip::editorHidden (juce::Label*, juce::TextEditor&)
{
    // The label reports its text after this call, and labelTextChanged compares that with
    // shownText, which SetMonitoring clears.
    const auto textBeforeEdit = shownText;
    SetMonitoring (false);
    shownText = textBeforeEdit;
}

void PSToolTip::labelTextChanged (juce::Label* label)
{
    const auto text = label->getText().replaceCharacter (',', '.');
    const auto number = text.getDoubleValue();

    if (! std::isfinite (number) || control == nullptr)
        return;

    if (text != shownText)
    {
        const auto oldValue = control->GetComponentValue();

        control->BeginUndoStep ("Edit");
        control->NotifyHostOfParameterStartMouseChange();
        control->UserEditComponentValue (number, text);

        if (control == nullptr)
            return;

        control->NotifyHostOfParameterEndMouseChange();
        control->RecordValueChange (oldValue, control->GetComponentValue());
    }

    OnTipForExisting (false, true);
}
