#pragma once

#include "../ModuleComponent.h"

/** The module's side of a rectangle. */
class ModuleRectangle : public ModuleComponent
{
};
