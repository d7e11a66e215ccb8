#pragma once

#include "../ModuleComponent.h"

/** The module's side of a scroll bar. */
class ModuleScrollbar : public ModuleComponent
{
public:
    /** The host writes it before it sends ModuleEvents::scrolled. */
    std::int32_t scrollPosition = 0;
};

NBVEX_FIELD_AT (ModuleScrollbar, scrollPosition, 1528);
