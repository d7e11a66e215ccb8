/*
 * Starts a workbench whose panel holds two knobs, then writes and scans factory presets, so that
 * tests can reach toolbar items by id and click them. Addresses that the program wants to open are
 * collected in a list instead. Derived fixtures change the width or add a build step before they
 * call this SetUp.
 */
#pragma once

#include "../presets/PresetFixture.h"

#include "keyboards/MTK.h"
#include "mapping/TabbedPanel.h"
#include "platform/Opener.h"
#include "toolbar/CustomToolbarButton.h"
#include "toolbar/PSToolbar.h"
#include "toolbar/ToolbarItemIDs.h"

/** The workbench, wide enough for every item of its toolbar, with presets to step through. */
class ToolbarFixture : public PresetFixture
{
protected:
    void SetUp() override
    {
        identity = ProductIdentity::Workbench();
        buildPanel = [this]
        {
            host().PSModule_SetInitialSize (panelWidth, 500);
            cutoff = &AddKnob ("Cutoff");
            volume = &AddKnob ("Volume");
            /* Runs after both knobs exist, so the hook may use cutoff and volume. */
            if (onBuild)
                onBuild();
        };

        SetOpener (
            [this] (const juce::String& target)
            {
                opened.add (target);
                return true;
            });
        Start();
        WriteFactoryPresets();
        Rescan();
    }

    void TearDown() override
    {
        /* The opener captures this fixture, so it is replaced once the interface is down and
           before the fixture is destroyed. */
        PresetFixture::TearDown();
        SetOpener ({});
    }

    PSToolbar& toolbar() const { return *gui().toolbar; }

    template <typename Item = juce::ToolbarItemComponent>
    Item& ItemOf (int itemId) const
    {
        auto* item = toolbar().FindItemAs<Item> (itemId);
        EXPECT_NE (item, nullptr) << itemId;
        return *item;
    }

    juce::String TooltipOf (int itemId) const { return ItemOf<CustomToolbarButton> (itemId).tooltip; }

    /** A real click on the item, after which its action has run. */
    void ClickItem (int itemId)
    {
        Click (ItemOf (itemId));
        DeliverMessages();
    }

    std::vector<int> ItemIds() const
    {
        std::vector<int> ids;

        for (int i = 0; i < toolbar().getNumItems(); ++i)
            ids.push_back (toolbar().getItemId (i));

        return ids;
    }

    int panelWidth = 1300;
    std::function<void()> onBuild;
    juce::StringArray opened;
};
