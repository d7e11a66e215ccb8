#pragma once

#include "controls/framework/StateImage.h"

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

        const auto index = (size_t) ((float) proportion * (float) (frames.size() - 1) + 0.5f);
        return &frames[std::min (index, frames.size() - 1)];
    }

private:
    std::vector<StateImage> frames;
};
