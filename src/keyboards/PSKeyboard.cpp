/*
 * Joins the drawn keyboard to the module in two directions. Notes played by the user come from the
 * state through handleNoteOn and handleNoteOff to PassOn. Notes set by the module wait in
 * pendingNotes until the message thread applies them with isEcho set, which keeps them from being
 * passed on as played, and then reports them. Where both locks are needed, the note state's is
 * taken before queueLock.
 */
#include "keyboards/PSKeyboard.h"

#include <Module.h>

namespace
{
constexpr size_t usualMostPendingNotes = 1024;
constexpr int noteMessageSize = 3;
}

// The component works on noteState, which is declared before it and so is built first and
// destroyed last.
PSKeyboard::PSKeyboard (PSCore* instance, MyMidiKeyboardComponent::Orientation orientation)
    : PanelControl (instance), keyboardComponent (noteState, orientation, *this)
{
    pendingNotes.reserve (usualMostPendingNotes);
    addAndMakeVisible (keyboardComponent);
    keyboardComponent.ClearKeyMappings();
}

void PSKeyboard::SetColors (juce::Colour white, juce::Colour black, juce::Colour separator, juce::Colour mouseOver,
                            juce::Colour keyDown, juce::Colour text, juce::Colour blackKeyText,
                            juce::Colour buttonBackground, juce::Colour arrow, juce::Colour shadow)
{
    using Keys = MyKeyboardComponent;

    keyboardComponent.setColour (Keys::whiteNoteColourId, white);
    keyboardComponent.setColour (Keys::blackNoteColourId, black);
    keyboardComponent.setColour (Keys::keySepLineColourId, separator);
    keyboardComponent.setColour (Keys::mouseOverColourId, mouseOver);
    keyboardComponent.setColour (Keys::keyDownOverColourId, keyDown);
    keyboardComponent.setColour (Keys::textLabelColourId, text);
    keyboardComponent.setColour (Keys::upDownButtonBackColourId, buttonBackground);
    keyboardComponent.setColour (Keys::upDownButtonArrowColourId, arrow);
    keyboardComponent.setColour (Keys::keyShadowColourId, shadow);
    keyboardComponent.blackKeyTextColour = blackKeyText;
    repaint();
}

void PSKeyboard::SetKeyRange (int low, int high)
{
    // The low end stops at 126 to leave room for a higher one: 127 and 127 become 126 and 127, and
    // 60 and 40 become 60 and 61.
    keyRangeLow = juce::jlimit (0, Notes::highest - 1, low);
    keyRangeHigh = juce::jlimit (keyRangeLow + 1, Notes::highest, high);
    keyboardComponent.SetAvailableRange (keyRangeLow, keyRangeHigh);
}

//======================================================================================================================
void PSKeyboard::handleNoteOn (MyMidiKeyboardState*, int channel, int note, float velocity)
{
    if (! isEcho)
        PassOn (juce::MidiMessage::noteOn (channel, note, velocity), ModuleNotifications::keyboardNoteOn);
}

void PSKeyboard::handleNoteOff (MyMidiKeyboardState*, int channel, int note, float velocity)
{
    if (! isEcho)
        PassOn (juce::MidiMessage::noteOff (channel, note, velocity), ModuleNotifications::keyboardNoteOff);
}

void PSKeyboard::PassOn (const juce::MidiMessage& message, int code)
{
    // The sink hears the note before the module does.
    if (midiSink != nullptr)
        midiSink->OnMidiMessage (message);

    TellModule (code, message.getNoteNumber());
}

// Unlike other controls, a keyboard without a control object is heard too.
void PSKeyboard::TellModule (int code, int note, int velocity, int channel)
{
    const auto object = GetObject();

    if (auto* receiver = GetModule())
        receiver->OnMessage (object.get(), code, note, velocity, channel, 0.0, nullptr);
}

//======================================================================================================================
void PSKeyboard::ShowNotesOf (const juce::MidiBuffer& midi)
{
    for (const auto event : midi)
    {
        // Note messages have three bytes; skipping the rest here avoids copying long ones such as
        // system exclusive data.
        if (event.numBytes != noteMessageSize)
            continue;

        const auto message = event.getMessage();
        const int note = message.getNoteNumber();

        // JUCE counts a note-on of velocity 0 as a note-off, so it is queued as one. A velocity of
        // 64 becomes about 0.5.
        if (message.isNoteOnOrOff() && note >= keyRangeLow && note <= keyRangeHigh)
            Queue ({ message.isNoteOn(), message.getChannel(), note, message.getVelocity() / Notes::maxVelocity });
    }
}

void PSKeyboard::Queue (const PendingNote& note)
{
    {
        // The inner block ends before the update is asked for, so nothing else runs under this
        // lock.
        const juce::ScopedLock scope (queueLock);
        pendingNotes.push_back (note);
    }

    // Posting a message allocates, which the update queue does not.
    if (IsMessageThread())
        triggerAsyncUpdate();
    else
        RunOnMessageThread (TSType::appearance,
                            [] (PSComponent& control) { static_cast<PSKeyboard&> (control).ApplyPendingNotes(); });
}

