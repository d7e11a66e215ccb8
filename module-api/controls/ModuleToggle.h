#pragma once

#include "../ModuleComponent.h"

/** The module's side of a toggle button. GetValue must answer the state that it last heard of. */
class ModuleToggle : public ModuleComponent
{
};
