#pragma once

#include "Parameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Up to eight voices of two oscillators and a sub-oscillator, through a resonant low-pass. Audio thread. */
class Synth
{
public:
    static constexpr int maxVoices = 8;

    explicit Synth (const Parameters& settings) : parameters (settings) {}

    void Prepare (double newSampleRate);
    void Handle (const juce::MidiMessage& message);
    void Silence();

    /** The next sample. It costs next to nothing while no voice sounds. */
    float Render();

    /** Any thread. */
    int GetNumSoundingVoices() const noexcept { return numSounding; }

private:
    enum class Stage
    {
        off,
        attack,
        decay,
        release
    };

    struct Voice
    {
        int note = 0;
        int channel = 0;
        juce::uint32 age = 0;
        bool heldByPedal = false;
        float velocity = 0.0f;

        Stage stage = Stage::off;
        float level = 0.0f;

        std::array<float, 3> phase {}, increment {};
        float tuning = 0.0f; ///< The filter's.
        float low = 0.0f, band = 0.0f;
    };

    /** The parameters as the voices use them, worked out every few samples. */
    struct Controls
    {
        float shape, sub, damping, attackStep, decayRate, sustain, releaseRate, volume;
    };

    void Start (const juce::MidiMessage& noteOn);
    void Release (const std::function<bool (const Voice&)>& matches);
    void UpdateControls();
    void AdvanceEnvelope (Voice& voice) const;
    float RenderVoice (Voice& voice) const;

    const Parameters& parameters;
    double sampleRate = 48000.0;
    std::array<Voice, maxVoices> voices;
    std::atomic<int> numSounding { 0 };
    juce::uint32 notesStarted = 0;

    Controls controls {};
    int samplesToUpdate = 0;
    double lfoPhase = 0.0;
    double smoothedCutoff = 0.0; ///< Octaves above 1 Hz.
    float smoothedVolume = 0.0f;

    std::array<double, 17> bend {}; ///< Semitones, by MIDI channel.
    double modulationWheel = 0.0;
    bool pedalIsDown = false;
};
