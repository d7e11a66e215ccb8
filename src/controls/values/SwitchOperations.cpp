/*
 * Passes a module's calls for a switch on to the PSSwitch that the handle finds. A handle that
 * finds no switch makes the setters do nothing.
 */
#include "controls/framework/HostOperations.h"
#include "controls/values/PSSwitch.h"

#include <controls/ModuleSwitch.h>

Handle PSHost::ModuleSwitch_CreateSwitchGUIObject (ModuleSwitch* object, int initialState)
{
    return HandleOf (Create<PSSwitch> (object, initialState));
}

int PSHost::ModuleSwitch_GetNumStates (Handle handle)
{
    auto control = Find<PSSwitch> (handle);
    // An unknown handle reads as a switch with 0 states.
    return control ? control->GetNumSteps() : 0;
}

void PSHost::ModuleSwitch_SetMouseSensitivity (Handle handle, double sensitivity)
{
    if (auto control = Find<PSSwitch> (handle))
        control->SetMouseSensitivity (sensitivity);
}

void PSHost::ModuleSwitch_SetInitialState (Handle handle, int state)
{
    if (auto control = Find<PSSwitch> (handle))
        control->SetDefaultState (state);
}
