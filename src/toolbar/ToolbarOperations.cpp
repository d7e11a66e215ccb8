/*
 * Puts a module's control, found by its handle, on the editor's toolbar, and does nothing without
 * a component or a toolbar.
 */
#include "controls/framework/HostOperations.h"
#include "gui/GuiManager.h"
#include "toolbar/PSToolbar.h"

void PSHost::PSModule_MoveToToolbar (Handle handle, bool)
{
    auto control = Find<PSComponent> (handle);
    auto* component = control ? control->GetComponent() : nullptr;

    if (component == nullptr || core.gui->toolbar == nullptr)
        return;

    component->setVisible (true);
    core.gui->toolbar->AddModuleItem (*component);
}
