#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

class PSComponent;
class PSContainer;

/** A named arrangement of the panel: its size, and a place for some of its controls. */
class PSLayout
{
public:
    PSLayout (PSContainer& owner, const juce::String& layoutName, int layoutWidth, int layoutHeight);

    void Place (PSComponent& control, juce::Rectangle<int> bounds) { places[&control] = bounds; }
    void Remove (PSComponent& control) { places.erase (&control); }

    /** Places and shows its controls, hides those that only other layouts place, and sizes the panel and the editor. */
    void ShowLayout();

    const juce::String name;
    int width;
    int height;

private:
    PSContainer& panel;
    std::map<PSComponent*, juce::Rectangle<int>> places;
};
