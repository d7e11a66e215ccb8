#pragma once

#include "../ModuleComponent.h"

/** Where a button's overlay text is placed. */
enum class TextJustification : int
{
    left,
    right,
    horizontallyCentred,
    top,
    bottom,
    verticallyCentred,
    horizontallyJustified,
    centred,
    centredLeft,
    centredRight,
    centredTop,
    centredBottom,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight
};

/** The module's side of a push button. The events of a sweep carry the pressed button's object as their pointer. */
class ModuleButton : public ModuleComponent
{
};
