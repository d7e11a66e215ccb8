#include "Synth.h"

namespace
{
constexpr int controlInterval = 32;
constexpr float silence = 1.0e-4f;
constexpr double bendRange = 2.0;
constexpr int modulationController = 1;
constexpr double patchedLfoOctaves = 1.5;
constexpr double patchedEnvelopeOctaves = 3.0;
constexpr double patchedLfoSemitones = 0.5;
constexpr double patchedEnvelopeSemitones = 12.0;

/** A saw whose step is smoothed over a sample, which takes most of the aliasing away. */
float Saw (float phase, float increment)
{
    auto value = 2.0f * phase - 1.0f;

    if (phase < increment)
        value += juce::square (phase / increment - 1.0f);
    else if (phase > 1.0f - increment)
        value -= juce::square ((phase - 1.0f) / increment + 1.0f);

    return value;
}

float Wrap (float phase)
{
    return phase >= 1.0f ? phase - 1.0f : phase;
}
}

void Synth::Prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    samplesToUpdate = 0;
}

void Synth::Silence()
{
    voices = {};
    bend = {};
    numSounding = 0;
    pedalIsDown = false;
}

void Synth::Handle (const juce::MidiMessage& message)
{
    if (message.isNoteOn())
    {
        Start (message);
    }
    else if (message.isNoteOff())
    {
        for (auto& voice : voices)
            if (voice.note == message.getNoteNumber() && voice.channel == message.getChannel())
                voice.heldByPedal = true;
    }
    else if (message.isSustainPedalOn() || message.isSustainPedalOff())
    {
        pedalIsDown = message.isSustainPedalOn();
    }
    else if (message.isAllNotesOff() || message.isAllSoundOff())
    {
        Release ([] (const Voice&) { return true; });
    }
    else if (message.isPitchWheel())
    {
        bend[(size_t) message.getChannel()] = bendRange * (message.getPitchWheelValue() - 8192) / 8192.0;
    }
    else if (message.isControllerOfType (modulationController))
    {
        modulationWheel = message.getControllerValue() / 127.0;
    }

    if (! pedalIsDown)
        Release ([] (const Voice& voice) { return voice.heldByPedal; });
}

void Synth::Release (const std::function<bool (const Voice&)>& matches)
{
    for (auto& voice : voices)
        if (voice.stage != Stage::off && matches (voice))
            voice.stage = Stage::release;
}

void Synth::Start (const juce::MidiMessage& noteOn)
{
    const auto worth = [] (const Voice& voice)
    { return std::tuple (voice.stage != Stage::off, voice.stage != Stage::release, voice.age); };
    // Voices above the limit are left to fade, so that lowering it cuts no note short.
    const auto limit = juce::jlimit (1, maxVoices, juce::roundToInt (parameters.voices.load()));
    auto& voice = *std::min_element (voices.begin(), voices.begin() + limit,
                                     [&] (const Voice& a, const Voice& b) { return worth (a) < worth (b); });

    // A stolen voice goes on from where it is, so that it does not click.
    if (voice.stage == Stage::off)
        voice = { .phase = { 0.25f, 0.25f, 0.25f } };

    if (numSounding == 0)
    {
        smoothedCutoff = std::log2 (parameters.cutoff.load());
        smoothedVolume = (float) juce::square (parameters.volume.load());
    }

    voice.note = noteOn.getNoteNumber();
    voice.channel = noteOn.getChannel();
    voice.velocity = noteOn.getFloatVelocity();
    voice.age = ++notesStarted;
    voice.heldByPedal = false;
    voice.stage = Stage::attack;
    UpdateControls();
}

