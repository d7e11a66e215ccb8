/*
 * Declares a page that shares the manager's state and keeps no copy of the mappings or of the
 * learn mode.
 */
#pragma once

#include "mapping/TabPanelEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ControlMappingManager;
class PSCore;

/** The side panel's MIDI page: the learn button, the scope of new mappings, and the mapping table. */
class ControllerMapTab final : public juce::Component, public TabPanelEvents, private juce::ChangeListener
{
public:
    explicit ControllerMapTab (PSCore& core);
    ~ControllerMapTab() override;

    void OnShow() override;
    void OnHide() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void OnLearnModeChanged();
    /* The sender is ignored, as OnLearnModeChanged asks the manager for the present state. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override { OnLearnModeChanged(); }

    /* Used up to the end of the destructor, so the manager must outlive the page. */
    ControlMappingManager& mappingManager;
    juce::TextButton learnButton { "learnButton" };
    juce::TableListBox controllerTable { "controllerTable" };
    juce::Label mappingTypeLabel { "mapping_type", juce::translate ("New Mapping Type:") };
    juce::ComboBox newPresetTypeBox { "newPresetType" };
};
