#pragma once

#include "DemoControl.h"

#include <controls/ModuleLabel.h>

/** Calls a host operation that takes a colour as its four parts. */
inline void SetColour (PSHost& host, void (PSHost::*operation) (Handle, int, int, int, int), Handle handle,
                       juce::uint32 argb)
{
    const juce::Colour colour (argb);
    (host.*operation) (handle, colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha());
}

struct CaptionStyle
{
    int size = 13;
    bool bold = false;
    juce::uint32 colour = Palette::text;
    int justification = juce::Justification::centred;
};

/** A line of text that lets clicks through. */
class Caption : public DemoControl<ModuleLabel>
{
public:
    Caption (PSHost& owner, const char* words, Grid::Area area, const CaptionStyle& style = {})
        : DemoControl (owner, {}, words)
    {
        host.ModuleLabel_CreateLabelGUIObject (this, words);
        host.ModuleLabel_SetFont (handle, "Arial", style.size, style.bold, false);
        host.ModuleLabel_SetJustificationFlags (handle, style.justification);
        host.ModuleLabel_SetBorderSize (handle, 0);
        host.ModuleLabel_SetEditable (handle, false, false);
        SetColour (host, &PSHost::ModuleLabel_SetTextColor, handle, style.colour);
        Place (area);
    }

    /** The place for the caption of a control. */
    static Grid::Area Below (Grid::Area control)
    {
        return { control.getCentreX() - Grid::columnWidth / 2, control.getBottom() + 1, Grid::columnWidth, 16 };
    }
};
