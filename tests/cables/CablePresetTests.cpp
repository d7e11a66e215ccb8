/*
 * Saves cables to a preset tree and loads them back, both through the cable manager directly and
 * through the preset manager. An entry names two multi-jacks and the index of a jack in each, so
 * loading has to find the multi-jacks, ask their module for more jacks where an index lies beyond
 * the present ones, and then connect. Tests with faulty entries build the tree by hand and compare
 * the logged lines, in order, with those expected. Loading through the cable manager adds to the
 * cables already there, while loading through the preset manager replaces them.
 */
#include "CableFixture.h"

#include "gui/GuiManager.h"
#include "presets/PresetManager.h"

namespace
{
/** Keeps the lines that the message thread logs, where presets load; the preset database's threads log beside it. */
struct LogLines : juce::Logger
{
    // The former logger is remembered before this one takes its place, and the destructor puts it
    // back, so the object must live only as long as the lines are wanted.
    LogLines() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
    ~LogLines() override { juce::Logger::setCurrentLogger (previous); }

    void logMessage (const juce::String& message) override
    {
        // Dropping lines from other threads keeps the expected list predictable, and also means
        // that the vector is only ever changed on one thread and needs no lock.
        if (juce::MessageManager::existsAndIsCurrentThread())
            lines.push_back (message.toStdString());
    }

    std::vector<std::string> lines;
    juce::Logger* const previous;
};

class CablePresets : public CableTest
{
protected:
    void SetUp() override
    {
        CableTest::SetUp();
        // Both start with six jacks, indices 0 to 5. Their names are what the entries below refer
        // to.
        outputs = &AddMultiJack ("Outputs", JackType::standardOutput, { 100, 100 });
        inputs = &AddMultiJack ("Inputs", JackType::standardInput, { 400, 300 });
    }

    juce::ValueTree Saved()
    {
        juce::ValueTree preset ("main");
        manager().SaveToPresetTree (preset);
        return preset;
    }

    // Every entry gets the same type, cable_0, even when several share a section, so loading must
    // not depend on distinct types.
    static juce::ValueTree Entry (const juce::String& name1, int index1, const juce::String& name2, int index2,
                                  const juce::String& colour = "ff00ff00")
    {
        return juce::ValueTree ("cable_0", { { "mj1name", name1 },
                                             { "j1mjindex", index1 },
                                             { "mj2name", name2 },
                                             { "j2mjindex", index2 },
                                             { "color", colour } });
    }

    static juce::ValueTree PresetOf (std::initializer_list<juce::ValueTree> entries)
    {
        juce::ValueTree cables ("cables");

        // A ValueTree refers to shared data and can have one parent only, so a copy is attached
        // and the caller's entry stays free.
        for (const auto& entry : entries)
            cables.appendChild (entry.createCopy(), nullptr);

        juce::ValueTree preset ("main");
        preset.appendChild (cables, nullptr);
        return preset;
    }

    // Set in SetUp and not owned by the fixture.
    PSMultiJack* outputs = nullptr;
    PSMultiJack* inputs = nullptr;
};
}

TEST_F (CablePresets, TheCablesOfMultiJacksComeBackGrowingTheMultiJacksThroughTheModule)
{
    auto& loose = AddJack ("Loose", JackType::standardInput, { 600, 400 });
    ASSERT_NE (Connect (*outputs->GetJack (0), loose), nullptr);

    // Output 0 is taken by the loose cable, so these join outputs 1 to 8 to inputs 0 to 7. That is
    // more than six jacks a side, so both multi-jacks have to grow on the way.
    for (int i = 0; i < 8; ++i)
        ASSERT_NE (ConnectNext (*outputs, *inputs), nullptr);

    // The loose cable is number 0 in the manager, so number 3 is the third cable between the
    // multi-jacks and is saved as child 2. For the same reason the first saved entry is called
    // cable_1.
    manager().GetCables()[3]->SetColor (juce::Colour (0xff102030));
    const auto preset = Saved();
    const auto section = preset.getChildWithName ("cables");
    ASSERT_EQ (section.getNumChildren(), 8) << "the loose jack is in no multi-jack, and cannot be found again";
    EXPECT_EQ (section.getChild (0).getType().toString(), "cable_1");
    EXPECT_EQ (section.getChild (2)["color"].toString(), "ff102030");
    EXPECT_EQ (section.getChild (7)["j2mjindex"].toString(), "7");

    manager().DeleteAll();
    EXPECT_EQ (inputs->GetNumJacks(), 6) << "emptied multi-jacks give their spare jacks back";

    manager().LoadFromPresetTree (preset);
    EXPECT_EQ (NumCables(), 8);
    // Eight used inputs and one spare.
    EXPECT_EQ (inputs->GetNumJacks(), 9);
    const auto again = Saved().getChildWithName ("cables");
    ASSERT_EQ (again.getNumChildren(), 8);

    for (int i = 0; i < 8; ++i)
        for (const auto* property : { "mj1name", "j1mjindex", "mj2name", "j2mjindex", "color" })
            EXPECT_EQ (again.getChild (i)[property], section.getChild (i)[property]) << i << property;

    EXPECT_EQ (inputs->GetJack (7)->GetCable()->getJack1(), outputs->GetJack (8));
    // Now number 2 and not 3, as the loose cable did not come back.
    EXPECT_EQ (manager().GetCables()[2]->baseColour, juce::Colour (0xff102030));
}

