#pragma once

#include "../ModuleComponent.h"

/** The module's side of an indicator light. */
class ModuleLED : public ModuleComponent
{
};
