#include "controls/framework/PSComponentUndo.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"

PSComponentUndo::PSComponentUndo (PSCore* instance, const juce::String& name, double from, double to, bool isApplied)
    : core (instance), controlName (name), oldValue (from), newValue (to), alreadyApplied (isApplied)
{
}

bool PSComponentUndo::perform()
{
    return std::exchange (alreadyApplied, false) || Apply (newValue);
}

bool PSComponentUndo::undo()
{
    return Apply (oldValue);
}

bool PSComponentUndo::Apply (double value) const
{
    // Found again by name: undoing an effect's removal makes new controls with new handles.
    if (const auto* panel = core->GetPanel())
        if (const auto control = panel->GetPSComponentByName (controlName))
            control->RestoreValue (value);

    // A failure would clear the whole history.
    return true;
}
