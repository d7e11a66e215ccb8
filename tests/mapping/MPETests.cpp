/*
 * Checks how controls are mapped to MPE dimensions, from the menu or the manager through to the
 * module, the mapping table, the undo history and the saved state. The fixture switches MPE mode
 * on, opens the page with ctrl+1 and throws away the codes sent so far. Mappings then change
 * through mpe() or through the table's cells, and the values recorded in the module's own objects
 * show what arrived. The last test listens to a demo instance instead.
 */
#include "MappingFixture.h"

#include "mapping/ControllerMinMaxKnob.h"

namespace
{
class MPE : public MappingFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to come first, since the lines below already use the running
        // instance.
        MappingFixture::SetUp();
        prefs().bMPEMode = true;
        gui().OnEnableMPEMode (true);
        PressKey ("ctrl+1");
        instrument().TakeCodes();
    }

    MPEManager& mpe() { return *core().mpeManager; }

    void Assign (const ModuleComponent& object, TMPERelativeMode mode = TMPERelativeMode::relative)
    {
        mpe().AddOrUpdateMapping (&ControlOf<PSComponent> (object), TMPEParamType::timbre, TMPEPolarity::unipolar,
                                  mode);
    }

    // The whole state as text, so one comparison covers the order of the mappings, their values
    // and the pitch settings.
    juce::String Saved()
    {
        juce::ValueTree tree ("mpe");
        mpe().Save (tree);
        return tree.toXmlString();
    }
};
}

TEST_F (MPE, AnAssignmentFromTheMenuReachesTheModuleTheTableAndTheHighlight)
{
    Click (ControlOf (*cutoff), MouseButton::right);
    // The first choice opens the submenu that holds the second, and && stops if the first one
    // fails.
    ASSERT_TRUE (ChooseMenuItem ("MPE") && ChooseMenuItem ("Z (Pressure)"));

    EXPECT_THAT (cutoff->calls.Take(), ElementsAre ("mpe 1"));
    EXPECT_EQ (cutoff->mpe.dimension, 2);
    EXPECT_THAT (instrument().TakeCodes(), ElementsAre (46));
    EXPECT_EQ (Cell<juce::ComboBox> (0, (int) TMPEColType::param)->getText(), "Z (Pressure)");
    EXPECT_EQ (PixelOf (ControlOf (*cutoff), 19, 19), juce::Colour (0xffffe600));

    gui().ShowTabWindow (true, PSTabPages::none, true);
    EXPECT_TRUE (gui().sidePanel->IsPageInFront (PSTabPages::mpe));
    // Ctrl+2 brings another page to the front, and the highlight on mapped controls must go with
    // the MPE page.
    PressKey ("ctrl+2");
    EXPECT_TRUE (PixelOf (ControlOf (*cutoff), 19, 19).isTransparent());

    gui().undoManager.undo();
    EXPECT_THAT (cutoff->calls.Take(), ElementsAre ("mpe 0"));
}

TEST_F (MPE, TheMappingsCanBeReadFromAnotherThreadWhileTheInterfaceChangesThem)
{
    // As the effects section does when it loads its state on a thread of its own.
    const auto* control = &ControlOf<PSComponent> (*volume);
    std::atomic<bool> done { false };
    std::thread reader (
        [&]
        {
            // Finding nothing is fine, as Volume is unmapped for part of each round. What must
            // never happen is a lookup for Volume that returns the entry of Cutoff.
            while (! done)
                if (TMPEMapping mapping; mpe().GetItem (control, mapping) && mapping.controlName != "Volume")
                    ADD_FAILURE() << "another control's mapping";
        });

    for (int i = 0; i < 100; ++i)
    {
        Assign (*cutoff);
        Assign (*volume);
        // Cutoff was added before Volume and leaves before it, so Volume's entry may move while
        // the reader is looking for it.
        mpe().RemoveMapping (&ControlOf<PSComponent> (*cutoff), false, false);
        mpe().Clear (false);
    }

    done = true;
    reader.join();
    EXPECT_EQ (mpe().GetNumMappings(), 0);
}

TEST_F (MPE, CellsEditLiveAndEachGestureIsOneStep)
{
    Assign (*cutoff);
    Assign (*volume);
    // With an absolute mapping the polarity cell has no button, and the amount knob edits the
    // minimum.
    Click (*Cell<juce::ToggleButton> (0, (int) TMPEColType::absolute));
    EXPECT_EQ (Cell<juce::ToggleButton> (0, (int) TMPEColType::bipolar), nullptr);

    Press (*Cell<ControllerMinMaxKnob> (0, (int) TMPEColType::amount));
    MoveBy ({ 0, -50 });
    // Read before the release: the module follows during the drag, not just at its end.
    EXPECT_DOUBLE_EQ (cutoff->mpe.min, 0.2);
    Release();

    // Sorting puts Volume into row 0, where Cutoff was. The next drag must therefore reach Volume
    // and leave Cutoff's amount at 1.0.
    table().getHeader().setSortColumnId ((int) TMPEColType::name, true);
    DeliverMessages();
    Drag (*Cell<ControllerMinMaxKnob> (0, (int) TMPEColType::amount), { 0, 50 });
    EXPECT_DOUBLE_EQ (volume->mpe.amount, 0.6);
    EXPECT_EQ (cutoff->mpe.amount, 1.0);

    // Newest first: two drags, the toggle and the two assignments. Sorting adds no step, and
    // neither does each movement within a drag. Two undos thus take back both drags but leave the
    // toggle in place.
    EXPECT_EQ (gui().undoManager.getUndoDescriptions(),
               juce::StringArray ("Change MPE", "Change MPE", "Change MPE", "Add MPE", "Add MPE"));
    gui().undoManager.undo();
    gui().undoManager.undo();
    EXPECT_EQ (cutoff->mpe.min, 0.0);
    EXPECT_EQ (cutoff->mpe.isAbsolute, 1);
}

