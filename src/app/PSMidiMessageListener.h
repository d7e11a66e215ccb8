#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Where a keyboard sends what is played on it. */
class PSMidiMessageListener
{
public:
    virtual ~PSMidiMessageListener() = default;
    virtual void OnMidiMessage (const juce::MidiMessage& message) = 0;
};
