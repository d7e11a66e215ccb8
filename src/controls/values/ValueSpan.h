#pragma once

#include <cstdint>
#include <utility>

/** The whole numbers from start to end, both included. */
struct ValueSpan
{
    int start = 0;
    int end = 0;

    bool operator== (const ValueSpan&) const = default;

    std::int64_t GetWidth() const { return std::int64_t { end } - start; }
    std::pair<int, int> AsPair() const { return { start, end }; }
};
