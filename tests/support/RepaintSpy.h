#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Notes the areas of a component that are asked to be repainted, and counts its paints among the others. The
    component owns it. */
class RepaintSpy final : public juce::CachedComponentImage
{
public:
    static RepaintSpy& On (juce::Component& component)
    {
        auto* spy = new RepaintSpy (component);
        component.setCachedComponentImage (spy);
        spy->areas.clear();
        return *spy;
    }

    std::vector<juce::Rectangle<int>> areas;
    int paints = 0;

    /** Called at each request, after the area is noted. */
    std::function<void()> onInvalidate;

private:
    explicit RepaintSpy (juce::Component& watched) : component (watched) {}

    void paint (juce::Graphics& g) override
    {
        ++paints;
        component.paintEntireComponent (g, false);
    }
    bool invalidateAll() override { return invalidate (component.getLocalBounds()); }
    void releaseResources() override {}

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);

        if (onInvalidate)
            onInvalidate();

        return true;
    }

    juce::Component& component;
};
