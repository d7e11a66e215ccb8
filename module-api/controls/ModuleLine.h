#pragma once

#include "../ModuleComponent.h"

/** The module's side of a line. The host keeps its bounds up to date. */
class ModuleLine : public ModuleComponent
{
};