void Synth::UpdateControls()
{
    const auto rateFor = [this] (double seconds)
    { return (float) (1.0 - std::exp (-5.0 / (std::max (seconds, 0.001) * sampleRate))); };

    controls = { .shape = (float) parameters.shape,
                 .sub = (float) parameters.sub,
                 .damping = 2.0f - 1.9f * (float) parameters.resonance,
                 .attackStep = (float) (1.0 / (std::max (parameters.attack.load(), 0.001) * sampleRate)),
                 .decayRate = rateFor (parameters.decay),
                 .sustain = (float) parameters.sustain,
                 .releaseRate = rateFor (parameters.release),
                 .volume = (float) juce::square (parameters.volume.load()) };

    lfoPhase = std::fmod (lfoPhase + parameters.lfoRate * controlInterval / sampleRate, 1.0);
    smoothedCutoff += 0.1 * (std::log2 (parameters.cutoff.load()) - smoothedCutoff);

    const auto lfo = [&]
    {
        switch ((int) parameters.lfoWave)
        {
            case 1: return 1.0 - 4.0 * std::abs (lfoPhase - 0.5);
            case 2: return lfoPhase < 0.5 ? 1.0 : -1.0;
            default: return std::sin (juce::MathConstants<double>::twoPi * lfoPhase);
        }
    }();
    int sounding = 0;

    for (auto& voice : voices)
    {
        if (voice.stage == Stage::off)
            continue;

        // Patch cables add to what the knobs set, each one as much again.
        const auto& patched = parameters.patched;
        const auto patchedCutoff =
            patchedLfoOctaves * patched[0][0] * lfo + patchedEnvelopeOctaves * patched[1][0] * voice.level;
        const auto patchedPitch =
            patchedLfoSemitones * patched[0][1] * lfo + patchedEnvelopeSemitones * patched[1][1] * voice.level;
        const auto semitones = voice.note - 69 + 12.0 * parameters.octave + bend[(size_t) voice.channel]
                               + 0.5 * modulationWheel * lfo + patchedPitch;
        const auto incrementAt = [&] (double offset)
        { return (float) std::min (0.45, 440.0 * std::exp2 ((semitones + offset) / 12.0) / sampleRate); };
        const auto cutoff = std::exp2 (smoothedCutoff + parameters.filterEnvelope * voice.level
                                       + parameters.lfoDepth * lfo + patchedCutoff);

        voice.increment = { incrementAt (-parameters.detune / 200.0), incrementAt (parameters.detune / 200.0),
                            incrementAt (-12.0) };
        voice.tuning = (float) std::tan (juce::MathConstants<double>::pi * std::min (cutoff / sampleRate, 0.45));
        ++sounding;
    }

    numSounding = sounding;
    samplesToUpdate = controlInterval;
}

void Synth::AdvanceEnvelope (Voice& voice) const
{
    if (voice.stage == Stage::attack)
    {
        voice.level = std::min (voice.level + controls.attackStep, 1.0f);
        voice.stage = voice.level < 1.0f ? Stage::attack : Stage::decay;
    }
    else if (voice.stage == Stage::decay)
    {
        voice.level += controls.decayRate * (controls.sustain - voice.level);
    }
    else
    {
        voice.level -= controls.releaseRate * voice.level;
        voice.stage = voice.level > silence ? Stage::release : Stage::off;
    }
}

float Synth::RenderVoice (Voice& voice) const
{
    AdvanceEnvelope (voice);
    float input = 0.0f;

    for (size_t i = 0; i < voice.phase.size(); ++i)
    {
        const bool isSub = i == 2;
        const auto phase = voice.phase[i], increment = voice.increment[i];
        const auto wave =
            Saw (phase, increment) - (isSub ? 1.0f : controls.shape) * Saw (Wrap (phase + 0.5f), increment);

        input += wave * (isSub ? controls.sub : 0.5f);
        voice.phase[i] = Wrap (phase + increment);
    }

    // A state-variable filter in the form that stays stable while it is swept.
    const auto band =
        (voice.band + voice.tuning * (input - voice.low)) / (1.0f + voice.tuning * (voice.tuning + controls.damping));
    const auto low = voice.low + voice.tuning * band;
    voice.band = 2.0f * band - voice.band;
    voice.low = 2.0f * low - voice.low;

    return low * voice.level * voice.velocity;
}

float Synth::Render()
{
    if (numSounding.load (std::memory_order_relaxed) == 0)
        return 0.0f;

    if (--samplesToUpdate < 0)
        UpdateControls();

    float sum = 0.0f;

    for (auto& voice : voices)
        if (voice.stage != Stage::off)
            sum += RenderVoice (voice);

    // A chord of every voice at full velocity stays within a few decibels of full scale, so that the output's limiter
    // only touches the loudest playing and a note or two leave room for the effects.
    constexpr float outputGain = 0.25f;
    smoothedVolume += 0.002f * (controls.volume - smoothedVolume);
    return outputGain * smoothedVolume * sum;
}
