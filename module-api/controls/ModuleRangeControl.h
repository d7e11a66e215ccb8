#pragma once

#include "../ModuleComponent.h"

/** What the pointer is over. */
enum class TRangeMouseSpot : int
{
    track,
    leftHandle,
    rightHandle,
    rangeBar,
    none
};

/** Where the labels of the start and the end are, seen from their handles. Any other number hides them. */
namespace RangeLabelPlacement
{
inline constexpr int inside = 0;
inline constexpr int outside = 1;
inline constexpr int top = 2;
inline constexpr int bottom = 3;
}

/** The module's side of a two-handle range control. */
class ModuleRangeControl : public ModuleComponent
{
};
