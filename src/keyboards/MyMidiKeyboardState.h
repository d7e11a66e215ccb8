#pragma once

#include "keyboards/MyMidiKeyboardStateListener.h"
#include "keyboards/Notes.h"

#include <juce_core/juce_core.h>

/** Which notes of one keyboard are down, on which of the channels 1 to 16. Any thread. */
class MyMidiKeyboardState
{
public:
    /** Listeners hear of every note-on, but only of the note-offs of notes that were on. */
    void noteOn (int channel, int note, float velocity);
    void noteOff (int channel, int note, float velocity);

    /** A channel below 1 stands for all. */
    void allNotesOff (int channel);

    /** Neither takes the lock. */
    bool isNoteOn (int channel, int note) const { return isNoteOnForChannels (Notes::BitOfChannel (channel), note); }
    bool isNoteOnForChannels (int channelMask, int note) const;

    /** The newest listener is called first. */
    void addListener (MyMidiKeyboardStateListener* listener);
    void removeListener (MyMidiKeyboardStateListener* listener);

    /** Held for every change, so it also guards what listeners keep about the notes. */
    juce::CriticalSection lock;

private:
    std::array<std::atomic<juce::uint16>, Notes::count> noteChannelBits {};
    juce::Array<MyMidiKeyboardStateListener*> listeners;
};
