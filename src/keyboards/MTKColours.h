#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of the QWERTY keyboard window. */
namespace MTKColours
{
inline const juce::Colour background { 0xff4d4e4e };
inline const juce::Colour panel { 0xff282828 };
inline const juce::Colour accent { 0xff896aa8 };
inline const juce::Colour legend { 0xffa7a4a4 };
inline const juce::Colour track { 0xff060606 };
}
