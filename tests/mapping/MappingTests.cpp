/*
 * Sends MIDI messages and keys through the running program and checks which control moves, what
 * the module still receives, and how mappings are learned, stored and undone. Map adds a finished
 * record, while the menu, learn mode and SetLearnControl leave the source to be learned from what
 * is played next. Play runs one block on another thread and then delivers the queued gui work, so
 * the lines after it can check the control's value and the gui alike.
 */
#include "MappingFixture.h"

#include "support/BoundedValueTree.h"

#include <controls/ModuleToggle.h>

namespace
{
using Mappings = MappingFixture;
}

TEST_F (Mappings, LearningFromTheMenuEndsWithTheFirstControllerWhichActsInTheSameBlock)
{
    Click (ControlOf (*cutoff), MouseButton::right);
    ASSERT_TRUE (ChooseMenuItem ("MIDI Learn"));
    // A pitch wheel is not accepted as a source, so learning has to go on waiting after it.
    Play (juce::MidiMessage::pitchWheel (1, 0));
    EXPECT_TRUE (mappings().IsLearning());

    double heard = -1.0;
    // Keeps the value seen at the first sample only; -1 stands for "nothing heard yet". Had the
    // controller acted a block late, this would hold the old value instead of 1.
    instrument().onSample = [&] (auto&, auto&) { heard = heard < 0.0 ? cutoff->value.load() : heard; };
    Play (Controller (74, 127));

    EXPECT_EQ (heard, 1.0);
    EXPECT_EQ (ControlOf<PSComponent> (*cutoff).GetComponentValue(), 1.0);
    EXPECT_FALSE (mappings().IsLearning());
    EXPECT_EQ (gui().undoManager.getUndoDescriptions(), juce::StringArray ("MIDI Learn"));
}

TEST_F (Mappings, InLearnModeAClickPicksTheTargetAndUndoBringsItsOldSourceBack)
{
    Map ("Cutoff", Kind::controller, 7);
    Map ("Volume", Kind::controller, 7);
    const auto plain = Snapshot (ControlOf (*cutoff));
    mappings().ToggleLearnMode();
    // In learn mode the drag selects the control and must not move it, hence the empty list of
    // calls. The selected control turns yellow, the other one light yellow.
    Drag (ControlOf (*cutoff), { 0, -50 });

    EXPECT_THAT (cutoff->calls.Take(), IsEmpty());
    EXPECT_EQ (PixelOf (ControlOf (*cutoff), 20, 5), juce::Colours::yellow);
    EXPECT_EQ (PixelOf (ControlOf (*volume), 20, 5), juce::Colours::lightyellow);

    Play (NoteOn (60));
    // Learn mode is still on here, but a start message must neither replace the note just learned
    // nor add a mapping.
    Play (juce::MidiMessage::midiStart());
    mappings().ToggleLearnMode();
    DeliverMessages();
    EXPECT_TRUE (SamePixels (Snapshot (ControlOf (*cutoff)), plain));

    // The second round shows that a redone step can be undone again. The old mapping comes back
    // behind the other one, so the rows read Volume, Cutoff and no longer Cutoff, Volume.
    for (int i = 0; i < 2; ++i)
    {
        gui().undoManager.undo();
        ASSERT_EQ (mappings().getNumRows(), 2);
        EXPECT_EQ (Row (0).controlName, "Volume");
        EXPECT_EQ (Row (1).GetSource().number, 7);
        gui().undoManager.redo();
    }
}

TEST_F (Mappings, EachSourceMovesItsControlThroughRangeAndCurveAndOnlyNotesAreUsedUp)
{
    struct Case
    {
        Kind kind;
        int number;
        ControlMapping::MapData settings;
        juce::MidiMessage message;
        double expected;
        int reachesModule;
    };

    // Controller 71 must not match a mapping of 7, so the value stays at -1. For 64 / 127 =
    // 0.5039, curve 1 gives the square root, 0.7099, and curve -1 the square, 0.2540. A minimum
    // above the maximum reverses the range: 127 lands on 0.25. A machine control command carries
    // no level and sets the minimum, 0.3.
    const Case cases[] = {
        { Kind::controller, 7, {}, Controller (7, 64), 64.0 / 127.0, 1 },
        { Kind::controller, 7, {}, Controller (71, 64), -1.0, 1 },
        { Kind::controller, 7, { .curve = 1.0 }, Controller (7, 64), 0.7099, 1 },
        { Kind::controller, 7, { .curve = -1.0 }, Controller (7, 64), 0.2540, 1 },
        { Kind::controller, 7, { .controller_min = 1.0, .controller_max = 0.25 }, Controller (7, 127), 0.25, 1 },
        { Kind::note, 60, {}, NoteOn (60, 9), 1.0, 0 },
        { Kind::note, 60, {}, juce::MidiMessage::noteOff (2, 60), 0.0, 0 },
        { Kind::pressure, 0, {}, juce::MidiMessage::channelPressureChange (5, 127), 1.0, 1 },
        { Kind::machineControl,
          2,
          { .controller_min = 0.3 },
          juce::MidiMessage::midiMachineControlCommand (juce::MidiMessage::mmc_play),
          0.3,
          1 },
    };

    for (const auto& test : cases)
    {
        int received = 0;
        // The handler counts into this pass's variable, so it has to be set anew for each case.
        instrument().onSample = [&] (auto&, const juce::MidiBuffer& midi) { received += midi.getNumEvents(); };
        mappings().ClearMappings (false);
        Map ("Cutoff", test.kind, test.number, test.settings);
        // No mapping can produce a value below 0, so -1 afterwards means the control was left
        // alone.
        cutoff->value = -1.0;
        Play (test.message);

        EXPECT_NEAR (cutoff->value, test.expected, 1e-4) << test.message.getDescription();
        EXPECT_EQ (received, test.reachesModule) << test.message.getDescription();
    }
}

