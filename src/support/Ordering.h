#pragma once

/** -1, 0 or 1, as the first is smaller than, equal to or larger than the second. */
template <typename Value>
constexpr int Compare (const Value& a, const Value& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}
