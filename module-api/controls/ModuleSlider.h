#pragma once

#include "../ModuleComponent.h"

/** The module's side of a linear slider. */
class ModuleSlider : public ModuleComponent
{
};
