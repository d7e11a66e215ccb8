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
constexpr size_t subOscillator = 2;

/** A saw whose step is smoothed over a sample, which takes most of the aliasing away: over the last increment of
    phase before the step and the first after it. Without a branch, so that every voice's lane is worked out at once;
    the distance from the step, negative before it, gives the side of the smoothing and how much of it there is.
    Whether the phase lies that near the step is told from the phase and from 1 less the increment, as it rounds: told
    from the distance, a phase a rounding away from the upper edge would be smoothed otherwise, and notes far below
    hearing would come out different in their last bits. An increment of 0 smooths nothing. The reciprocal of the
    increment is worked out with it, as a multiply costs a fraction of a divide. */
inline float Saw (float phase, float increment, float reciprocal)
{
    const bool isBeforeStep = phase >= 0.5f;
    const auto fromStep = isBeforeStep ? phase - 1.0f : phase;
    const auto near = 1.0f - std::abs (fromStep) * reciprocal;
    const auto smoothing = near * near;
    const bool isSmoothed = (phase < increment) | (phase > 1.0f - increment);
    return (2.0f * phase - 1.0f) + (isSmoothed ? (isBeforeStep ? -smoothing : smoothing) : 0.0f);
}

double OctavesOf (double hertz)
{
    return std::log2 (hertz);
}

/** Chosen rather than 1 or 0 subtracted, so that the next phase waits on the compare and the subtraction side by side
    rather than one after the other; the same bits. */
inline float Wrap (float phase)
{
    return phase >= 1.0f ? phase - 1.0f : phase;
}

/** What std::fmod (phase, 1.0) gives, the same to the bit: a phase that has gone round at most once, as it nearly
    always has, takes no call into the library. */
double WrapOnce (double phase)
{
    if (phase >= 0.0 && phase < 1.0)
        return phase;

    return phase >= 1.0 && phase < 2.0 ? phase - 1.0 : std::fmod (phase, 1.0);
}
}

void Synth::Prepare (double newSampleRate)
{
    Settle();
    sampleRate = newSampleRate;
    samplesToUpdate = 0;
    decayRate = releaseRate = {};
}

void Synth::Silence()
{
    Settle();
    voices = {};
    sound = {};
    untunedLanes = allLanes;
    lanesMoved = true;
    bend = {};
    numSounding = 0;
    pedalIsDown = false;

    for (size_t lane = 0; lane < voices.size(); ++lane)
        Enter (lane, Stage::off);
}

void Synth::Handle (const juce::MidiMessage& message)
{
    Settle();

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
        lanesMoved = true;
    }
    else if (message.isControllerOfType (modulationController))
    {
        modulationWheel = message.getControllerValue() / 127.0;
    }

    if (! pedalIsDown)
        Release ([] (const Voice& voice) { return voice.heldByPedal; });
}

template <typename Matches>
void Synth::Release (const Matches& matches)
{
    for (size_t lane = 0; lane < voices.size(); ++lane)
        if (voices[lane].stage != Stage::off && matches (voices[lane]))
            Enter (lane, Stage::release);
}

void Synth::Start (const juce::MidiMessage& noteOn)
{
    const auto worth = [] (const Voice& voice)
    { return std::tuple (voice.stage != Stage::off, voice.stage != Stage::release, voice.age); };
    // Voices above the limit are left to fade, so that lowering it cuts no note short.
    const auto limit = juce::jlimit (1, maxVoices, juce::roundToInt (parameters.voices.load()));
    const auto chosen = std::min_element (voices.begin(), voices.begin() + limit,
                                          [&] (const Voice& a, const Voice& b) { return worth (a) < worth (b); });
    const auto lane = (size_t) (chosen - voices.begin());
    auto& voice = *chosen;

    // A stolen voice goes on from where it is, so that it does not click.
    if (voice.stage == Stage::off)
    {
        voice = {};
        sound.level[lane] = sound.tuning[lane] = sound.low[lane] = sound.band[lane] = 0.0f;

        for (size_t i = 0; i < sound.phase.size(); ++i)
        {
            sound.phase[i][lane] = 0.25f;
            sound.increment[i][lane] = 0.0f;
        }
    }

    if (numSounding == 0)
    {
        smoothedCutoff = setCutoffOctaves (parameters.cutoff.load(), OctavesOf);
        smoothedVolume = (float) juce::square (parameters.volume.load());
    }

    voice.note = noteOn.getNoteNumber();
    voice.channel = noteOn.getChannel();
    voice.velocity = noteOn.getFloatVelocity();
    voice.age = ++notesStarted;
    voice.heldByPedal = false;
    Enter (lane, Stage::attack);
    untunedLanes |= 1u << lane;
    lanesMoved = true;
    UpdateControls();
}

