#pragma once

#include "mapping/MPEManager.h"

/** The rows and cell editors of the MPE table, with a live meter for each mapping. */
class MPETableModel final : public juce::TableListBoxModel, private juce::Timer
{
public:
    MPETableModel (PSCore& instance, juce::TableListBox& shownIn);
    ~MPETableModel() override { stopTimer(); }

    int getNumRows() override { return manager.GetNumMappings(); }
    void paintRowBackground (juce::Graphics& g, int, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool) override;
    juce::Component* refreshComponentForCell (int row, int column, bool, juce::Component* existing) override;
    void cellClicked (int row, int, const juce::MouseEvent& event) override;
    void sortOrderChanged (int column, bool forward) override { manager.Sort ((TMPEColType) column, forward); }

private:
    using Change = std::function<void (TMPEMapping&)>;

    juce::Component* RefreshParamCell (const TMPEMapping& mapping, juce::Component* existing);
    juce::Component* RefreshToggleCell (const TMPEMapping& mapping, bool isMode, juce::Component* existing);
    juce::Component* RefreshKnobCell (const TMPEMapping& mapping, juce::Component* existing);
    juce::Component* RefreshCurveCell (const TMPEMapping& mapping, juce::Component* existing);

    /** Changes the mapping of a cell's editor. An undo step starts from the mapping as revert makes it. */
    void EditCell (const juce::Component& editor, const Change& change, bool addUndo = true, const Change& revert = {});
    void timerCallback() override;

    PSCore& core;
    MPEManager& manager;
    juce::TableListBox& table;
    std::vector<int> meterValues; ///< In pixels, as last drawn.
};
