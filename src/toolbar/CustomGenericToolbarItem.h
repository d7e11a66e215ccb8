#pragma once

#include "toolbar/MyBorderToolbarItem.h"

/** A control that the module moved onto the toolbar. The control belongs to the panel, which may free it first. */
class CustomGenericToolbarItem final : public MyBorderToolbarItem
{
public:
    explicit CustomGenericToolbarItem (int itemId) : MyBorderToolbarItem (itemId, {}) {}

    bool getToolbarItemSizes (int depth, bool vertical, int& preferred, int& minimum, int& maximum) override;
    void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
    void contentAreaChanged (const juce::Rectangle<int>& area) override;

    /** The width that an item asks for while it has no control. */
    static constexpr int emptyWidth = 250;

    // The panel frees its controls before the toolbar lets go of their items, and each removal lays out the rest.
    juce::Component::SafePointer<juce::Component> moduleComponent;
};