void PSKeyboard::handleAsyncUpdate()
{
    // Held to the end, as the module is called below and may let go of the control.
    const auto keepAlive = GetObject();
    PSComponent::handleAsyncUpdate();
    ApplyPendingNotes();
}

size_t PSKeyboard::CountPendingNotes() const
{
    const juce::ScopedLock scope (queueLock);
    return pendingNotes.size();
}

std::optional<PSKeyboard::PendingNote> PSKeyboard::TakePendingNote()
{
    const juce::ScopedLock scope (queueLock);

    // The queue can be empty despite an earlier count, as SetAllNotesOff may have removed notes in
    // between.
    if (pendingNotes.empty())
        return {};

    const auto first = pendingNotes.front();
    pendingNotes.erase (pendingNotes.begin());
    return first;
}

std::optional<PSKeyboard::PendingNote> PSKeyboard::ApplyNextNote()
{
    // Taken and applied in one go, so that SetAllNotesOff finds a note either in the queue or in the state.
    const juce::ScopedLock scope (noteState.lock);
    // Goes back to its old value before the lock is released, so another thread's change under
    // that lock never sees it set.
    const juce::ScopedValueSetter echo (isEcho, true);
    const auto next = TakePendingNote();

    // A key that the user holds stays down, or else its release would never be reported.
    if (next && next->isOn)
        noteState.noteOn (next->channel, next->note, next->velocity);
    else if (next && ! keyboardComponent.IsHeldByUser (next->channel, next->note))
        noteState.noteOff (next->channel, next->note, next->velocity);

    return next;
}

// The module is told after ApplyNextNote has returned and released the state's lock. The count is
// fixed at the start, so a module that answers each report with a new note cannot keep this loop
// going.
void PSKeyboard::ApplyPendingNotes()
{
    const auto keepAlive = GetObject();

    // Notes that come meanwhile have asked for a turn of their own.
    for (auto count = CountPendingNotes(); count > 0; --count)
        if (const auto applied = ApplyNextNote())
            TellModule (applied->isOn ? ModuleNotifications::keyboardShowsNoteOn
                                      : ModuleNotifications::keyboardShowsNoteOff,
                        applied->note, (int) std::fmin (std::fmax (applied->velocity, 0.0f), Notes::maxVelocity),
                        applied->channel);
}

void PSKeyboard::SetAllNotesOff (int channel)
{
    // Held across both steps, so no note can move from the queue into the state between them and
    // stay on. Waiting note-offs remain queued; isEcho is not set, so notes that were on are
    // passed on as released.
    const juce::ScopedLock scope (noteState.lock);
    {
        const juce::ScopedLock queueScope (queueLock);
        std::erase_if (pendingNotes, [channel] (const PendingNote& pending)
                       { return pending.isOn && (channel < 1 || pending.channel == channel); });
    }
    noteState.allNotesOff (channel);
}

void PSKeyboard::SetComponentNormalized (double proportion, bool, bool, bool, bool)
{
    // Also drops note-ons still waiting, so of several quick calls only the last note shows. A
    // proportion of 0.5 gives 63.5, cut to note 63.
    SetAllNotesOff (0);
    SetVisualNoteOn (1, (int) (proportion * Notes::highest), 1.0f);
}

//======================================================================================================================
void PSKeyboard::ShowRangeOverlay (int lowNote, int highNote, juce::Colour colour)
{
    // A high note below the low one is raised to it, so 60 and 50 cover just key 60.
    const Overlay wanted { lowNote, std::max (lowNote, highNote), colour };

    // The exchange comes first, so the flag is set whatever the comparison says. An unchanged
    // overlay costs no repaint.
    if (! overlayShowing.exchange (true) || overlay != wanted)
        repaint();

    overlay = wanted;
}

void PSKeyboard::HideRangeOverlay()
{
    if (overlayShowing.exchange (false))
        repaint();
}

void PSKeyboard::paintOverChildren (juce::Graphics& g)
{
    if (! overlayShowing || ! Notes::IsValid (overlay.lowNote) || ! Notes::IsValid (overlay.highNote))
        return;

    // The two end keys span all between them. The component fills this control from its top left
    // corner, so its key positions need no shift.
    const auto keys = keyboardComponent.GetKeyRectangle (overlay.lowNote)
                          .getUnion (keyboardComponent.GetKeyRectangle (overlay.highNote));

    g.setColour (overlay.colour);
    // Stretched over the full depth of the keys, as a black key at either end would give a shorter
    // rectangle.
    g.fillRect (keyboardComponent.IsHorizontal() ? keys.withY (0.0f).withHeight ((float) getHeight())
                                                 : keys.withX (0.0f).withWidth ((float) getWidth()));
}
