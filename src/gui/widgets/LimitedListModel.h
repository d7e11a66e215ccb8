#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MultiColumnListBox;

/** One column's slice of a MultiColumnListBox's model. It passes rows on as overall indices. */
class LimitedListModel final : public juce::ListBoxModel
{
public:
    explicit LimitedListModel (MultiColumnListBox& box) : owner (box) {}

    bool Contains (int index) const noexcept { return index >= firstIndex && index <= lastIndex; }

    int getNumRows() override { return std::max (0, lastIndex - firstIndex + 1); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void selectedRowsChanged (int row) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& event) override;
    void deleteKeyPressed (int row) override;
    void returnKeyPressed (int row) override;
    juce::String getTooltipForRow (int row) override;

    int firstIndex = 0;
    int lastIndex = -1; ///< Inclusive.

private:
    /** A list has spare rows below its last item, which are not the next column's items. */
    bool HasRow (int row) const noexcept { return Contains (firstIndex + row); }

    MultiColumnListBox& owner;
};
