#pragma once

#include <cstdint>
#include <vector>

/** A place on a range control's track, in pixels from its left end, and the value that it stands for. */
struct SnapEntry
{
    int position;
    int value;
};

/** In the module's order. It is searched as if positions and values both ascended. */
using SnapMap = std::vector<SnapEntry>;

SnapMap SnapMapFromArrays (const int* values, const int* positions, int count);

/** The centres of the keys of a keyboard whose note 0 is an A. */
SnapMap SnapMapFromKeyWidths (int firstNote, int lastNote, float whiteKeyWidth, float blackKeyWidth, int startPosition);

/** The entry whose field is nearest to the target, or null when that is the last and the target lies beyond it.
    The map must not be empty.
*/
const SnapEntry* FindNearest (const SnapMap& map, int SnapEntry::*field, std::int64_t target);
