#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <vector>

/** Puts a figure in the closing table, beside the most (or the least) that it should be. */
void ReportAtMost (const std::string& what, double measured, double limit, const std::string& unit);
void ReportAtLeast (const std::string& what, double measured, double limit, const std::string& unit);

/** The seconds that the fastest of several runs takes, which is the one that other processes disturbed least. */
inline double FastestOf (int runs, const std::function<void()>& work)
{
    auto fastest = std::numeric_limits<double>::max();

    for (int i = 0; i < runs; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        fastest = std::min (fastest, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }

    return fastest;
}

/** Writes over far more memory than the processor's caches hold, as the rest of the application and the machine do in
    the 50 ms between two frames or ticks, so that what runs next comes from memory again. It stores to each line: a
    large memset is made of stores that pass the caches by, and would leave them as they were. */
inline void WriteOverTheCaches()
{
    static std::vector<unsigned char> elsewhere (64 << 20);

    for (size_t line = 0; line < elsewhere.size(); line += 64)
        elsewhere[line] = (unsigned char) (elsewhere[line] + 1);

    benchmark::DoNotOptimize (elsewhere.data());
}

/** Defines a measurement that runs once, times what it wants to compare and reports against its targets. */
#define MEASUREMENT(name)                                                                                              \
    static void Measure##name();                                                                                       \
    static void name (benchmark::State& state)                                                                         \
    {                                                                                                                  \
        for ([[maybe_unused]] auto run : state)                                                                        \
            Measure##name();                                                                                           \
    }                                                                                                                  \
    BENCHMARK (name)->Iterations (1)->Unit (benchmark::kMillisecond);                                                  \
    static void Measure##name()
