#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Tabs at the top that announce each change of the current one. */
class MyTabbedComponent final : public juce::TabbedComponent, public juce::ChangeBroadcaster
{
public:
    MyTabbedComponent() : TabbedComponent (juce::TabbedButtonBar::TabsAtTop) { setTabBarDepth (25); }

    void currentTabChanged (int, const juce::String&) override { sendChangeMessage(); }

    void resized() override
    {
        TabbedComponent::resized();
        getTabbedButtonBar().setTopLeftPosition (getTabbedButtonBar().getPosition().translated (6, 0));
    }
};
