#pragma once

#include "../ModuleComponent.h"

/** The module's side of a sample player. It gets soundStarted and soundStopped on the thread that causes them. */
class ModuleSound : public ModuleComponent
{
};
