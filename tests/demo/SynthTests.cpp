#include "SynthPerformance.h"

#include <gtest/gtest.h>

namespace wide
{
#include "../../standins/instrument/Synth.cpp"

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
        ASSERT_EQ (sound.size(), expected.size());
        const auto first = std::mismatch (sound.begin(), sound.end(), expected.begin());
        EXPECT_EQ (first.first, sound.end())
            << "seed " << seed << ", first different sample " << first.first - sound.begin();
        EXPECT_GT (std::count_if (sound.begin(), sound.end(), [] (auto bits) { return (bits << 1) != 0; }),
                   (long) sound.size() / 2)
            << "mostly sounding";
    }
}
