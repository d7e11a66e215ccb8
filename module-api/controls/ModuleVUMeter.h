#pragma once

#include "../ModuleComponent.h"

/** The module's side of a level meter. */
class ModuleVUMeter : public ModuleComponent
{
};