void Synth::Enter (size_t lane, Stage stage)
{
    constexpr auto never = std::numeric_limits<float>::infinity();

    struct Numbers
    {
        float rate, target, step, top, direction, end;
    };

    // The attack rises by a step to full level, the decay falls towards the sustain level and the release towards
    // nothing, until it is silent.
    const auto numbers = [&]() -> Numbers
    {
        switch (stage)
        {
            case Stage::attack: return { 0.0f, 0.0f, controls.attackStep, 1.0f, 1.0f, 1.0f };
            case Stage::decay: return { controls.decayRate, controls.sustain, 0.0f, never, 1.0f, never };
            case Stage::release: return { controls.releaseRate, 0.0f, 0.0f, never, -1.0f, -silence };
            case Stage::off: break;
        }

        return { 0.0f, 0.0f, 0.0f, never, 1.0f, never };
    }();

    auto& voice = voices[lane];
    voice.stage = stage;
    sound.rate[lane] = numbers.rate;
    sound.target[lane] = numbers.target;
    sound.step[lane] = numbers.step;
    sound.top[lane] = numbers.top;
    sound.direction[lane] = numbers.direction;
    sound.end[lane] = numbers.end;
    sound.gain[lane] = stage == Stage::off ? 0.0f : 0.5f * voice.velocity;
}

void Synth::EndStages()
{
    for (size_t lane = 0; lane < voices.size(); ++lane)
        if (sound.level[lane] * sound.direction[lane] >= sound.end[lane])
            Enter (lane, voices[lane].stage == Stage::attack ? Stage::decay : Stage::off);
}

