/*
 * Shows one arrangement of the panel: controls that only other layouts place are hidden first,
 * then its own are placed, and sizes come last.
 */
#include "controls/framework/PSLayout.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "gui/GuiManager.h"

PSLayout::PSLayout (PSContainer& owner, const juce::String& layoutName, int layoutWidth, int layoutHeight)
    : name (layoutName), width (layoutWidth), height (layoutHeight), panel (owner)
{
}

void PSLayout::ShowLayout()
{
    panel.core.hostState.currentLayoutName = name;

    // A control found in this layout's places is left alone here, whichever other layouts share
    // it.
    for (const auto& other : panel.GetLayouts())
        for (const auto& place : other->places)
            if (! places.contains (place.first))
                place.first->SetVisible (false);

    for (const auto& [control, bounds] : places)
    {
        control->SetPosition (bounds.getX(), bounds.getY());
        control->SetSize (bounds.getWidth(), bounds.getHeight());
        // Being placed does not override the module's own hiding.
        control->SetVisible (! control->hiddenByModule);
    }

    panel.SetInitialSize (width, height);
    panel.core.gui->RepositionStatusBar();
}