TEST_F (Mappings, AToggleFlipsOnEachRiseAndAHiddenControlCanBeLeftOut)
{
    auto& toggle = NewObject<ModuleToggle> ("Mono");
    Place (host().ModuleToggle_CreateToggleGUIObject (&toggle, false, 0), { 10, 10, 40, 40 });
    mappings().ToggleLearnMode();
    Click (ControlOf (toggle));
    // The value 0 is enough to learn the controller and leaves it low, so that the 100 below
    // counts as a rise.
    Play (Controller (64, 0));
    mappings().ToggleLearnMode();

    // 100 rises and switches on, 120 is still high and does nothing, 10 only falls, and 90 rises
    // again and switches off: two calls for four messages.
    for (const int value : { 100, 120, 10, 90 })
        Play (Controller (64, value));

    EXPECT_THAT (toggle.calls.Take(), ElementsAre ("value 1", "value 0"));

    prefs().bMidiMappingOnlyAffectsVisibleControls = true;
    Map ("Cutoff", Kind::controller, 1);
    Map ("Volume", Kind::controller, 1);
    host().ModuleComponent_SetVisible (cutoff->handle, false);
    Play (Controller (1, 127));
    EXPECT_EQ (cutoff->value, 0.0);
    EXPECT_EQ (volume->value, 1.0);
}

TEST_F (Mappings, AKeyHoldsItsControlEvenIntoLearnModeAndOtherKeysGoToTheModule)
{
    mappings().SetLearnControl (&ControlOf<PSComponent> (*cutoff), true);
    // The key that is learned also acts at once: 1 when it goes down and 0 when it comes up.
    PressKey ("q");
    EXPECT_THAT (cutoff->calls.Take(), ElementsAre ("value 1", "value 0"));

    KeyDown ("q");
    PressKey ("w");
    EXPECT_EQ (cutoff->value, 1.0);
    // Exactly one key press reaches the module, that of "w"; the held "q" is used up by its
    // mapping.
    EXPECT_THAT (instrument().TakeCodes(), testing::Contains (ModuleNotifications::keyPressed).Times (1));

    // Learning starts while "q" is still down. Its release must still reach Cutoff, which would
    // otherwise stay at 1.
    mappings().SetLearnControl (&ControlOf<PSComponent> (*volume), true);
    KeyUp ("q");
    EXPECT_EQ (cutoff->value, 0.0);
    EXPECT_EQ (mappings().getNumRows(), 1) << "a release is not learned";
}

TEST_F (Mappings, UnlearningAllAsksFirstAndIsOneStep)
{
    Map ("Cutoff", Kind::controller, 1, { .curve = 0.5 });
    Map ("Volume", Kind::note, 2);
    Click (ControlOf (*cutoff), MouseButton::right);
    ASSERT_TRUE (ChooseMenuItem ("Unlearn All"));
    ASSERT_TRUE (ClickButton (gui(), "Yes"));
    EXPECT_EQ (mappings().getNumRows(), 0);

    // A single undo brings back both mappings, in their order and with their settings.
    gui().undoManager.undo();
    EXPECT_EQ (Row (0).curve, 0.5);
    EXPECT_EQ (Row (1).controlName, "Volume");
}

TEST_F (Mappings, GlobalOnesSurviveRestartsARunWithoutAModuleAndPlugInsWithoutMultiplying)
{
    Map ("Cutoff", Kind::controller, 74, { .controller_max = 0.5 });
    // This one is not global, so it must be gone in every run below, where one row is expected.
    Map ("Volume", Kind::key, 'A', { .isGlobal = false });
    Stop();
    // Without its file no module can load in the next run, so the mappings must outlast a run that
    // has no controls for them.
    GetModuleFile().deleteFile();
    Restart();

    // Changes between the two kinds of host in both directions and repeats the plug-in. A mapping
    // loaded twice would show as a second row.
    for (const auto kind : { HostKind::standalone, HostKind::plugIn, HostKind::plugIn, HostKind::standalone })
    {
        hostKind = kind;
        Start();
        ASSERT_EQ (mappings().getNumRows(), 1);
        Play (Controller (74, 127));
        EXPECT_EQ (cutoff->value, 0.5);
    }
}

