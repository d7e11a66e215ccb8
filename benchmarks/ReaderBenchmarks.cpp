#include "HostileTrees.h"
#include "Target.h"

#include "support/BoundedValueTree.h"

namespace
{
/** A preset as large as the application writes them, and larger: a panel of a thousand controls, and the rest of the
    properties in records of ten, as MIDI mappings are stored. The names start with the prefix, so that each run
    brings names that the framework's name pool has not met yet, as a stranger's file does. */
juce::MemoryBlock PresetOfProperties (int numProperties, const juce::String& prefix)
{
    constexpr int panelControls = 1000, perRecord = 10;
    juce::ValueTree panel ("pd");

    for (int i = 0; i < panelControls; ++i)
        panel.setProperty (prefix + "Knob " + juce::String (i), i * 0.001, nullptr);

    juce::ValueTree mappings ("mappings");

    for (int i = 0; i < (numProperties - panelControls) / perRecord; ++i)
    {
        juce::ValueTree record (prefix + "c_" + juce::String (i));

        for (int j = 0; j < perRecord; ++j)
            record.setProperty ("field" + juce::String (j), j % 2 == 0 ? juce::var (i) : juce::var ("Knob"), nullptr);

        mappings.appendChild (record, nullptr);
    }

    juce::ValueTree root ("main", { { "presetName", "Large" } }, { panel, juce::ValueTree ("mpe"), mappings });
    return ValueTreeToBytes (root);
}

/** Reading a preset again, whose names the application already holds, shows the reader's own growth. A preset from
    a stranger brings new names, and each of those costs the framework's name pool a step for every name it holds. */
double SecondsToRead (int numProperties, bool namesAreNew)
{
    static int run = 0;
    std::vector<juce::MemoryBlock> files;

    for (int i = 0; i < 5; ++i)
        files.push_back (PresetOfProperties (numProperties, "r" + juce::String (namesAreNew ? run++ : run) + " "));

    const auto kept = ReadValueTree (files.front());
    size_t next = 0;
    return FastestOf (5,
                      [&]
                      {
                          if (! ReadValueTree (files[namesAreNew ? next++ : 0]).isValid())
                              throw std::runtime_error ("the preset was refused");
                      });
}

double SecondsToRefuse (const juce::MemoryBlock& bytes)
{
    return FastestOf (3,
                      [&]
                      {
                          if (ReadValueTree (bytes).isValid())
                              throw std::runtime_error ("the tree was read");
                      });
}
}

MEASUREMENT (ReadingLargePresets)
{
    const auto small = SecondsToRead (10'000, false);
    const auto large = SecondsToRead (100'000, false);

    ReportAtMost ("Reading a preset of 100,000 properties, against 10,000", large / small, 15, "x");
    ReportAtMost ("Reading a preset of 100,000 properties", 1000 * large, 250, "ms");
    ReportAtMost ("Reading a preset of 100,000 properties with 11,000 new names", 1000 * SecondsToRead (100'000, true),
                  250, "ms");

    // The largest single tree that is read, and one past any limit, which is refused as soon as its count is seen.
    const auto largestTree = HostileTrees::FlatPreset (10'000);
    ReportAtMost ("Reading one tree of 10,000 properties",
                  1000 * FastestOf (3, [&] { std::ignore = ReadValueTree (largestTree); }), 250, "ms");
    const auto mostTrees = HostileTrees::ManyTrees (299'998);
    ReportAtMost ("Reading 300,000 trees, the most that a preset may hold",
                  1000 * FastestOf (3, [&] { std::ignore = ReadValueTree (mostTrees); }), 250, "ms");
    ReportAtMost ("Refusing one tree of 2,000,000 properties",
                  1000 * SecondsToRefuse (HostileTrees::FlatPreset (2'000'000)), 100, "ms");
    ReportAtMost ("Refusing 2,000,000 names", 1000 * SecondsToRefuse (HostileTrees::ManyNames (2'000'000)), 100, "ms");
}
