#pragma once

class MyMidiKeyboardState;

/** Is called on the thread that changed the state, under the state's lock. */
class MyMidiKeyboardStateListener
{
public:
    virtual ~MyMidiKeyboardStateListener() = default;
    virtual void handleNoteOn (MyMidiKeyboardState* source, int channel, int note, float velocity) = 0;
    virtual void handleNoteOff (MyMidiKeyboardState* source, int channel, int note, float velocity) = 0;
};
