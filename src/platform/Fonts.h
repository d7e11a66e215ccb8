#pragma once

#include <juce_graphics/juce_graphics.h>

/** The system's typeface for a font, with "Arial" replaced by the installed face that has the same metrics. */
juce::Typeface::Ptr GetSystemTypeface (const juce::Font& font);

/** The typeface in a font file's bytes, or null when they are not a font. */
juce::Typeface::Ptr LoadTypeface (const juce::MemoryBlock& bytes);
