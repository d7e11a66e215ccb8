/*
 * Renders pairs of the demo's synthesizers side by side and compares their samples. One pair is
 * the same source compiled twice, here and with the processor check replaced by 0; another differs
 * only in events that should change nothing. Both of these must agree to the bit. In the last pair
 * one synthesizer is changed midway and must then sound different.
 */
#include "SynthPerformance.h"

#include <gtest/gtest.h>

#include <functional>

namespace wide
{
#include "../../standins/instrument/Synth.cpp"

// The namespace keeps this copy's Synth and Parameters apart from the baseline's, so that both can
// be linked into one program.
std::vector<std::uint32_t> PlayedBits (int seed)
{
    return Perform<Synth, Parameters> (seed);
}
}

TEST (DemoSynth, SoundsTheSameToTheBitInWideRegistersAsWithout)
{
    if (! __builtin_cpu_supports ("avx"))
        GTEST_SKIP() << "This processor has no wide registers";

    for (const int seed : { 1, 2 })
    {
        const auto sound = wide::PlayedBits (seed);
        const auto expected = baseline::PlayedBits (seed);
        // Has to stop the test on a difference, since std::mismatch below reads as many expected
        // samples as there are in sound.
        ASSERT_EQ (sound.size(), expected.size());
        const auto first = std::mismatch (sound.begin(), sound.end(), expected.begin());
        EXPECT_EQ (first.first, sound.end())
            << "seed " << seed << ", first different sample " << first.first - sound.begin();
        // The shift drops the sign bit, so that 0 and -0 (0x80000000) both count as silence.
        // Without this check, two silent performances would pass as equal.
        EXPECT_GT (std::count_if (sound.begin(), sound.end(), [] (auto bits) { return (bits << 1) != 0; }),
                   (long) sound.size() / 2)
            << "mostly sounding";
    }
}

TEST (DemoSynth, SoundsTheSameWhenAnEventThatChangesNothingComesBetweenAnyTwoSamples)
{
    // The voices are worked out ahead of the samples taken; an event takes them back to the last sample taken.
    wide::Parameters knobs;
    // Both read the same knobs, so that one assignment to shape below reaches the two of them at
    // the same sample.
    wide::Synth plain (knobs), interrupted (knobs);
    juce::Random random (3);
    int differing = 0, sounding = 0;

    for (auto* synth : { &plain, &interrupted })
        synth->Prepare (48000.0);

    for (int block = 0; block < 300; ++block)
    {
        const auto note = 40 + random.nextInt (40);
        // Two blocks of three start a note and the third releases one drawn at random, which may
        // not be sounding.
        const auto event = block % 3 == 2 ? juce::MidiMessage::noteOff (1, note)
                                          : juce::MidiMessage::noteOn (1, note, 0.2f + random.nextFloat() * 0.8f);
        knobs.shape = random.nextBool() ? 0.0 : random.nextDouble();

        for (auto* synth : { &plain, &interrupted })
            synth->Handle (event);

        for (int i = 0; i < 200; ++i)
        {
            if (random.nextInt (8) == 0)
                interrupted.Handle (juce::MidiMessage::controllerEvent (1, 7, 100));

            // Both render at every step, interrupted or not, or they would fall out of step and
            // every later comparison would be off.
            const auto expected = plain.Render(), sound = interrupted.Render();
            differing += std::bit_cast<std::uint32_t> (expected) != std::bit_cast<std::uint32_t> (sound) ? 1 : 0;
            sounding += expected != 0.0f ? 1 : 0;
        }
    }

    EXPECT_EQ (differing, 0);
    EXPECT_GT (sounding, 300 * 200 / 2);
}

TEST (DemoSynth, AHeldChordFollowsWhatMovesItsPitchOrCutoffWhileNothingElseDoes)
{
    // A held chord without modulation is tuned once; each of these must still reach it, as a knob or a wheel moves.
    const std::pair<const char*, std::function<void (wide::Synth&, wide::Parameters&)>> changes[] = {
        { "bend", [] (auto& synth, auto&) { synth.Handle (juce::MidiMessage::pitchWheel (1, 12000)); } },
        { "modulation",
          [] (auto& synth, auto& knobs)
          {
              knobs.lfoWave = 1.0;
              synth.Handle (juce::MidiMessage::controllerEvent (1, 1, 100));
          } },
        { "octave", [] (auto&, auto& knobs) { knobs.octave = 1.0; } },
        { "cutoff", [] (auto&, auto& knobs) { knobs.cutoff = 800.0; } },
        { "detune", [] (auto&, auto& knobs) { knobs.detune = 30.0; } },
        { "resonance", [] (auto&, auto& knobs) { knobs.resonance = 0.9; } },
    };

    for (const auto& [name, change] : changes)
    {
        // Each synthesizer has knobs of its own here, so that a change to one leaves the other as
        // the reference.
        wide::Parameters steadyKnobs, changedKnobs;
        wide::Synth steady (steadyKnobs), changed (changedKnobs);
        int differing = 0;

        for (auto* synth : { &steady, &changed })
        {
            synth->Prepare (48000.0);

            for (const int note : { 60, 64, 67 })
                synth->Handle (juce::MidiMessage::noteOn (1, note, 0.8f));
        }

        // Into the sustain, where nothing moves by itself.
        for (int i = 0; i < 24000; ++i)
            EXPECT_EQ (std::bit_cast<std::uint32_t> (steady.Render()), std::bit_cast<std::uint32_t> (changed.Render()));

        // Half a second at 48000 Hz has matched to the bit by now, so a difference from here on
        // comes from the change.
        change (changed, changedKnobs);

        for (int i = 0; i < 4800; ++i)
            differing += steady.Render() != changed.Render() ? 1 : 0;

        // Of the 4800 samples up to 799 may still be equal, which leaves room for a change that
        // takes a moment to be heard or for waves that meet.
        EXPECT_GT (differing, 4000) << name;
    }
}
