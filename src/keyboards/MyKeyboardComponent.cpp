/*
 * Tracks which notes sound on which channels, passes their starts and ends to the listener and
 * holds the ends back during sustain. Repaints asked for on other threads are deferred.
 */
#include "keyboards/MyKeyboardComponent.h"

#include "support/Threads.h"

MyKeyboardComponent::MyKeyboardComponent (MyMidiKeyboardState& state, Orientation initialOrientation,
                                          PanelKeyboardListener& listener)
    : MyMidiKeyboardComponent (state, initialOrientation), keyboardListener (listener)
{
}

void MyKeyboardComponent::RepaintNoteFromAnyThread (int note)
{
    if (IsMessageThread())
        repaintNote (note);
    else
        RepaintNoteLater (note);
}

void MyKeyboardComponent::handleNoteOn (MyMidiKeyboardState* source, int channel, int note, float noteVelocity)
{
    const auto channelBit = Notes::BitOfChannel (channel);

    if (channelBit == 0)
        return;

    // The old bits tell whether this channel already sounds the note. If so, as when a sustained
    // note is struck again, the listener hears nothing.
    if ((soundingChannels[(size_t) note].fetch_or (channelBit) & channelBit) == 0)
    {
        soundingNotes.push_back ({ channel, note });
        keyboardListener.handleNoteOn (source, channel, note, noteVelocity);
    }

    RepaintNoteFromAnyThread (note);
}

void MyKeyboardComponent::handleNoteOff (MyMidiKeyboardState* source, int channel, int note, float noteVelocity)
{
    if (IsSounding (note) && ! sustain)
    {
        soundingChannels[(size_t) note] &= (juce::uint16) ~Notes::BitOfChannel (channel);
        std::erase (soundingNotes, SoundingNote { channel, note });
        keyboardListener.handleNoteOff (source, channel, note, noteVelocity);
    }

    RepaintNoteFromAnyThread (note);
}

void MyKeyboardComponent::SetSustain (bool on)
{
    const juce::ScopedLock scope (keyboardState.lock);

    // Goes on only when sustain turns from on to off. The flag is already clear by then, or
    // handleNoteOff would hold the notes back.
    if (! std::exchange (sustain, on) || on)
        return;

    // Works on a copy, newest note first, since handleNoteOff erases from soundingNotes.
    for (const auto& sounding : std::vector (soundingNotes.rbegin(), soundingNotes.rend()))
        handleNoteOff (&keyboardState, sounding.channel, sounding.note, 0.0f);
}

void MyKeyboardComponent::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (wheelTarget != nullptr)
        wheelTarget->mouseWheelMove (event, wheel);
}