TEST_F (Mappings, AMappingsFileThatCannotBeReadIsKeptAsideBeforeTheNewOnesAreWritten)
{
    const auto stored = juce::File (prefs().GetUserApplicationFolder ("Settings", false)).getChildFile ("controllers");
    Stop();
    WriteFile (stored, "\x01not a tree");
    Start();
    Map ("Cutoff", Kind::controller, 74);
    Stop();

    const auto kept =
        stored.getParentDirectory().findChildFiles (juce::File::findFiles, false, "controllers (unreadable *)");
    // The old bytes must survive unchanged under the new name, while the usual name holds a tree
    // that can be read.
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (BytesOf (kept[0]), Bytes ("\x01not a tree"));
    EXPECT_TRUE (ReadValueTree (stored).isValid());
}

TEST_F (Mappings, TheStoredFormKeepsItsNumberingAndDamagedRecordsAreHarmless)
{
    Map ("Cutoff", Kind::controller, 7, { .isGlobal = false });
    Map ("Cutoff", Kind::note, 7);
    Map ("Volume", Kind::key, 'Z', { .isGlobal = false });
    juce::ValueTree tree ("mappings");
    mappings().Save (tree, SaveControllerMode::perPreset);

    // Nodes are named by position in the list, so the third mapping is c_2. The second byte here
    // is the controller's number, 7.
    EXPECT_EQ (*tree.getChildWithName ("c_0")["data"].getBinaryData(), juce::MemoryBlock ("\xb0\x07\x64", 3));
    EXPECT_EQ ((int) tree.getChildWithName ("c_2")["keycode"], 'Z');

    tree.appendChild ({ "a", { { "controlName", "Gone" }, { "controlType", 2 } } }, nullptr);
    // The minimum lies above 1 and the data is too short for a controller message, which takes
    // three bytes. The record is kept, with a minimum of 0 and no message.
    tree.appendChild ({ "b",
                        { { "controlName", "Cutoff" },
                          { "controlType", 1 },
                          { "controller_min", 1.5 },
                          { "data", juce::MemoryBlock ("\xb0", 1) } } },
                      nullptr);
    // No kind has the number 99. The record loads all the same and shows an empty type.
    tree.appendChild ({ "c", { { "controlName", "Cutoff" }, { "controlType", 99 } } }, nullptr);
    mappings().Load (tree, true);

    const auto loaded = mappings().GetMappings();
    ASSERT_EQ (loaded.size(), 5u);
    EXPECT_EQ (loaded[0].GetTypeString() + " " + loaded[0].GetDataDisplayString (true), "MIDI Note G-1");
    EXPECT_FALSE (loaded[3].GetData().message);
    EXPECT_EQ (loaded[3].GetData().controller_min, 0.0);
    EXPECT_EQ (loaded[4].GetTypeString(), "");
}

TEST_F (Mappings, AFloodAllocatesNothingAndSurvivesLearningAndEditing)
{
    // Turned off so that the controls' own lists of calls do not grow and get counted as
    // allocations.
    cutoff->isRecording = volume->isRecording = false;
    Map ("Cutoff", Kind::controller, 1);
    gui().ShowTabWindow (true, PSTabPages::midi, true);

    juce::AudioBuffer<float> audio (2, 64);
    const auto run = [&]
    {
        juce::MidiBuffer midi;

        // Controllers 1 and 2 alternate. 1 is mapped already, and 2 is free to be learned.
        for (int i = 0; i < 8; ++i)
            midi.addEvent (Controller (1 + i % 2, 10 * i), i);

        // Only processBlock is counted; filling the buffer above may allocate.
        return CountAllocations ([&] { processor->processBlock (audio, midi); });
    };

    // The first run may still allocate, so its count is dropped; the second, on another thread,
    // must come to 0.
    OnOtherThread (run);
    OnOtherThread ([&] { EXPECT_EQ (run(), 0); });

    // Declared after audio and run, which it uses: its destructor stops and joins the thread
    // before they go, even when an assertion leaves the test early.
    std::jthread flood (
        [&] (std::stop_token stop)
        {
            while (! stop.stop_requested())
            {
                run();
                juce::Thread::sleep (1);
            }
        });

    for (int i = 0; i < 10; ++i)
    {
        mappings().ToggleLearnMode();
        mappings().SetLearnControl (&ControlOf<PSComponent> (*volume), true);
        ASSERT_TRUE (WaitUntil ([&] { return ! mappings().IsLearning(); }));
        DeliverMessages();
        mappings().sortOrderChanged (nameColumn, i % 2 == 0);
        // Takes back the mapping the flood has just taught, so each round starts again from a
        // single row.
        gui().undoManager.undo();
        EXPECT_EQ (mappings().getNumRows(), 1);
    }
}