void Synth::UpdateControls()
{
    const auto rateFor = [this] (double seconds)
    { return (double) (float) (1.0 - std::exp (-5.0 / (std::max (seconds, 0.001) * sampleRate))); };

    const auto before = controls;
    controls = { .shape = (float) parameters.shape,
                 .sub = (float) parameters.sub,
                 .damping = 2.0f - 1.9f * (float) parameters.resonance,
                 .attackStep = (float) (1.0 / (std::max (parameters.attack.load(), 0.001) * sampleRate)),
                 .decayRate = (float) decayRate (parameters.decay, rateFor),
                 .sustain = (float) parameters.sustain,
                 .releaseRate = (float) releaseRate (parameters.release, rateFor),
                 .volume = (float) juce::square (parameters.volume.load()) };

    lfoPhase = WrapOnce (lfoPhase + parameters.lfoRate * controlInterval / sampleRate);
    smoothedCutoff += 0.1 * (setCutoffOctaves (parameters.cutoff.load(), OctavesOf) - smoothedCutoff);

    // Read once for all the voices, as a knob moves between samples.
    const auto& patched = parameters.patched;
    const int patchedLfo[] = { patched[0][0], patched[0][1] }, patchedEnvelope[] = { patched[1][0], patched[1][1] };
    const auto lfoDepth = parameters.lfoDepth.load(), filterEnvelope = parameters.filterEnvelope.load();
    const auto octaves = 12.0 * parameters.octave;

    // While nothing that the LFO reaches takes any of it, as by default, its sine would only be multiplied by 0: any
    // number in its place gives the same pitch and cutoff, as a 0 of either sign added changes no sum but one of 0,
    // whose sign no exponential sees.
    const bool lfoMovesSomething = lfoDepth != 0.0 || modulationWheel != 0.0 || patchedLfo[0] != 0 || patchedLfo[1] != 0
                                   || ! std::isfinite (lfoPhase);
    const auto lfo = [&]
    {
        switch ((int) parameters.lfoWave)
        {
            case 1: return 1.0 - 4.0 * std::abs (lfoPhase - 0.5);
            case 2: return lfoPhase < 0.5 ? 1.0 : -1.0;
            default: return lfoMovesSomething ? std::sin (juce::MathConstants<double>::twoPi * lfoPhase) : 0.0;
        }
    }();
    // The same pitch and cutoff give the same numbers again, which a held note without modulation keeps for good.
    const auto detune = parameters.detune.load();
    const bool isTunedAsBefore = std::exchange (tunedFor, { detune, sampleRate }) == std::pair (detune, sampleRate);

    // Nor need any lane be looked at again while all that its pitch and cutoff are worked out from is as it was: its
    // note, its channel's bend and these, and not the envelope's level, which moves at every sample but reaches
    // neither while no cable nor the envelope's knob takes it.
    const TuningInputs inputs { .numbers = { octaves, modulationWheel, lfoMovesSomething ? lfo : 0.0, smoothedCutoff,
                                             lfoDepth, filterEnvelope, detune, sampleRate },
                                .patched = { patchedLfo[0], patchedLfo[1], patchedEnvelope[0], patchedEnvelope[1] } };
    const bool followsLevel = filterEnvelope != 0.0 || patchedEnvelope[0] != 0 || patchedEnvelope[1] != 0;
    // Kept at every update, also one that retunes for another reason, so that a later one compares with the last.
    const bool inputsMoved = std::exchange (tunedInputs, inputs.Bits()) != inputs.Bits();
    const bool isRetuned = std::exchange (lanesMoved, false) || followsLevel || inputsMoved;
    int sounding = 0;

    // Every stage was entered with the envelope's controls as they were; only new ones change the lanes' numbers.
    const auto envelopeOf = [] (const Controls& c)
    {
        return std::bit_cast<std::array<std::uint32_t, 4>> (
            std::array { c.attackStep, c.decayRate, c.sustain, c.releaseRate });
    };
    const bool envelopeChanged = envelopeOf (before) != envelopeOf (controls);

    for (size_t lane = 0; lane < voices.size(); ++lane)
    {
        auto& voice = voices[lane];

        if (envelopeChanged)
            Enter (lane, voice.stage);

        if (voice.stage == Stage::off)
            continue;

        ++sounding;

        if (! isRetuned)
            continue;

        // Patch cables add to what the knobs set, each one as much again.
        const auto level = sound.level[lane];
        const auto patchedCutoff =
            patchedLfoOctaves * patchedLfo[0] * lfo + patchedEnvelopeOctaves * patchedEnvelope[0] * level;
        const auto patchedPitch =
            patchedLfoSemitones * patchedLfo[1] * lfo + patchedEnvelopeSemitones * patchedEnvelope[1] * level;
        const auto semitones =
            voice.note - 69 + octaves + bend[(size_t) voice.channel] + 0.5 * modulationWheel * lfo + patchedPitch;
        const auto cutoffOctaves = smoothedCutoff + filterEnvelope * level + lfoDepth * lfo + patchedCutoff;

        if (! isTunedAsBefore || std::exchange (voice.pitchTunedFor, semitones) != semitones)
        {
            const auto incrementAt = [&] (double offset)
            { return (float) std::min (0.45, 440.0 * std::exp2 ((semitones + offset) / 12.0) / sampleRate); };

            sound.increment[0][lane] = incrementAt (-detune / 200.0);
            sound.increment[1][lane] = incrementAt (detune / 200.0);
            sound.increment[subOscillator][lane] = incrementAt (-12.0);
            untunedLanes |= 1u << lane;
        }

        if (! isTunedAsBefore || std::exchange (voice.filterTunedFor, cutoffOctaves) != cutoffOctaves)
        {
            const auto cutoff = std::exp2 (cutoffOctaves);
            sound.tuning[lane] =
                (float) std::tan (juce::MathConstants<double>::pi * std::min (cutoff / sampleRate, 0.45));
            untunedLanes |= 1u << lane;
        }
    }

    numSounding = sounding;
    samplesToUpdate = controlInterval;
    renderVoices = ChooseRenderer();
    TuneLanes();
}

