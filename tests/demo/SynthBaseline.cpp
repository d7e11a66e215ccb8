// The demo's synthesizer as a processor without wide registers runs it.
#define __builtin_cpu_supports(feature) 0

#include "SynthPerformance.h"

namespace baseline
{
#include "../../standins/instrument/Synth.cpp"

std::vector<std::uint32_t> PlayedBits (int seed)
{
    return Perform<Synth, Parameters> (seed);
}
}
