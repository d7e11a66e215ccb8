#pragma once

#include "Box.h"

#include <controls/ModuleButton.h>

/** A button that shows a word on a well, and acts when it is let go. */
class TextButton : public DemoControl<ModuleButton>
{
public:
    TextButton (PSHost& owner, const char* word, Grid::Area area, std::function<void()> whenClicked)
        : DemoControl (owner, {}, word), well (owner, area, Palette::well, 4), onClick (std::move (whenClicked))
    {
        host.ModuleButton_CreateButtonGUIObject (this);
        host.ModuleButton_SetOverlayText (handle, word);
        host.ModuleButton_SetOverlayTextFont (handle, "Arial", 12, true, false);
        host.ModuleButton_SetOverlayTextColor (handle, juce::Colour (Palette::text));
        host.ModuleButton_SetOverlayStateTextColor (handle, juce::Colour (Palette::accent), 1);
        host.ModuleButton_ShowOverlay (handle, true);
        host.ModuleComponent_SetDoNotSaveInPresets (handle);
        Place (area);
    }

    void OnValueChanged (int, bool, bool, double value) override
    {
        if (value < 0.5 && std::exchange (pressed, false))
            onClick();
        else if (value >= 0.5)
            pressed = true;
    }

    /** The handles of what it is made of, for a container. */
    std::array<Handle, 2> GetHandles() const { return { well.handle, handle }; }

private:
    Box well;
    std::function<void()> onClick;
    bool pressed = false;
};