void Synth::TuneLanes()
{
    // The same on every processor, as the samples are.
#pragma clang fp contract(off)
    const auto damping = controls.damping;

    // A lane whose increments, tuning and damping are as they were keeps the numbers worked out from them.
    if (const auto bits = std::bit_cast<std::uint32_t> (damping); std::exchange (dampingTunedFor, bits) != bits)
        untunedLanes = allLanes;

    const auto tune = [&] (size_t lane)
    {
        for (size_t i = 0; i < sound.increment.size(); ++i)
            sound.reciprocal[i][lane] = 1.0f / sound.increment[i][lane];

        // The filter's state goes from the last sample's to this one's through a matrix of these, so that the state
        // waits on a multiply and two adds from one sample to the next, rather than on a divide and half a dozen more.
        const auto tuning = sound.tuning[lane];
        const auto scale = 1.0f / (1.0f + tuning * (tuning + damping));
        sound.bandFromBand[lane] = 2.0f * scale - 1.0f;
        sound.fromInput[lane] = 2.0f * tuning * scale;
        sound.lowFromInput[lane] = tuning * sound.fromInput[lane];
    };

    // All at once where every lane needs it, as where the pitch is modulated, which the compiler works out side by
    // side; the same bits as one by one.
    if (untunedLanes == allLanes)
    {
        for (size_t lane = 0; lane < maxVoices; ++lane)
            tune (lane);
    }
    else
    {
        for (auto lanes = untunedLanes; lanes != 0; lanes &= lanes - 1)
            tune ((size_t) std::countr_zero (lanes));
    }

    untunedLanes = 0;
}

template <bool withSecondSaws, bool withSub, bool canEnd, int width>
Synth::Rendered Synth::RenderLanes (Sound& lanes, const Controls& controls)
{
    // A multiply and an add fused would round once where the baseline rounds twice.
#pragma clang fp contract(off)
    const auto shape = controls.shape, sub = controls.sub;
    std::int32_t ended = 0;
    Rendered rendered;
    auto& output = rendered.output;

    // Without a branch, and the lanes side by side, so that the compiler works out several voices at once.
#pragma clang loop vectorize(enable) vectorize_width(width) interleave_count(1)
    for (size_t lane = 0; lane < maxVoices; ++lane)
    {
        // A stage either steps, up to the top, or moves by its rate, never both: the step is added and the top kept
        // to before the move, which gives the same level and leaves the move beside them rather than before them.
        const auto previousLevel = lanes.level[lane];
        const auto level = std::min (previousLevel + lanes.step[lane], lanes.top[lane])
                           + lanes.rate[lane] * (lanes.target[lane] - previousLevel);
        lanes.level[lane] = level;

        if constexpr (canEnd)
            ended |= level * lanes.direction[lane] >= lanes.end[lane] ? 1 : 0;

        // A saw that is mixed in at 0 would add exactly nothing, so it is left out; its phase goes on all the same.
        const auto oscillator = [&lanes, lane] (size_t i, float second, auto withSecond)
        {
            const auto phase = lanes.phase[i][lane], increment = lanes.increment[i][lane];
            const auto reciprocal = lanes.reciprocal[i][lane];
            lanes.phase[i][lane] = Wrap (phase + increment);

            if constexpr (withSecond)
                return Saw (phase, increment, reciprocal) - second * Saw (Wrap (phase + 0.5f), increment, reciprocal);
            else
                return Saw (phase, increment, reciprocal);
        };

        // The two oscillators at half each, halved once.
        auto input = 0.5f
                     * (oscillator (0, shape, std::bool_constant<withSecondSaws>())
                        + oscillator (1, shape, std::bool_constant<withSecondSaws>()));

        if constexpr (withSub)
            input += oscillator (subOscillator, 1.0f, std::true_type()) * sub;
        else
            lanes.phase[subOscillator][lane] =
                Wrap (lanes.phase[subOscillator][lane] + lanes.increment[subOscillator][lane]);

        // A state-variable filter in the form that stays stable while it is swept. Its output lies halfway between
        // the last state and the next, the half of it in the gain.
        const auto oldLow = lanes.low[lane], oldBand = lanes.band[lane], fromInput = lanes.fromInput[lane];
        const auto towardsInput = input - oldLow;
        const auto newLow = (oldLow + fromInput * oldBand) + lanes.lowFromInput[lane] * towardsInput;
        lanes.band[lane] = lanes.bandFromBand[lane] * oldBand + fromInput * towardsInput;
        lanes.low[lane] = newLow;

        // Chosen rather than multiplied by 0, so that a lane that is off adds nothing even if its filter ran away.
        const auto gain = lanes.gain[lane];
        output[lane] = gain != 0.0f ? (oldLow + newLow) * level * gain : 0.0f;
    }

    rendered.ended = ended != 0;
    return rendered;
}

