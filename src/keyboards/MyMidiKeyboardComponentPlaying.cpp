/*
 * Turns mouse, touch and computer-key input into notes on the keyboard state. Pointer events go
 * through NoteAt to updateNoteUnderMouse, which keeps one hovered and one pressed note per finger;
 * key events go through NoteOf to SetComputerKey, which keeps one flag per note. Both paths send
 * on midiChannel, so whatever is held has to be released before the channel, the base octave or
 * the mappings change.
 */
#include "keyboards/MyMidiKeyboardComponent.h"

void MyMidiKeyboardComponent::SetMidiChannel (int channel)
{
    if (channel == midiChannel)
        return;

    // The note-offs carry midiChannel, so they go out before it changes; later ones would name a
    // channel on which these notes are not on.
    resetAnyKeysInUse();
    midiChannel = juce::jlimit (1, Notes::numChannels, channel);
}

void MyMidiKeyboardComponent::SetVelocity (float newVelocity, bool fromMousePosition)
{
    velocity = newVelocity > 0.0f ? std::min (newVelocity, 1.0f) : 0.0f;
    velocityFromMousePosition = fromMousePosition;
}

bool MyMidiKeyboardComponent::IsHeldByUser (int channel, int note) const
{
    // The range check comes first: it guards the index, and a finger that presses nothing holds
    // noNote, which IsPressedByMouse would find.
    return channel == midiChannel && Notes::IsValid (note) && (keysDown[(size_t) note] || IsPressedByMouse (note));
}

void MyMidiKeyboardComponent::resetAnyKeysInUse()
{
    ReleaseComputerKeys();

    for (size_t finger = maxFingers; finger-- > 0;)
    {
        // The slot is emptied before the call, so a listener that looks at it already finds the
        // finger free.
        keyboardState.noteOff (midiChannel, std::exchange (pressedNotes[finger], noNote), 0.0f);
        repaintNote (std::exchange (hoverNotes[finger], noNote));
    }
}

//======================================================================================================================
int MyMidiKeyboardComponent::NoteAt (juce::Point<float> position, float& velocityShare)
{
    // With false, a point over a child component does not count, so a control lying on top of the
    // keys plays nothing.
    if (! reallyContains (position.toInt(), false))
        return noNote;

    // Turns the point so that x runs along the keys. Facing left and 100 wide, (30, 200) becomes
    // (200, 70); facing right and 500 high, it becomes (300, 30).
    if (orientation == Orientation::verticalFacingLeft)
        position = { position.y, (float) getWidth() - position.x };
    else if (orientation == Orientation::verticalFacingRight)
        position = { (float) getHeight() - position.y, position.x };

    return remappedXYToNote (position.translated (scrollOffset, 0.0f), velocityShare);
}

int MyMidiKeyboardComponent::NoteAt (juce::Point<float> position)
{
    float unused = 0.0f;
    return NoteAt (position, unused);
}

bool MyMidiKeyboardComponent::IsPressedByMouse (int note) const
{
    return std::find (pressedNotes.begin(), pressedNotes.end(), note) != pressedNotes.end();
}

void MyMidiKeyboardComponent::updateNoteUnderMouse (juce::Point<float> position, bool isDown, int finger)
{
    // A negative index becomes a huge one in the cast, so this one test refuses both ends.
    if ((size_t) finger >= maxFingers)
        return;

    float share = 0.0f;
    const int note = NoteAt (position, share);
    // The set velocity is the ceiling: a share of 0.5 with a velocity of 0.8 plays 0.4.
    const auto noteVelocity = velocityFromMousePosition ? share * velocity : velocity;

    if (const int oldHover = std::exchange (hoverNotes[(size_t) finger], note); oldHover != note)
    {
        repaintNote (oldHover);
        repaintNote (note);
    }

    auto& pressed = pressedNotes[(size_t) finger];

    if (isDown && pressed == note)
        return;

    // The slot is cleared before the search, so only other fingers can still hold the old note;
    // the last one to leave turns it off. If the slot was empty, the search finds noNote in it and
    // nothing is sent.
    if (const int oldNote = std::exchange (pressed, noNote); ! IsPressedByMouse (oldNote))
        keyboardState.noteOff (midiChannel, oldNote, noteVelocity);

    // A note that another finger holds is not struck again, and this slot stays empty. Off the
    // keys, the empty slot itself matches noNote, so no note-on is sent.
    if (isDown && ! IsPressedByMouse (note))
    {
        pressed = note;
        keyboardState.noteOn (midiChannel, note, noteVelocity);
    }
}

void MyMidiKeyboardComponent::mouseMove (const juce::MouseEvent& event)
{
    updateNoteUnderMouse (event.position, false, event.source.getIndex());
}

void MyMidiKeyboardComponent::mouseDown (const juce::MouseEvent& event)
{
    if (const int note = NoteAt (event.position); note != noNote && mouseDownOnKey (note, event))
        updateNoteUnderMouse (event.position, true, event.source.getIndex());
}

