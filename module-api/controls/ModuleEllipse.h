#pragma once

#include "../ModuleComponent.h"

/** The module's side of an ellipse. */
class ModuleEllipse : public ModuleComponent
{
};
