#pragma once

#include "ModuleComponentContainer.h"

/** The module's side of one effect, which is also the object of the effect's panel: its controls go into that panel as
    into any container. Ids are 16 bytes.

    The host reads the ids often, so they should be quick; an instance id must stay the same until the module changes it
    on the host's request, and the type id must name the kind of effect.
*/
class ModuleEffectBase : public ModuleComponentContainer
{
public:
    virtual void Reserved52() {}
    virtual void Reserved53() {}
    virtual void Reserved54() {}
    virtual void Reserved55() {}
    virtual void Reserved56() {}
    virtual void Reserved57() {}
    virtual void Reserved58() {}
    virtual void Reserved59() {}
    virtual void Reserved60() {}
    virtual void Reserved61() {}
    virtual void Reserved62() {}
    virtual void Reserved63() {}
    virtual void Reserved64() {}
    virtual void Reserved65() {}

    /** 66: this effect's own id, which names it in its chain's slots, in presets and in undo. */
    virtual void GetInstanceID (std::uint8_t* id) = 0;

    /** 67: the id of this kind of effect. */
    virtual void GetTypeID (std::uint8_t* id) = 0;

    /** 68: the kind's name, NUL-terminated Latin-1, into a buffer of 256 bytes. It names undo steps, as "Add Delay". */
    virtual void GetTypeName (char* name) = 0;
};

static_assert (sizeof (ModuleEffectBase) == sizeof (ModuleComponent));