void MyMidiKeyboardComponent::mouseDrag (const juce::MouseEvent& event)
{
    // Dragging off the keys changes nothing, so the last note sounds on until the finger reaches
    // another key or is lifted.
    if (const int note = NoteAt (event.position); note != noNote && mouseDraggedToKey (note, event))
        updateNoteUnderMouse (event.position, true, event.source.getIndex());
}

void MyMidiKeyboardComponent::mouseUp (const juce::MouseEvent& event)
{
    // Runs even when the release is off the keys, or else the note would hang.
    updateNoteUnderMouse (event.position, false, event.source.getIndex());

    if (const int note = NoteAt (event.position); note != noNote)
        mouseUpOnKey (note, event);
}

//======================================================================================================================
int MyMidiKeyboardComponent::NoteOf (const KeyMapping& mapping) const
{
    // Widened before multiplying, so that extreme octaves cannot overflow. Octave 10 with offset 7
    // gives 127; offset 8 gives 128, which is no note.
    const auto note = (juce::int64) keyPressBaseOctave * Notes::perOctave + mapping.offset;
    return Notes::IsValid (note) ? (int) note : noNote;
}

void MyMidiKeyboardComponent::setKeyPressForNote (const juce::KeyPress& key, int offset)
{
    // Keeps one key per offset: a new key replaces the old one, whose note is released first.
    removeKeyPressForNote (offset);
    mappedKeys.push_back ({ key, offset });
}

void MyMidiKeyboardComponent::removeKeyPressForNote (int offset)
{
    SetComputerKey (NoteOf ({ {}, offset }), false);
    std::erase_if (mappedKeys, [offset] (const KeyMapping& mapping) { return mapping.offset == offset; });
    repaint();
}

void MyMidiKeyboardComponent::ClearKeyMappings()
{
    resetAnyKeysInUse();
    mappedKeys.clear();
    repaint();
}

void MyMidiKeyboardComponent::SetKeyPressBaseOctave (int octave)
{
    // The flags are kept by note, and NoteOf finds other notes after the change, so the old ones
    // are let go first. A key that is still down plays its new note at the next key event.
    if (octave != keyPressBaseOctave)
        ReleaseComputerKeys();

    keyPressBaseOctave = octave;
    repaint();
}

std::pair<int, int> MyMidiKeyboardComponent::GetMappedNotes() const
{
    // Starts inside out, so with no playable mapping the result is 127 and 0, low above high.
    int low = Notes::highest, high = 0;

    for (const auto& mapping : mappedKeys)
    {
        if (const int note = NoteOf (mapping); note != noNote)
        {
            low = std::min (low, note);
            high = std::max (high, note);
        }
    }

    return { low, high };
}

const juce::KeyPress* MyMidiKeyboardComponent::GetKeyPressOf (int note) const
{
    // The pointer leads into mappedKeys and holds only until the mappings change.
    for (const auto& mapping : mappedKeys)
        if (NoteOf (mapping) == note)
            return &mapping.key;

    return nullptr;
}

bool MyMidiKeyboardComponent::SetComputerKey (int note, bool isDown)
{
    // Only a real change passes, so key repeats and releases of silent notes end here. The flag is
    // set before the state calls its listeners.
    if (note == noNote || std::exchange (keysDown[(size_t) note], isDown) == isDown)
        return false;

    if (isDown)
    {
        // Watched, for a key let go while another window had the focus sends no event here.
        checkTimer.Wake();
        keyboardState.noteOn (midiChannel, note, velocity);
    }
    else
        keyboardState.noteOff (midiChannel, note, 0.0f);

    return true;
}

void MyMidiKeyboardComponent::ReleaseComputerKeys()
{
    for (int note = Notes::highest; note >= 0; --note)
        SetComputerKey (note, false);
}

// An open menu, or a control that has the focus, can keep a key's release from coming here.
bool MyMidiKeyboardComponent::ReleaseLiftedKeys()
{
    bool anyHeld = false;

    for (int note = Notes::highest; note >= 0; --note)
    {
        if (! keysDown[(size_t) note])
            continue;

        // A note without a mapping has no key left to release it, so it is let go too. Only the
        // key code is tested, not the modifiers.
        if (const auto* key = GetKeyPressOf (note);
            key == nullptr || ! juce::KeyPress::isKeyCurrentlyDown (key->getKeyCode()))
            SetComputerKey (note, false);
        else
            anyHeld = true;
    }

    return anyHeld;
}

bool MyMidiKeyboardComponent::keyPressed (const juce::KeyPress& key)
{
    // Plays nothing; it claims mapped keys so that they go no further. The notes come from
    // keyStateChanged.
    return std::any_of (mappedKeys.begin(), mappedKeys.end(),
                        [&] (const KeyMapping& mapping) { return mapping.key == key; });
}

bool MyMidiKeyboardComponent::keyStateChanged (bool)
{
    bool anyChanged = false;

    // By index, as a module may change the mappings when it hears of a note.
    for (auto i = mappedKeys.size(); i-- > 0;)
        if (i < mappedKeys.size())
            anyChanged |= SetComputerKey (NoteOf (mappedKeys[i]), mappedKeys[i].key.isCurrentlyDown());

    return anyChanged;
}