TEST_F (MPE, SortingByPolarityKeepsTheOrderOfMappingsThatAreAlike)
{
    auto& attack = AddKnob ("Attack");
    auto& decay = AddKnob ("Decay");

    for (const auto& [object, polarity] : { std::pair<ModuleComponent*, TMPEPolarity> (cutoff, TMPEPolarity::unipolar),
                                            { &attack, TMPEPolarity::bipolar },
                                            { volume, TMPEPolarity::unipolar },
                                            { &decay, TMPEPolarity::bipolar } })
        mpe().AddOrUpdateMapping (&ControlOf<PSComponent> (*object), TMPEParamType::timbre, polarity,
                                  TMPERelativeMode::relative);

    const auto order = [this]
    {
        juce::StringArray names;

        // The number of names found so far serves as the next index, and the loop ends at the
        // first index without a mapping.
        for (TMPEMapping mapping; mpe().GetItem (names.size(), mapping);)
            names.add (mapping.controlName);

        return names.joinIntoString (" ");
    };

    // The mappings were added as Cutoff, Attack, Volume, Decay. Within each polarity that order
    // must survive, in both directions.
    mpe().Sort (TMPEColType::bipolar, false);
    EXPECT_EQ (order(), "Attack Decay Cutoff Volume");
    mpe().Sort (TMPEColType::bipolar, true);
    EXPECT_EQ (order(), "Cutoff Volume Attack Decay");
}

TEST_F (MPE, RemoveAllUndoesInOneStepToTheSameOrderRangeAndFlag)
{
    // Volume goes in before Cutoff, an order that sorting by name would not give, so an undo that
    // restored the mappings in alphabetical order would be noticed.
    Assign (*volume, TMPERelativeMode::absolute);
    Assign (*cutoff);
    mpe().SetPitchBendRange (0, true, true);
    ASSERT_TRUE (ClickButton (gui(), "Pitch Bend Range (+/-):"));
    EXPECT_EQ (mpe().GetPitchSettings(), (MPEManager::PitchSettings { 2, false }));
    const auto before = Saved();

    Click ({ table(), table().getCellPosition (1, 0, true).getCentre() }, MouseButton::right);
    ASSERT_TRUE (ChooseMenuItem ("Remove All"));
    EXPECT_EQ (mpe().GetNumMappings(), 0);
    // Remove All resets the pitch settings too, so the single undo has to bring back more than the
    // mappings.
    EXPECT_EQ (mpe().GetPitchSettings(), MPEManager::PitchSettings());

    gui().undoManager.undo();
    EXPECT_EQ (Saved(), before);

    mpe().Clear (false);
    mpe().Load (juce::ValueTree::fromXml (before));
    EXPECT_EQ (Saved(), before);
}

TEST_F (MPE, UndoFindsAControlThatWasFreedAndMadeAgain)
{
    Assign (*cutoff);
    mpe().RemoveMapping (&ControlOf<PSComponent> (*cutoff), true, true);
    Assign (*volume);
    host().ModuleComponent_FreeComponent (cutoff->handle);
    host().ModuleComponent_FreeComponent (volume->handle);
    auto& remade = AddKnob ("Cutoff");

    // The first undo takes back the mapping of Volume, whose control no longer exists. The second
    // takes back the removal for Cutoff and has to reach the new control, since the one it was
    // recorded for has been freed.
    gui().undoManager.undo();
    gui().undoManager.undo();
    EXPECT_THAT (remade.calls.Take(), ElementsAre ("mpe 1"));
    EXPECT_EQ (mpe().GetNumMappings(), 1);
}

TEST_F (MPE, ADemoKnobFollowsPressure)
{
    prefs().SaveAppProps();
    StartDemo();
    mpe().AddOrUpdateMapping (&ControlNamed<PSComponent> ("Volume"), TMPEParamType::pressure, TMPEPolarity::unipolar,
                              TMPERelativeMode::absolute);
    RunBlock (MidiAt (0, NoteOn (60, 2)));

    // The pressure goes to channel 2, where the note is held. Only the second half of the 9600
    // samples is measured, which gives the level time to settle.
    const auto levelAt = [&] (int pressure)
    {
        return RunBlock (MidiAt (0, juce::MidiMessage::channelPressureChange (2, pressure)), 9600)
            .getRMSLevel (0, 4800, 4800);
    };

    // C++ leaves open which of the two calls runs first. Either order works, because each call
    // sends its own pressure and waits before measuring.
    EXPECT_GT (levelAt (127), 10.0f * levelAt (10));
}
