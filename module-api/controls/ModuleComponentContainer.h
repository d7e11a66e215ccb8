#pragma once

#include "../ModuleComponent.h"

/** The module's side of a container of other controls. */
class ModuleComponentContainer : public ModuleComponent
{
public:
    /** In a member's place in a layer: the position, or the size, stays as it is. */
    static constexpr int unset = -9999999;
};
