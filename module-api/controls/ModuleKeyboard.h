#pragma once

#include "../ModuleComponent.h"

/** Vertical keyboards are named for the side on which the fronts of their keys are. */
enum class KeyboardOrientation : int
{
    horizontal,
    verticalFacingLeft, ///< The lowest note is at the top.
    verticalFacingRight ///< The lowest note is at the bottom.
};

/** The module's side of a piano keyboard. Its notes arrive as the keyboard codes of ModuleNotifications. */
class ModuleKeyboard : public ModuleComponent
{
};
