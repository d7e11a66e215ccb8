#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MultiColumnListBox;
class PresetManager;

/** The rows of the preset list: the presets of the current category, with their stars. Message thread. */
class PresetListBoxModel final : public juce::ListBoxModel
{
public:
    PresetListBoxModel (PresetManager& owner, MultiColumnListBox& presetList) : manager (owner), list (presetList) {}

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    void deleteKeyPressed (int) override {}
    void returnKeyPressed (int row) override;

    /** The current preset's row, drawn selected. */
    int selectedRow = -1;

private:
    PresetManager& manager;
    MultiColumnListBox& list;
};
