#pragma once

#include "../ModuleComponent.h"

/** An animation that does not loop stops where its cycle ends. */
enum class AnimationMode : int
{
    forward,
    backward,
    pingPongToFirst, ///< Turns at both ends; the cycle ends at the first frame.
    pingPongToLast
};

/** The module's side of a picture or an animation. */
class ModuleImage : public ModuleComponent
{
};
