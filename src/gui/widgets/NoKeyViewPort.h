#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A viewport that leaves the keys and the vertical wheel to its owner. */
class NoKeyViewPort final : public juce::Viewport
{
public:
    bool keyPressed (const juce::KeyPress& key) override { return bAllowKeys && Viewport::keyPressed (key); }

    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override
    {
        if (wheel.deltaY == 0.0f)
            Viewport::mouseWheelMove (event, wheel);
    }

    void visibleAreaChanged (const juce::Rectangle<int>&) override
    {
        if (onVisibleAreaChanged)
            onVisibleAreaChanged();
    }

    bool bAllowKeys = false;
    std::function<void()> onVisibleAreaChanged;
};
