#pragma once

#include <string_view>

/** The bytes of a file below assets/, such as "gui/warning.svg", or none. They last as long as the program. */
std::string_view FindAsset (std::string_view path);
