#pragma once

#include "../ModuleComponent.h"

/** The module's side of a rotary knob. */
class ModuleKnob : public ModuleComponent
{
};
