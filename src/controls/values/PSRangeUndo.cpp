/*
 * Applies a recorded range to a control looked up by name at each undo or redo, so no pointer to a
 * control is kept in between; if there is no panel, or no range control of that name, nothing
 * changes.
 */
#include "controls/values/PSRangeUndo.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "controls/values/PSRangeControl.h"

bool PSRangeUndo::Apply (ValueSpan range) const
{
    if (const auto* panel = core.GetPanel())
        if (auto* control = dynamic_cast<PSRangeControl*> (panel->GetPSComponentByName (controlName).get()))
            control->ApplyRange (range);

    // A failure would clear the whole history.
    return true;
}
