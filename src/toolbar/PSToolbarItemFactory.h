#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PSCore;

/** Makes the toolbar's items from their ids, and knows which ones the product's features give it. Message thread. */
class PSToolbarItemFactory final : public juce::ToolbarItemFactory
{
public:
    explicit PSToolbarItemFactory (PSCore* instance) : core (instance) {}

    void getAllToolbarItemIds (juce::Array<int>& ids) override;
    void getDefaultItemSet (juce::Array<int>& ids) override;

    /** Null for an id that names no item, a module item's id past the last one included. */
    juce::ToolbarItemComponent* createItem (int itemId) override;

    PSCore* core;

    /** The id of the next control that the module moves onto the toolbar. */
    int nextModuleItemId = 10000;

private:
    /** The presets, undo, settings and zoom items that both sets begin with. */
    static void AddLeadingItems (juce::Array<int>& ids);
};
