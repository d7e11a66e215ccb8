#pragma once

#include <array>
#include <string_view>

/** The sections of a module's resources in which the controls look for their skins by name. The ADSR editor finds
    its skins by id, in any section: "envelope" is where they are usually kept. */
inline constexpr std::array<std::string_view, 22> skinTypes {
    "analog-vumeter",  "animation",    "button",       "curveControl", "dial-ring",
    "digital-counter", "envelope",     "horiz-slider", "image",        "jack",
    "keyboard",        "knob",         "led",          "midijack",     "module",
    "polyjack",        "range",        "scrollbar",    "switch",       "toggle",
    "vert-slider",     "vert-vumeter",
};