TEST_F (CablePresets, BadEntriesAreLoggedAndSkipped)
{
    ASSERT_NE (Connect (*outputs->GetJack (0), *inputs->GetJack (0)), nullptr);
    const LogLines log;

    // Entry by entry: an unknown multi-jack, which logs two lines; an output that is already in
    // use; two outputs; an index far too large; a negative index. The last two entries are good,
    // and the first of them makes Outputs grow to reach index 10.
    manager().LoadFromPresetTree (PresetOf ({
        Entry ("Nowhere", 0, "Inputs", 1),
        Entry ("Outputs", 0, "Inputs", 1),
        Entry ("Outputs", 1, "Outputs", 2),
        Entry ("Outputs", std::numeric_limits<int>::max(), "Inputs", 1),
        Entry ("Outputs", -1, "Inputs", 1),
        Entry ("Outputs", 10, "Inputs", 2, "00ff00"),
        Entry ("Outputs", 3, "Inputs", 3, ""),
    }));

    EXPECT_THAT (log.lines,
                 ElementsAre ("Could not find multijack Nowhere", "Failed to connect cable (Nowhere) to (Inputs).",
                              "Jacks already have a cable.", "Jacks input/outputs don't match!",
                              "Failed to connect cable (Outputs) to (Inputs).",
                              "Failed to connect cable (Outputs) to (Inputs)."));
    // The cable from before the load and the two good entries. Eleven outputs show that the huge
    // index added no jacks.
    ASSERT_EQ (NumCables(), 3);
    EXPECT_EQ (outputs->GetNumJacks(), 11);
    EXPECT_EQ (manager().GetCables()[1]->baseColour, juce::Colour (0xff00ff00)) << "opaque, whatever the text says";
    EXPECT_EQ (inputs->GetJack (3)->GetCable()->getJack1(), outputs->GetJack (3));
}

TEST_F (CablePresets, AModuleThatRefusesJacksStopsTheGrowth)
{
    // Set after SetUp, so the first six jacks could still be made. From here AddJack returns 0,
    // and since index 500 needs 501 jacks, growth that ignored the refusal would never get there.
    ObjectOf (*outputs).refuses = true;
    const LogLines log;

    manager().LoadFromPresetTree (PresetOf ({ Entry ("Outputs", 500, "Inputs", 0) }));

    EXPECT_EQ (NumCables(), 0);
    EXPECT_EQ (outputs->GetNumJacks(), 6);
    EXPECT_THAT (log.lines, ElementsAre ("Failed to connect cable (Outputs) to (Inputs)."));
}

TEST_F (CablePresets, APresetLoadPutsBackItsOwnCablesAndANewPresetHasNone)
{
    ASSERT_NE (Connect (*outputs->GetJack (0), *inputs->GetJack (0)), nullptr);
    ASSERT_NE (Connect (*outputs->GetJack (1), *inputs->GetJack (1)), nullptr);
    auto& presets = *gui().presetManager;
    juce::ValueTree preset ("main");
    presets.SavePreset (preset, presets.curPreset, false, false);
    ASSERT_EQ (preset.getChildWithName ("cables").getNumChildren(), 2);

    manager().DeleteAll();
    // This cable uses jacks that the preset leaves free, so it would survive the load if existing
    // cables were not removed first.
    ASSERT_NE (Connect (*outputs->GetJack (2), *inputs->GetJack (3)), nullptr);

    ASSERT_TRUE (presets.LoadPreset (preset, true));
    ASSERT_EQ (NumCables(), 2) << "the cable made since the save is gone";
    EXPECT_EQ (inputs->GetJack (0)->GetCable()->getJack1(), outputs->GetJack (0));
    EXPECT_EQ (inputs->GetJack (1)->GetCable()->getJack1(), outputs->GetJack (1));

    presets.ClearPreset();
    EXPECT_EQ (NumCables(), 0);
}
