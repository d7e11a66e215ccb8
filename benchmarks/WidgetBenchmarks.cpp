/*
 * Times refreshing, resizing and selecting in a list box of 20,000 rows on a running instance's
 * panel, each followed by a snapshot of the box, and holds the fastest of nine tries to 16 ms.
 */
#include "Instance.h"
#include "Target.h"

#include "gui/widgets/MultiColumnListBox.h"

namespace
{
struct LongList : juce::ListBoxModel
{
    int getNumRows() override { return 20000; }

    void paintListBoxItem (int index, juce::Graphics& g, int width, int height, bool) override
    {
        g.drawText ("Preset " + juce::String (index), 0, 0, width, height, juce::Justification::centredLeft);
    }
};
}

MEASUREMENT (ColumnList)
{
    const TemporaryFolders folders;
    Instance instance;
    instance.Start();

    LongList model;
    MultiColumnListBox box;
    box.model = &model;
    box.setSize (540, 600);
    instance.panel().addAndMakeVisible (box);

    const auto report = [&] (const std::string& what, const std::function<void (int)>& change)
    {
        int run = 0;
        const auto changeAndPaint = [&]
        {
            change (++run);
            Snapshot (box);
        };
        ReportAtMost (what + " a list of 20,000 items, and painting it", FastestOf (9, changeAndPaint) * 1e3, 16, "ms");
    };

    report ("Refreshing", [&] (int) { box.OnNewSize(); });
    // Runs count from 1, so the height goes 570, 600, 570 and so on: each run differs from the
    // size before it, as setting an equal size would lay out nothing.
    report ("Resizing", [&] (int run) { box.setSize (540, 600 - 30 * (run % 2)); });
    report ("Selecting in", [&] (int run) { box.selectItem (run * 2000, false); });
}
