#pragma once

#include <juce_graphics/juce_graphics.h>

/** A colour as modules pass it: only the low 8 bits of each number count. */
inline juce::Colour ColourFromModule (int red, int green, int blue, int alpha)
{
    return { (juce::uint8) red, (juce::uint8) green, (juce::uint8) blue, (juce::uint8) alpha };
}
