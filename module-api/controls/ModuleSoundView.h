#pragma once

#include "ModuleSound.h"

/** The module's side of a sample player that shows its waveform. */
class ModuleSoundView : public ModuleSound
{
};
