#pragma once

#include "mapping/MPETableModel.h"
#include "mapping/TabPanelEvents.h"

/** The side panel's MPE page: the pitch-bend range, the switch of the highlight, and the mapping table. */
class MPETab final : public juce::Component, public TabPanelEvents
{
public:
    explicit MPETab (PSCore& core);
    ~MPETab() override;

    /** Shows what the MPE manager holds now. */
    void Update();

    void OnShow() override;
    void OnHide() override { ShowHighlight (false); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void ShowHighlight (bool show);

    MPEManager& manager;
    juce::TableListBox mpeTable { "mpeTable" };
    MPETableModel tableModel;
    juce::Slider bendRangeSlider { "bendRange" };
    juce::ToggleButton usePitchBendToggle { "Pitch Bend Range" };
    juce::TextButton showButton { "Show MPE Controls" };
};
