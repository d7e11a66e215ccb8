/*
 * Plays a synthesizer through a random but repeatable performance and returns the bits of its
 * samples. The seed alone decides the events, as no draw depends on the sound, so two synthesizers
 * given one seed can be compared sample by sample. The types are template parameters because the
 * synthesizer's source is compiled in two namespaces, which makes two unrelated sets of types.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <bit>
#include <cstdint>
#include <vector>

/** The demo's synthesizer in a long performance: chords, releases, stolen voices, bends, the sample rate changed, and
    every knob moved, the saws mixed in at 0 now and then. The bits of every sample. */
template <typename Synth, typename Parameters>
std::vector<std::uint32_t> Perform (int seed)
{
    juce::Random random (seed);
    Parameters knobs;
    Synth synth (knobs);
    synth.Prepare (48000.0);
    std::vector<std::uint32_t> bits;

    for (int block = 0; block < 1200; ++block)
    {
        const auto unit = [&] { return (double) random.nextFloat(); };
        /* Gives exactly 0 about one time in three, which a draw from unit() alone would hardly
           ever hit. */
        const auto zeroOr = [&] (double value) { return random.nextInt (3) == 0 ? 0.0 : value; };

        switch (random.nextInt (16))
        {
            case 0:
            case 1:
            case 2:
                /* The 0.05 keeps the velocity above 0, as a note-on of velocity 0 means a note-off
                   in MIDI. */
                synth.Handle (juce::MidiMessage::noteOn (1, 30 + random.nextInt (60), 0.05f + random.nextFloat()));
                break;
            case 3:
            case 4: synth.Handle (juce::MidiMessage::noteOff (1, 30 + random.nextInt (60))); break;
            case 5: knobs.shape = zeroOr (unit()); break;
            case 6: knobs.sub = zeroOr (unit()); break;
            case 7: knobs.cutoff = 20.0 + 20000.0 * unit(); break;
            case 8: knobs.resonance = unit(); break;
            case 9: knobs.decay = 2.0 * unit(); break;
            case 10: knobs.release = 2.0 * unit(); break;
            case 11: knobs.lfoDepth = 6.0 * unit() - 3.0; break;
            case 12: knobs.filterEnvelope = 8.0 * unit() - 4.0; break;
            case 13: synth.Handle (juce::MidiMessage::pitchWheel (1, random.nextInt (16384))); break;
            case 14: knobs.attack = 0.2 * unit(); break;
            default: synth.Prepare (random.nextBool() ? 44100.0 : 96000.0); break;
        }

        /* Each block's one event is followed by 256 samples, 307200 in all. */
        for (int i = 0; i < 256; ++i)
            bits.push_back (std::bit_cast<std::uint32_t> (synth.Render()));
    }

    return bits;
}

namespace wide
{
std::vector<std::uint32_t> PlayedBits (int seed);
}

namespace baseline
{
std::vector<std::uint32_t> PlayedBits (int seed);
}
