#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetManager;

/** The browser's list of categories. */
class CategoryListBox final : public juce::ListBox
{
public:
    using juce::ListBox::ListBox;

    /** Under the pointer, or whose menu is open; -1 for none. */
    int highlightedRow = -1;

    /** Repaints the old and the new row. */
    void SetHighlightedRow (int row);
};

/** The rows of the category list: a category's name, and how many presets match the search. Message thread. */
class CategoryListBoxModel final : public juce::ListBoxModel, public juce::ChangeBroadcaster
{
public:
    CategoryListBoxModel (PresetManager& owner, CategoryListBox& list) : manager (owner), listBox (list) {}

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    void deleteKeyPressed (int) override {}
    void returnKeyPressed (int row) override;

private:
    void Choose (int row);
    void ShowMenu (int row, juce::Point<int> screenPosition);

    PresetManager& manager;
    CategoryListBox& listBox;
};
