/*
 * Exercises the multi-column list box with the fixture itself as its model. Events go in at spots
 * on the box, the model callbacks record clicks and activations, and a snapshot forces a repaint
 * that shows which items are drawn and selected. An item's index is column * 7 + row.
 */
#include "InstanceTest.h"

#include "gui/widgets/MultiColumnListBox.h"

namespace
{
/** 100 items, in 15 columns of 7 rows, of which two and a bit are in view. */
class ColumnList : public InstanceTest, private juce::ListBoxModel
{
protected:
    void SetUp() override
    {
        Start();
        box.model = this;
        box.inset = 1;
        box.setBounds (10, 10, 500, 190);
        panel().addAndMakeVisible (box);
    }

    // Counts from the visible corner of the box, not from item 0: with column 8 leftmost, Cell (1,
    // 1) hits item 9 * 7 + 1 = 64.
    Spot Cell (int column, int row) const { return { box, { column * 225 + 20, row * 24 + 12 } }; }
    int ViewX() const { return box.viewport.getViewPositionX(); }

    // Holds only what this snapshot drew, so a selected item that is scrolled out of view is
    // missing.
    std::set<int> Painted (bool onlySelected)
    {
        painted.clear();
        Snapshot (box);
        std::set<int> items;

        for (const auto& [index, selected] : painted)
            if (selected || ! onlySelected)
                items.insert (index);

        return items;
    }

    int numItems = 100;
    std::vector<int> clicked, activated;
    // Does nothing by default, since calling an empty std::function would throw.
    std::function<void()> onClick = [] {};
    MultiColumnListBox box;

private:
    int getNumRows() override { return numItems; }
    void paintListBoxItem (int index, juce::Graphics&, int, int, bool selected) override { painted[index] = selected; }
    void returnKeyPressed (int index) override { activated.push_back (index); }

    void listBoxItemClicked (int index, const juce::MouseEvent&) override
    {
        clicked.push_back (index);
        onClick();
    }

    std::map<int, bool> painted;
};

TEST_F (ColumnList, FillsColumnByColumnAndReportsOverallIndices)
{
    ASSERT_EQ (box.rowsPerColumn, 7);
    EXPECT_EQ (box.GetNumColumns(), 15);
    // Three columns of 7, because the partly visible third is painted too.
    EXPECT_EQ (Painted (false).size(), 21u);

    Click (Cell (0, 2));
    Click (Cell (1, 3));
    EXPECT_THAT (Painted (true), ElementsAre (10));
    EXPECT_EQ (box.hoverIndex, 10);

    Wheel (Cell (1, 3), -1);
    EXPECT_EQ (ViewX(), 225);
    // Four columns on from column 1, which leaves item 10 out of view.
    Wheel (box.viewport.getHorizontalScrollBar(), -4);
    EXPECT_EQ (ViewX(), 5 * 225);
    EXPECT_THAT (Painted (true), IsEmpty());

    // Starts 60 pixels into column 2. One notch back must land on the edge of column 1, at 225,
    // and not at 510 - 225 = 285.
    box.viewport.setViewPosition (2 * 225 + 60, 0);
    Wheel (Cell (0, 0), 1);
    EXPECT_EQ (ViewX(), 225);
    EXPECT_THAT (Painted (true), ElementsAre (10));

    Click (Cell (1, 6));
    EXPECT_THAT (clicked, ElementsAre (2, 10, 20));

    MoveTo ({ panel(), { 600, 300 } });
    EXPECT_EQ (box.hoverIndex, -1);

    // Deleted while it is shown, a box must not hear the pointer any more.
    auto other = std::make_unique<MultiColumnListBox>();
    other->model = box.model;
    other->setBounds (10, 200, 500, 100);
    panel().addAndMakeVisible (*other);
    other.reset();
    MoveTo ({ panel(), { 100, 250 } });
    // No expectation follows: getting through both events where the box used to be is the check.
    Wheel ({ panel(), { 100, 250 } }, 1);
}

TEST_F (ColumnList, SelectingScrollsAHiddenItemIntoView)
{
    box.selectItem (13, false);
    EXPECT_EQ (ViewX(), 0);
    // Item 14 opens column 2, which is only partly in view. Passing true leaves the view alone,
    // false scrolls to 450.
    box.selectItem (14, true);
    EXPECT_EQ (ViewX(), 0);
    box.selectItem (14, false);
    EXPECT_EQ (ViewX(), 2 * 225);
    EXPECT_THAT (Painted (true), ElementsAre (14));

    box.selectItem (100, false);
    EXPECT_EQ (box.selectedIndex, -1);
    EXPECT_THAT (Painted (true), IsEmpty());
}

TEST_F (ColumnList, ArrowKeysWalkAllColumnsAndActivateEachItem)
{
    box.bKeysEnabled = true;
    Click (Cell (0, 0));
    box.selectItem (0, false);

    // From 0, Left has nowhere to go and Up wraps to 99, where Right is ignored. Left and Down
    // give 92 and 93, Right stops at 99 instead of 100, Down wraps to 0 and Right reaches 7. The
    // two ignored keys activate nothing.
    for (const auto* key : { "Left", "Up", "Right", "Left", "Down", "Right", "Down", "Right" })
        PressKey (key);

    EXPECT_THAT (activated, ElementsAre (99, 92, 93, 99, 0, 7));
    EXPECT_THAT (Painted (true), ElementsAre (7));
}

TEST_F (ColumnList, AClickMayShrinkTheListUnderItself)
{
    // Runs inside the click callback, so the box has to cope with its clicked and selected items
    // vanishing before the call returns.
    onClick = [this]
    {
        numItems = 3;
        box.OnNewSize();
    };

    box.selectItem (60, false);
    Click (Cell (1, 1));
    EXPECT_THAT (clicked, ElementsAre (64));
    EXPECT_THAT (Painted (false), ElementsAre (0, 1, 2));
    EXPECT_THAT (Painted (true), IsEmpty());
}
}
