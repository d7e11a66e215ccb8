/*
 * Keeps a 16-bit channel mask for each note and tells the listeners of changes while the lock is
 * held. JUCE's lock can be taken again by the same thread, which lets allNotesOff go through
 * noteOff and a listener call back in.
 */
#include "keyboards/MyMidiKeyboardState.h"

void MyMidiKeyboardState::noteOn (int channel, int note, float velocity)
{
    if (! Notes::IsValid (note))
        return;

    const juce::ScopedLock scope (lock);
    noteChannelBits[(size_t) note] |= Notes::BitOfChannel (channel);

    // Backwards, and with JUCE's checked index that gives null past the end, so a listener may
    // remove itself during the call.
    for (int i = listeners.size(); --i >= 0;)
        if (auto* listener = listeners[i])
            listener->handleNoteOn (this, channel, note, velocity);
}

void MyMidiKeyboardState::noteOff (int channel, int note, float velocity)
{
    const juce::ScopedLock scope (lock);

    // Tested under the lock, so of two threads that release the same note only one reports it. It
    // also refuses invalid notes before the index below.
    if (! isNoteOn (channel, note))
        return;

    // The bit is known to be set, so flipping it clears it.
    noteChannelBits[(size_t) note] ^= Notes::BitOfChannel (channel);

    for (int i = listeners.size(); --i >= 0;)
        if (auto* listener = listeners[i])
            listener->handleNoteOff (this, channel, note, velocity);
}

void MyMidiKeyboardState::allNotesOff (int channel)
{
    const juce::ScopedLock scope (lock);

    for (int each = 1; each <= Notes::numChannels; ++each)
        if (channel < 1 || channel == each)
            for (int note = 0; note < Notes::count; ++note)
                if (isNoteOn (each, note))
                    noteOff (each, note, 0.0f);
}

bool MyMidiKeyboardState::isNoteOnForChannels (int channelMask, int note) const
{
    return Notes::IsValid (note) && (noteChannelBits[(size_t) note] & channelMask) != 0;
}

void MyMidiKeyboardState::addListener (MyMidiKeyboardStateListener* listener)
{
    const juce::ScopedLock scope (lock);
    listeners.addIfNotAlreadyThere (listener);
}

void MyMidiKeyboardState::removeListener (MyMidiKeyboardStateListener* listener)
{
    // Waits for a change under way on another thread, so that thread is done with the listener
    // when this returns.
    const juce::ScopedLock scope (lock);
    listeners.removeFirstMatchingValue (listener);
}