template <bool withSecondSaws, bool withSub, int width>
void Synth::RenderSamples (int count)
{
    // A chord of every voice at full velocity stays within a few decibels of full scale, so that the output's limiter
    // only touches the loudest playing and a note or two leave room for the effects.
    constexpr float outputGain = 0.25f;

    // Copies of their own, which no sample written out may change, so that the compiler keeps them in registers.
    // The voices are worked out in place, and nothing else is written but these, which nothing outside can reach.
    const auto settings = controls;
    auto volume = smoothedVolume;
    std::array<Lanes, std::tuple_size_v<decltype (ahead)>> outputs;
    std::array<float, std::tuple_size_v<decltype (ahead)>> volumes;

    // Inlined, so that it is worked out with the registers that the caller was compiled for.
    const auto renderUntilAStageEnds = [&]<bool canEnd> (int& i, std::bool_constant<canEnd>)
        __attribute__ ((always_inline))
    {
        bool ended = false;

        for (; i < count && ! ended; ++i)
        {
            const auto rendered = RenderLanes<withSecondSaws, withSub, canEnd, width> (sound, settings);
            ended = rendered.ended;
            outputs[(size_t) i] = rendered.output;
            // Here, where the voices' work hides the wait of each volume on the last.
            volume += 0.002f * (settings.volume - volume);
            volumes[(size_t) i] = outputGain * volume;
        }

        return ended;
    };

    for (int i = 0; i < count;)
    {
        // A lane in its decay, or off, never ends: its level stays between where it was and its target, which the
        // end lies beyond. While every lane is so, as while a chord is held, no sample asks.
        const bool canEnd = std::any_of (voices.begin(), voices.end(),
                                         [] (const Voice& voice)
                                         { return voice.stage == Stage::attack || voice.stage == Stage::release; });

        if (canEnd ? renderUntilAStageEnds (i, std::true_type()) : renderUntilAStageEnds (i, std::false_type()))
            EndStages();
    }

    smoothedVolume = volume;

    // In the order of the voices, so that the sum does not depend on how the lanes were worked out. After the loop
    // that worked the outputs out, where nothing waits on a sum: the sums of several samples are added up at once,
    // and the voices' registers are left to the voices.
    size_t i = 0;

    // Eight samples at a time, turned so that each lane of them lies in a vector of its own: then the lanes are added
    // up as eight vectors, where picking each sample's lanes out one by one would cost more than the adds.
    for (; i + 8 <= (size_t) count; i += 8)
    {
        using Eight = float __attribute__ ((ext_vector_type (8)));
        std::array<Eight, 8> rows;
        std::memcpy (rows.data(), &outputs[i], sizeof (rows));

        // Pairs of samples' lanes interleaved, then pairs of pairs, then the halves of four samples each joined.
        std::array<Eight, 8> t, u, lanes;

        for (size_t k = 0; k < 8; k += 2)
        {
            t[k] = __builtin_shufflevector (rows[k], rows[k + 1], 0, 8, 1, 9, 4, 12, 5, 13);
            t[k + 1] = __builtin_shufflevector (rows[k], rows[k + 1], 2, 10, 3, 11, 6, 14, 7, 15);
        }

        for (size_t k = 0; k < 8; k += 4)
        {
            u[k] = __builtin_shufflevector (t[k], t[k + 2], 0, 1, 8, 9, 4, 5, 12, 13);
            u[k + 1] = __builtin_shufflevector (t[k], t[k + 2], 2, 3, 10, 11, 6, 7, 14, 15);
            u[k + 2] = __builtin_shufflevector (t[k + 1], t[k + 3], 0, 1, 8, 9, 4, 5, 12, 13);
            u[k + 3] = __builtin_shufflevector (t[k + 1], t[k + 3], 2, 3, 10, 11, 6, 7, 14, 15);
        }

        for (size_t k = 0; k < 4; ++k)
        {
            lanes[k] = __builtin_shufflevector (u[k], u[k + 4], 0, 1, 2, 3, 8, 9, 10, 11);
            lanes[k + 4] = __builtin_shufflevector (u[k], u[k + 4], 4, 5, 6, 7, 12, 13, 14, 15);
        }

        auto sum = lanes[0];

        for (size_t lane = 1; lane < maxVoices; ++lane)
            sum += lanes[lane];

        Eight gains;
        std::memcpy (&gains, &volumes[i], sizeof (gains));
        const Eight samples = gains * sum;
        std::memcpy (&ahead[i], &samples, sizeof (samples));
    }

    for (; i < (size_t) count; ++i)
    {
        auto sum = outputs[i][0];

        for (size_t lane = 1; lane < maxVoices; ++lane)
            sum += outputs[i][lane];

        ahead[i] = volumes[i] * sum;
    }
}

