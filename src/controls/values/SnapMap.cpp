/*
 * Builds lists that pair pixel positions with values, from two arrays or from keyboard key widths,
 * and looks up the nearest entry by either field.
 */
#include "controls/values/SnapMap.h"

#include <array>
#include <cstdlib>

SnapMap SnapMapFromArrays (const int* values, const int* positions, int count)
{
    SnapMap map;

    // A null array or a count of zero or less gives an empty map, which FindNearest must not be
    // handed.
    for (int index = 0; values != nullptr && positions != nullptr && index < count; ++index)
        map.push_back ({ positions[index], values[index] });

    return map;
}

SnapMap SnapMapFromKeyWidths (int firstNote, int lastNote, float whiteKeyWidth, float blackKeyWidth, int startPosition)
{
    // From C: how much of a black key lies left of the next white one.
    static constexpr std::array overhangs {
        0.0f, 0.57f, 0.0f, 0.42f, 0.0f, 0.0f, 0.64f, 0.0f, 0.42f, 0.0f, 0.36f, 0.0f
    };
    constexpr int pitchClassOfA = 9;

    SnapMap map;
    auto nextWhiteKey = (float) startPosition;

    for (std::int64_t note = firstNote; note <= lastNote; ++note)
    {
        const auto pitchClass = (note + pitchClassOfA) % 12;

        if (const auto overhang = pitchClass >= 0 ? overhangs[(std::size_t) pitchClass] : 0.0f; overhang > 0.0f)
        {
            map.push_back ({ (int) ((nextWhiteKey - overhang * blackKeyWidth) + 0.5 * blackKeyWidth), (int) note });
        }
        else
        {
            // Only white keys move the edge on. With widths 20 and 10 from 0, note 0 is centred at
            // 10, black note 1 at 20 - 3.6 + 5, cut to 21, and note 2 at 30.
            map.push_back ({ (int) (nextWhiteKey + 0.5 * whiteKeyWidth), (int) note });
            nextWhiteKey += whiteKeyWidth;
        }
    }

    return map;
}

const SnapEntry* FindNearest (const SnapMap& map, int SnapEntry::*field, std::int64_t target)
{
    const auto distanceOf = [&] (std::size_t index) { return std::abs (target - map[index].*field); };

    // Stops at the first entry whose successor is no nearer, so a tie goes to the earlier one.
    for (std::size_t index = 0; index + 1 < map.size(); ++index)
        if (distanceOf (index + 1) >= distanceOf (index))
            return &map[index];

    return target > map.back().*field ? nullptr : &map.back();
}
