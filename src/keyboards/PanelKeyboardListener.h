#pragma once

class MyMidiKeyboardState;

/** Hears the notes that a drawn keyboard passes on: no repeats, and no note-offs while sustain is on. */
class PanelKeyboardListener
{
public:
    virtual ~PanelKeyboardListener() = default;
    virtual void handleNoteOn (MyMidiKeyboardState*, int /* channel */, int /* note */, float /* velocity */) {}
    virtual void handleNoteOff (MyMidiKeyboardState*, int /* channel */, int /* note */, float /* velocity */) {}
};
