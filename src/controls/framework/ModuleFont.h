#pragma once

#include <juce_graphics/juce_graphics.h>

/** A system font as modules and skins describe it. An empty name is the default typeface. */
inline juce::Font MakeFont (const juce::String& typeface, float height, bool bold, bool italic)
{
    const int style = (bold ? juce::Font::bold : 0) | (italic ? juce::Font::italic : 0);
    return typeface.isEmpty() ? juce::Font (height, style) : juce::Font (typeface, height, style);
}
