#pragma once

// What the operations of every control family are written with.

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "controls/framework/ModuleColour.h"
#include "support/Text.h"

#include <PSHost.h>

/** The control with that handle, if it is of that class. Any thread. */
template <typename Control>
ControlUse<Control> PSHost::Find (Handle handle) const
{
    const auto* panel = core.GetPanel();
    return panel != nullptr ? panel->Use<Control> (handle) : ControlUse<Control>();
}

/** Makes Control (core, arguments...) for the module's object and puts it on top of the panel. Null without a panel. */
template <typename Control, typename... Arguments>
Control* PSHost::Create (ModuleComponent* object, Arguments&&... arguments)
{
    auto* panel = core.GetPanel();

    if (panel == nullptr)
        return nullptr;

    auto control = std::make_unique<Control> (&core, std::forward<Arguments> (arguments)...);
    auto* created = control.get();
    panel->AddModuleControl (std::move (control), object);
    return created;
}

/** What a creation operation answers. */
inline Handle HandleOf (const PSComponent* control)
{
    return control != nullptr ? control->GetID() : 0;
}
