#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The fundamental of the first channel's last quarter of a second, in hertz, from 50 to 2000. */
double PitchOf (const juce::AudioBuffer<float>& audio, double sampleRate);

/** The first sample of the first channel that is not zero, or -1. */
int FirstSound (const juce::AudioBuffer<float>& audio);

/** A buffer with one message. */
juce::MidiBuffer MidiAt (int sample, const juce::MidiMessage& message);
juce::MidiMessage NoteOn (int note, int channel = 1);
