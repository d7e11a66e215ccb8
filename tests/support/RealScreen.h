#pragma once

#include <cstdint>
#include <vector>

/** What the test's own display shows, read from the window system. Screen pixels throughout. */
namespace RealScreen
{
/** The colours of an area, row by row, as 0xRRGGBB. */
std::vector<std::uint32_t> Pixels (int x, int y, int width, int height);

}
