#pragma once

#include "../ModuleComponent.h"

/** The module's side of a multi-position switch. */
class ModuleSwitch : public ModuleComponent
{
};
