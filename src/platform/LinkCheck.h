#pragma once

/** What the application and its link checker, a program of its own beside it, agree on. */
namespace LinkCheck
{
inline constexpr auto programName = "nb-vex-link-check";

/** The checker finds the image as this descriptor. */
inline constexpr int imageDescriptor = 3;
inline constexpr auto imagePath = "/proc/self/fd/3";

/** Exit codes. Any other ending, a signal among them, is a crash. */
inline constexpr int linked = 0;
inline constexpr int refused = 3;
}
