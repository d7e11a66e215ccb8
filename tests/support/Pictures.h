#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The component as it paints itself now. */
juce::Image Snapshot (juce::Component& component);
juce::Colour PixelOf (juce::Component& component, int x, int y);

bool SamePixels (const juce::Image& a, const juce::Image& b);

/** How many pixels have exactly that colour. */
int CountPixels (const juce::Image& image, juce::Colour colour);

juce::MemoryBlock ToPng (const juce::Image& image);

/** A PNG file that is the colour within the area, or all over, and transparent elsewhere. */
juce::MemoryBlock Png (int width, int height, juce::Colour colour, juce::Rectangle<int> area = {});

namespace juce
{
inline void PrintTo (Colour colour, std::ostream* stream)
{
    *stream << colour.toDisplayString (true);
}

template <typename Value>
void PrintTo (const Rectangle<Value>& area, std::ostream* stream)
{
    *stream << area.toString();
}

template <typename Value>
void PrintTo (const Point<Value>& point, std::ostream* stream)
{
    *stream << point.toString();
}
}
