#pragma once

#include "Parameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <bit>

/** Up to eight voices of two oscillators and a sub-oscillator, through a resonant low-pass. Audio thread. */
class Synth
{
public:
    static constexpr int maxVoices = 8;

    explicit Synth (const Parameters& settings) : parameters (settings) { Silence(); }

    void Prepare (double newSampleRate);
    void Handle (const juce::MidiMessage& message);
    void Silence();

    /** The next sample. It costs next to nothing while no voice sounds. */
    float Render()
    {
        if (nextAhead < numAhead)
            return ahead[(size_t) nextAhead++];

        return RenderAhead();
    }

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

        /** The semitones and the cutoff in octaves that the lanes' increments and tuning were last worked out for,
            none at first. */
        double pitchTunedFor = std::numeric_limits<double>::quiet_NaN();
        double filterTunedFor = std::numeric_limits<double>::quiet_NaN();
    };

    /** One value for each voice, side by side, so that a sample is worked out for all the voices at once. */
    using Lanes = std::array<float, maxVoices>;

    /** What the voices work out at every sample, a lane for each. Every lane is worked out, also that of a voice that
        is off: it adds nothing, and runs on with what it last had until a new note sets it back.

        The envelope's stage is in the lanes as numbers that one formula for every stage uses: at each sample the
        level moves by the rate towards the target and by the step, up to the top. The stage has ended once the level
        times the direction reaches the end.
    */
    struct alignas (16) Sound
    {
        Lanes level, rate, target, step, top, direction, end;
        Lanes gain; ///< Half the voice's velocity while it sounds, 0 while it is off.
        std::array<Lanes, 3> phase, increment;
        std::array<Lanes, 3> reciprocal; ///< Of the increment, which the saws multiply by.
        Lanes tuning;                    ///< The filter's.
        Lanes low, band;
        /** The filter's next state worked out straight from the last one: band' = bandFromBand * band + fromInput *
            (input - low), low' = low + fromInput * band + lowFromInput * (input - low). Worked out from the tuning
            and the damping when the controls are updated. */
        Lanes bandFromBand, fromInput, lowFromInput;
    };

    /** The answer of a function of the library's for the value that it was last asked of, which a knob at rest asks
        again and again. Kept by the value's bits, so that the answer is always the one the function gives. */
    struct Remembered
    {
        template <typename Function>
        double operator() (double value, Function function)
        {
            if (const auto bits = std::bit_cast<std::uint64_t> (value); bits != asked)
            {
                asked = bits;
                answer = function (value);
            }

            return answer;
        }

        std::uint64_t asked = std::bit_cast<std::uint64_t> (std::numeric_limits<double>::quiet_NaN());
        double answer = std::numeric_limits<double>::quiet_NaN();
    };

    /** The parameters as the voices use them, worked out every few samples. */
    struct Controls
    {
        float shape, sub, damping, attackStep, decayRate, sustain, releaseRate, volume;
    };

    void Start (const juce::MidiMessage& noteOn);

    template <typename Matches>
    void Release (const Matches& matches);

    /** Puts the stage's numbers from the controls into the voice's lanes. */
    void Enter (size_t lane, Stage stage);

    /** After a sample in which some voice's stage ended: it goes on to the next. */
    void EndStages();

    void UpdateControls();

    /** At every update of the controls, for every lane: the numbers that the saws and the filter work with in place
        of their increments, tuning and damping, worked out once rather than at every sample. */
    void TuneLanes();

    /** A sample of all the voices. */
    struct Rendered
    {
        Lanes output; ///< Of each voice.
        bool ended;   ///< Whether some voice's envelope stage ended.
    };

    /** Saws that the shape or the sub mix in at 0 are left out. The wide form works out all eight lanes in one register
        of a processor that has such registers, and gives the same bits: the same operations, each rounded alike, and
        none fused. */
    template <bool withSecondSaws, bool withSub, bool canEnd, int width>
    [[gnu::always_inline]] static Rendered RenderLanes (Sound& lanes, const Controls& controls);

    /** Works out this sample and those that follow it up to the next update of the controls, which nothing but an
        event can change, and keeps them to be taken one by one. A sample in a loop of samples costs a fraction of
        one on its own: the voices stay in registers, and the work of the next sample overlaps that of this one. */
    float RenderAhead();

    /** Before anything from outside changes the voices: takes them back to where the samples taken so far left them,
        from what they were before the samples worked out ahead, and forgets the samples not yet taken. */
    void Settle();

    /** The next count samples of the voices into ahead, as many calls of a sample each would give them. */
    template <bool withSecondSaws, bool withSub, int width>
    [[gnu::always_inline]] void RenderSamples (int count);
    template <bool withSecondSaws, bool withSub>
    void RenderVoices (int count);
    template <bool withSecondSaws, bool withSub>
    [[gnu::target ("avx")]] void RenderVoicesWide (int count);

    using VoiceRenderer = void (Synth::*) (int count);
    /** The renderer for the mix of saws that the controls ask for, on this processor. */
    VoiceRenderer ChooseRenderer() const;

    const Parameters& parameters;
    double sampleRate = 48000.0;
    std::array<Voice, maxVoices> voices;
    Sound sound;
    std::atomic<int> numSounding { 0 };
    juce::uint32 notesStarted = 0;

    Controls controls {};
    /** The lanes whose increments or tuning changed since TuneLanes, one bit each, and the damping it last used. */
    static constexpr juce::uint32 allLanes = (1u << maxVoices) - 1;
    juce::uint32 untunedLanes = allLanes;
    std::uint32_t dampingTunedFor = std::bit_cast<std::uint32_t> (std::numeric_limits<float>::quiet_NaN());
    VoiceRenderer renderVoices = &Synth::RenderVoices<false, false>;
    int samplesToUpdate = 0; ///< Counted as though the samples worked out ahead had all been taken.

    /** The samples worked out ahead, which reach up to the next update of the controls, and the next to be taken. */
    std::array<float, 64> ahead {};
    int numAhead = 0, nextAhead = 0;

    /** What the samples worked out ahead change, as it was before them: of the lanes only what moves at every sample,
        as the rest changes only with a stage, which is entered again. */
    struct
    {
        struct
        {
            Lanes level;
            std::array<Lanes, 3> phase;
            Lanes low, band;
        } moving;
        std::array<Stage, maxVoices> stages;
        float smoothedVolume;
    } beforeAhead {};
    double lfoPhase = 0.0;
    double smoothedCutoff = 0.0; ///< Octaves above 1 Hz.
    float smoothedVolume = 0.0f;
    /** What every lane's pitch and cutoff are worked out from but its note, its bend and its level. */
    struct TuningInputs
    {
        std::array<double, 8> numbers;
        std::array<int, 4> patched;

        /** Bits, so that a number that is not one compares as itself. */
        std::pair<std::array<std::uint64_t, 8>, std::array<int, 4>> Bits() const
        {
            return { std::bit_cast<std::array<std::uint64_t, 8>> (numbers), patched };
        }
    };

    std::pair<std::array<std::uint64_t, 8>, std::array<int, 4>> tunedInputs {};
    bool lanesMoved = true; ///< A note started, a bend moved or all was silenced since the lanes were last tuned.
    std::pair<double, double> tunedFor; ///< The detune and the sample rate that the voices were last tuned with.
    Remembered decayRate, releaseRate;  ///< For the sample rate.
    Remembered setCutoffOctaves;

    std::array<double, 17> bend {}; ///< Semitones, by MIDI channel.
    double modulationWheel = 0.0;
    bool pedalIsDown = false;
};
