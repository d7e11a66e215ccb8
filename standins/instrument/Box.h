/*
 * Has the host create a filled rectangle with rounded corners, then colours and places it.
 */
#pragma once

#include "Caption.h"

#include <controls/ModuleRectangle.h>

/** A plain area of colour behind other controls. */
class Box : public DemoControl<ModuleRectangle>
{
public:
    Box (PSHost& owner, Grid::Area area, juce::uint32 colour = Palette::box, int cornerSize = 6)
        : DemoControl (owner, {}, {})
    {
        /* Must come first, since the calls below use the handle of the created control. */
        host.ModuleRectangle_CreateRectangleGUIObject (this);
        host.ModuleRectangle_SetCornerSize (handle, cornerSize);
        SetColour (host, &PSHost::ModuleRectangle_SetRectangleColor, handle, colour);
        Place (area);
    }
};
