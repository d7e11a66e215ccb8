#pragma once

#include "mapping/PSTabPages.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ControllerMapTab;
class MyTabbedComponent;
class PSCore;

/** The side panel: the MIDI page alone, or in MPE mode the MIDI and MPE pages under tabs. */
class TabbedPanel final : public juce::Component, private juce::ChangeListener
{
public:
    TabbedPanel (PSCore& instance, bool mpeMode);
    ~TabbedPanel() override;

    /** Replaces the pages. With tabs, none is selected yet. */
    void BuildPages (bool mpeMode);

    /** A page that is alone stays in front whatever is asked for. */
    void SelectPage (PSTabPages page);

    /** Whether that page is the one shown: the MIDI page always is while it is alone. */
    bool IsPageInFront (PSTabPages page) const;

    void UpdateMPE();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void DeletePages();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    PSCore& core;
    std::unique_ptr<MyTabbedComponent> tabs;
    std::unique_ptr<ControllerMapTab> midiTab;
};
