#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where each part of the panel lies, in pixels. A box has its title in its top 24. */
namespace Grid
{
using Area = juce::Rectangle<int>;

inline const Area panel { 960, 648 };
inline const Area header { 8, 8, 944, 40 };

inline const Area oscillator { 8, 56, 320, 140 };
inline const Area filter { 336, 56, 240, 140 };
inline const Area lfo { 584, 56, 184, 140 };
inline const Area output { 776, 56, 176, 140 };

inline const Area envelope { 8, 204, 320, 160 };
inline const Area velocity { 336, 204, 160, 160 };
inline const Area sample { 504, 204, 224, 160 };
inline const Area scope { 736, 204, 216, 160 };

inline const Area rack { 8, 372, 944, 160 };
inline const Area patchBay { 776, 372, 176, 160 }; ///< At the end of the rack, in a product with cables.
inline const Area keyboard { 8, 540, 944, 100 };

inline constexpr int titleHeight = 24;
inline constexpr int knobSize = 52;
inline constexpr int columnWidth = 76;

/** What a box has room for below its title. */
inline Area InsideOf (Area box)
{
    return box.withTrimmedTop (titleHeight).reduced (10);
}

/** The place of a box's nth knob. Its caption goes below. */
inline Area KnobIn (Area box, int column)
{
    return { box.getX() + 8 + column * columnWidth + (columnWidth - knobSize) / 2, box.getY() + titleHeight + 6,
             knobSize, knobSize };
}
}

/** ARGB. The artwork uses the same colours. */
namespace Palette
{
inline constexpr juce::uint32 background = 0xff17121d;
inline constexpr juce::uint32 box = 0xff241c2e;
inline constexpr juce::uint32 well = 0xff120e17;
inline constexpr juce::uint32 line = 0xff3d3250;
inline constexpr juce::uint32 text = 0xffd9d2e3;
inline constexpr juce::uint32 dimText = 0xff9688ab;
inline constexpr juce::uint32 accent = 0xff35d0c5;
inline constexpr juce::uint32 secondAccent = 0xffc747b2;
}
