/*
 * Hands wheel events to juce's own scrolling unless the preference lets the wheel adjust controls
 * and the event began on a ValueSlider itself, in which case the panel stays still.
 */
#pragma once

#include "controls/values/ValueSlider.h"
#include "settings/PSPrefs.h"

/** Scrolls the panel in focus mode. */
class GuiManagerViewport final : public juce::Viewport
{
public:
    GuiManagerViewport() : Viewport ("ccview") {}

    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override
    {
        const bool adjustsValue = PSPrefs::get()->bMouseWheelingOverControlsAdjustsValue
                                  && dynamic_cast<ValueSlider*> (event.originalComponent) != nullptr;

        if (! adjustsValue)
            Viewport::mouseWheelMove (event, wheel);
    }
};
