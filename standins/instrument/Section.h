#pragma once

#include "Synth.h"

#include <Module.h>

/** What the sections of the panel work with. */
struct Context
{
    PSHost& host;
    PSResources& resources;
    Parameters& parameters;
    Synth& synth;

    /** Audio thread: plays the message as if it had come from a device. */
    std::function<void (juce::MidiMessage)> play;

    /** Any thread: what may end the instrument's rest has come from outside the audio, such as a key played on the
        panel, the chime started or Panic pressed. Raised after what it tells of is in place. */
    std::atomic<bool>& woken;
};

/** One part of the panel. Its constructor creates its controls. */
class Section
{
public:
    virtual ~Section() = default;

    /** Audio thread, before the synthesizer gets the event. False keeps the event from it. */
    virtual bool OnMidi (juce::MidiMessage&) { return true; }

    /** Audio thread, after the synthesizer and the sections before this one. Only for sections that ask for it. */
    virtual bool WantsAudio() const { return false; }
    virtual void Process (ModuleFrame&) {}

    /** Audio thread, for sections that ask for audio: true while silence coming in and no MIDI would leave the frame
        silent and change nothing that a later sample depends on, so that the section may be skipped. */
    virtual bool IsAtRest() const { return false; }
    virtual void Prepare (double /* sampleRate */) {}

    /** For what the host does not keep in presets itself. An attribute that is missing stands for its default. */
    virtual void SaveState (juce::XmlElement&) {}
    virtual void LoadState (const juce::XmlElement&) {}

    /** Every tickMs, on the message thread. */
    virtual void OnTick() {}

    /** The panel moves in step with its meters, which step every 50 ms, so that one frame carries all that moved. */
    static constexpr int tickMs = 50;

    virtual int OnMessage (ModuleComponent*, int /* code */, std::int64_t, int, int, double, void*) { return 0; }
};