template <bool withSecondSaws, bool withSub>
void Synth::RenderVoices (int count)
{
    RenderSamples<withSecondSaws, withSub, 4> (count);
}

template <bool withSecondSaws, bool withSub>
void Synth::RenderVoicesWide (int count)
{
    RenderSamples<withSecondSaws, withSub, maxVoices> (count);
}

Synth::VoiceRenderer Synth::ChooseRenderer() const
{
    static const bool hasWideRegisters = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx") != 0;
    }();

    const bool withSecondSaws = controls.shape != 0.0f, withSub = controls.sub != 0.0f;

    if (hasWideRegisters)
        return withSecondSaws
                   ? (withSub ? &Synth::RenderVoicesWide<true, true> : &Synth::RenderVoicesWide<true, false>)
                   : (withSub ? &Synth::RenderVoicesWide<false, true> : &Synth::RenderVoicesWide<false, false>);

    return withSecondSaws ? (withSub ? &Synth::RenderVoices<true, true> : &Synth::RenderVoices<true, false>)
                          : (withSub ? &Synth::RenderVoices<false, true> : &Synth::RenderVoices<false, false>);
}

float Synth::RenderAhead()
{
    if (numSounding.load (std::memory_order_relaxed) == 0)
        return 0.0f;

    if (--samplesToUpdate < 0)
        UpdateControls();

    // Once no voice sounds, this sample is the last until a note starts: the next costs nothing and changes nothing.
    static_assert (controlInterval < std::tuple_size_v<decltype (ahead)>);
    const int count = numSounding.load (std::memory_order_relaxed) == 0 ? 1 : samplesToUpdate + 1;

    beforeAhead.moving = { sound.level, sound.phase, sound.low, sound.band };
    std::transform (voices.begin(), voices.end(), beforeAhead.stages.begin(), [] (auto& voice) { return voice.stage; });
    beforeAhead.smoothedVolume = smoothedVolume;

    (this->*renderVoices) (count);
    samplesToUpdate -= count - 1;
    numAhead = count;
    nextAhead = 1;
    return ahead[0];
}

void Synth::Settle()
{
    if (nextAhead < numAhead)
    {
        const auto& moving = beforeAhead.moving;
        sound.level = moving.level;
        sound.phase = moving.phase;
        sound.low = moving.low;
        sound.band = moving.band;

        // A stage is entered with the controls as they are, which the samples worked out ahead left as they were.
        for (size_t lane = 0; lane < voices.size(); ++lane)
            if (voices[lane].stage != beforeAhead.stages[lane])
                Enter (lane, beforeAhead.stages[lane]);

        smoothedVolume = beforeAhead.smoothedVolume;
        (this->*renderVoices) (nextAhead);
        samplesToUpdate += numAhead - nextAhead;
    }

    numAhead = nextAhead = 0;
}
