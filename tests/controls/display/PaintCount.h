/*
 * Hooks into JUCE's cached image of a component to count its paints, while still drawing it afresh
 * each time.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Counts the paints of a component among the others. The component owns it. */
class PaintCount final : public juce::CachedComponentImage
{
public:
    static PaintCount& On (juce::Component& component)
    {
        auto* count = new PaintCount (component);
        component.setCachedComponentImage (count);
        return *count;
    }

    int paints = 0;

private:
    explicit PaintCount (juce::Component& counted) : component (counted) {}

    void paint (juce::Graphics& g) override
    {
        ++paints;
        component.paintEntireComponent (g, false);
    }

    /* Returning true lets JUCE pass the repaint on to the parent; with false the component would
       not be painted again. */
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

    juce::Component& component;
};
