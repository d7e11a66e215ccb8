#pragma once

#include "controls/framework/PSComponent.h"
#include "gui/GuiManager.h"
#include "platform/Modifiers.h"

/** Opens the menu of a table's knob or curve after a popup click. The cell can be deleted while it is open. */
inline void ShowCellMenu (PSComponent& editor, const juce::MouseEvent& release, bool isAtDefault,
                          std::function<void()> returnToDefault)
{
    if (! IsPopupClick (release.mods) || release.mouseWasDraggedSinceMouseDown())
        return;

    enum Item
    {
        edit = 1,
        reset
    };

    juce::PopupMenu menu;
    menu.addItem (edit, juce::translate ("Edit Value"));
    menu.addItem (reset, juce::translate ("Return To Default Value"), ! isAtDefault);

    editor.GetGui()->ShowMenuAt (
        menu, release.getMouseDownScreenPosition(),
        [alive = juce::WeakReference (&editor), returnToDefault = std::move (returnToDefault)] (int item)
        {
            if (alive != nullptr && item == edit)
                alive->GetGui()->EditPopupTip (alive);
            else if (alive != nullptr && item == reset)
                returnToDefault();
        });
}
