#pragma once

#include "controls/framework/StateImage.h"

#include <algorithm>
#include <cmath>

/** One picture for each position of a knob or a slider. */
class FilmStrip
{
public:
    /** Takes the sections "state0", "state1" and so on, up to the first that does not load. */
    void Load (const SkinObj& skin)
    {
        Clear();

        for (StateImage frame; frame.Load (skin, "state" + juce::String (frames.size()));)
            frames.push_back (frame);
    }

    void Clear() { frames.clear(); }

    /** The frame nearest to a proportion from 0 to 1, or null when there are none. */
    const StateImage* At (double proportion) const
    {
        if (frames.empty())
            return nullptr;

        const auto last = (long) frames.size() - 1;
        const auto index = std::clamp (std::lround ((float) proportion * (float) last), 0L, last);
        return &frames[(size_t) index];
    }

private:
    std::vector<StateImage> frames;
};
