/*
 * Saves the state of the controls and the module to a preset tree, and restores it. Both
 * directions deal with the controls first and the module's own binary state last, and loading is
 * framed by a starting and a finished message to the module.
 */
#include "app/PSContainer.h"

#include "app/PSCore.h"
#include "support/Log.h"

#include <Module.h>

namespace
{
constexpr auto moduleStateKey = "ModuleStateData";

bool HasOwnPresetState (PSComponent& control)
{
    // A control that its parent loads is left to that parent.
    return control.ShouldSaveToPresetTree() && ! control.IsLoadedByParent();
}
}

void PSContainer::SaveToPresetTree (juce::ValueTree& tree)
{
    ForEachControl (
        [&] (PSComponent& control)
        {
            if (HasOwnPresetState (control))
                control.SaveToPresetTree (tree);
        });

    int size = 0;

    // The bytes are copied into the tree. With no state, or an empty one, the property is not
    // written.
    if (auto* instrument = core.GetModule())
        if (const auto* state = instrument->GetState (&size); state != nullptr && size > 0)
            tree.setProperty (moduleStateKey, juce::var (state, (size_t) size), nullptr);
}

void PSContainer::LoadFromPresetTree (const juce::ValueTree& tree, bool isHostState)
{
    core.SendModuleMessage (ModuleNotifications::presetLoadStarting, { .a = isHostState ? 1 : 0 });

    ForEachControl (
        [&] (PSComponent& control)
        {
            if (! HasOwnPresetState (control))
                return;

            control.LoadFromPresetTree (tree);

            // The trees are compared by identity, so loading the default state itself does not
            // fall back on itself.
            if (tree != defaultState && ! control.IsInPresetTree (tree))
            {
                Log ("Loading default state for control '" + control.GetName() + "' missing in preset.");
                control.LoadFromPresetTree (defaultState);
            }
        });

    if (auto* instrument = core.GetModule())
    {
        const auto* state = tree[moduleStateKey].getBinaryData();
        // SetState is called even when the preset has no module data, with null and a size of 0.
        instrument->SetState (state != nullptr ? state->getData() : nullptr,
                              state != nullptr ? (int) state->getSize() : 0);
    }

    core.SendModuleMessage (ModuleNotifications::presetLoadFinished);
}
