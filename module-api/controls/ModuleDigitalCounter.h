#pragma once

#include "../ModuleComponent.h"

/** The module's side of a row of digits. */
class ModuleDigitalCounter : public ModuleComponent
{
};
