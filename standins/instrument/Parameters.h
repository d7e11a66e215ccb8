#pragma once

#include <atomic>

/** What the panel sets and the audio thread reads. */
struct Parameters
{
    using Value = std::atomic<double>;

    Value shape { 0.0 };  ///< 0 saw to 1 square.
    Value detune { 7.0 }; ///< Cents between the two oscillators.
    Value octave { 0.0 };
    Value sub { 0.0 };

    Value cutoff { 3000.0 }; ///< Hertz.
    Value resonance { 0.2 };
    Value filterEnvelope { 0.0 }; ///< Octaves.

    Value lfoRate { 4.0 };  ///< Hertz.
    Value lfoDepth { 0.0 }; ///< Octaves of cutoff.
    Value lfoWave { 0.0 };  ///< 0 sine, 1 triangle, 2 square.

    Value attack { 0.005 }; ///< Seconds, as are decay and release.
    Value decay { 0.3 };
    Value sustain { 0.7 };
    Value release { 0.2 };

    Value volume { 0.7 };

    Value voices { 8.0 }; ///< How many notes sound at once; a further note takes the place of the oldest.

    /** How many patch cables run from each source (the LFO, the envelope) to each destination (cutoff, pitch). */
    std::atomic<int> patched[2][2] {};
};
