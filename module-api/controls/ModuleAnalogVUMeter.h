#pragma once

#include "../ModuleComponent.h"

/** The module's side of a needle meter. */
class ModuleAnalogVUMeter : public ModuleComponent
{
};
