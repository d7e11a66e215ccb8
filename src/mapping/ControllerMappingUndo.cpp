/*
 * Moves one mapping between two states, choosing removal, addition or update by which state is
 * empty.
 */
#include "mapping/ControllerMappingUndo.h"

#include "mapping/ControlMappingManager.h"

bool ControllerMappingUndo::Apply (const State& from, const State& to)
{
    if (! to)
        manager.RemoveMapping (*from);
    else if (! from)
        manager.AddMapping (*to);
    else
        manager.UpdateMapping (*to);

    return true;
}
