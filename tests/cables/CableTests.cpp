/*
 * Drives patch cables by mouse, by held keys and by direct calls, then checks how many cables
 * there are, which jacks they join, what the module heard and what undo and redo give back. Three
 * multi-jacks serve most tests, and plain jacks are added where a jack must hold one cable at
 * most. patching().Take() hands over the log of calls and empties it, so an expectation covers
 * only what came since the last one. Pointers to cables do not outlast a deletion, which is why
 * cables are fetched again after an undo or redo. A second fixture runs a whole instance and
 * judges a cable by the sound it makes.
 */
#include "CableFixture.h"

#include "cables/CableUndo.h"

namespace
{
class Cables : public CableTest
{
protected:
    void SetUp() override
    {
        CableTest::SetUp();
        // The three lie at least 200 pixels apart, so that the platter of one, 72 pixels wide with
        // six jacks, cannot cover another when it opens.
        outputs = &AddMultiJack ("Outputs", JackType::standardOutput, { 100, 100 });
        inputs = &AddMultiJack ("Inputs", JackType::standardInput, { 400, 300 });
        midiIn = &AddMultiJack ("MIDI In", JackType::midiInput, { 400, 100 });
    }

    /** A cable drawn by hand, as the user draws one. */
    void DrawCable (juce::Component& from, juce::Component& to)
    {
        // The drag goes in steps: 26 pixels each way in two moves take the pointer off the 24
        // pixel jack before it heads for the target. The last pixel is one more move over the
        // target, so that the release does not follow straight on the arrival.
        Press (from);
        MoveBy ({ 6, 6 });
        MoveBy ({ 20, 20 });
        MoveTo (to);
        MoveBy ({ 1, 0 });
        Release();
    }

    // The fixture deletes none of these. Once a test has the module free one of them, its pointer
    // must not be used again.
    PSMultiJack* outputs = nullptr;
    PSMultiJack* inputs = nullptr;
    PSMultiJack* midiIn = nullptr;
};
}

TEST_F (Cables, ADragFromAnOutputToAnInputMakesOneCableThatUndoAndRedoTakeAndGiveBack)
{
    DrawCable (*outputs, *inputs);

    ASSERT_EQ (NumCables(), 1);
    auto* cable = manager().GetCables().front().get();
    // The end that was dropped comes first, and signal runs from the output all the same.
    EXPECT_EQ (cable->getJack1(), inputs->GetJack (0));
    EXPECT_EQ (cable->getJack2(), outputs->GetJack (0));
    // Minus one means from jack 2 to jack 1, here from the outputs to the inputs.
    EXPECT_EQ (cable->signalDirection, -1.0f);
    // The module heard of the loose cable too, which the drop replaced by one between both jacks.
    const auto heard = patching().Take();
    // Asserted before the iterators are formed, since heard.end() - 2 on a shorter list would be
    // undefined behaviour.
    ASSERT_GE (heard.size(), 2u);
    EXPECT_THAT (std::vector (heard.end() - 2, heard.end()),
                 ElementsAre ("connected Inputs jack 0", "connected Outputs jack 0"));
    EXPECT_EQ (history().getUndoDescription(), "Connect Cable");
    // Copied now, because the undo takes the cable away and its pointer with it.
    const auto colour = cable->baseColour;

    ASSERT_TRUE (history().undo());
    EXPECT_EQ (NumCables(), 0);
    // The order counts: both ends are told while the cable's object still exists, and only then is
    // it freed, once.
    EXPECT_THAT (patching().Take(), ElementsAre ("disconnected Inputs jack 0", "disconnected Outputs jack 0", "freed"));

    ASSERT_TRUE (history().redo());
    ASSERT_EQ (NumCables(), 1);
    // Redo has to restore the colour as well as the ends, and the ends in their old order, with
    // the input as jack 1.
    EXPECT_EQ (manager().GetCables().front()->baseColour, colour);
    EXPECT_EQ (manager().GetCables().front()->getJack1(), inputs->GetJack (0));
}

TEST_F (Cables, AModuleOfTheFirstLevelHearsOfTheCableAtEachJack)
{
    // Set before the jacks are added, so that the jacks and the cable are handled at level 1 from
    // the start. The calls then go to each jack's own object, and no "connected" may reach the
    // patching log.
    core().apiLevel = 1;
    auto& outObject = Keep<OldJack> ("Out");
    auto& inObject = Keep<OldJack> ("In");
    auto& out = AddJack (outObject, JackType::standardOutput, { 50, 400 });
    auto& in = AddJack (inObject, JackType::standardInput, { 300, 400 });

    DrawCable (out, in);

    ASSERT_EQ (NumCables(), 1);
    // Contains and not an exact list, since the loose cable of the drag may have been heard of as
    // well.
    EXPECT_THAT (outObject.calls.Take(), testing::Contains ("cable in"));
    EXPECT_THAT (inObject.calls.Take(), testing::Contains ("cable in"));
    EXPECT_THAT (patching().Take(), testing::Not (testing::Contains (testing::StartsWith ("connected"))));

    // A jack outside any multi-jack is named by itself in the undo history.
    ASSERT_TRUE (history().undo());
    EXPECT_EQ (NumCables(), 0);
    EXPECT_THAT (inObject.calls.Take(), testing::Contains ("cable out"));
    ASSERT_TRUE (history().redo());
    EXPECT_EQ (NumCables(), 1);
}

TEST_F (Cables, CommandClickingTwoPartnersConnectsThem)
{
    {
        // The key is held for as long as this object lives, so the closing brace lets go of it.
        const HeldKey command ("Control_L");
        Click (*outputs);
        Click (*midiIn);
        // The first pick outlives a wrong partner: the MIDI click makes no cable and leaves the
        // mode on, so the third click can still pair the inputs with the outputs.
        EXPECT_EQ (NumCables(), 0) << "a MIDI input is no partner of an audio output";
        EXPECT_TRUE (manager().quickConnectMode);
        Click (*inputs);
        EXPECT_EQ (NumCables(), 1);
    }

    // The mode is checked only after a mouse move with the key up, as the move is what gives the
    // manager an occasion to end it.
    MoveTo (*inputs);
    MoveBy ({ 2, 2 });
    EXPECT_FALSE (manager().quickConnectMode);
    EXPECT_EQ (history().getUndoDescription(), "Connect Cable");
    ASSERT_TRUE (history().undo());
    EXPECT_EQ (NumCables(), 0);
}

TEST_F (Cables, QuickConnectingToAJackOutsideAMultiJackReplacesItsCable)
{
    auto& plainOut = AddJack ("Plain Out", JackType::standardOutput, { 50, 400 });
    auto& otherOut = AddJack ("Other Out", JackType::standardOutput, { 50, 330 });
    auto& plainIn = AddJack ("Plain In", JackType::standardInput, { 300, 400 });
    // Connect makes its first argument jack 1, which the last expectation relies on.
    ASSERT_NE (Connect (plainOut, plainIn), nullptr);

    {
        const HeldKey command ("Control_L");
        Click (otherOut);
        Click (plainIn);
    }

    // The old cable goes and the new one comes, so the count stays at one. Both belong to the same
    // undo step, and a single undo swaps them back.
    ASSERT_EQ (NumCables(), 1);
    EXPECT_EQ (plainIn.GetCable()->getJack1(), &otherOut);
    EXPECT_EQ (plainOut.GetCable(), nullptr);

    ASSERT_TRUE (history().undo());
    ASSERT_EQ (NumCables(), 1);
    EXPECT_EQ (plainIn.GetCable()->getJack1(), &plainOut);
}

TEST_F (Cables, ACableDroppedOnNothingOrOnAWrongTypeGoesAndOneUndoBringsItBack)
{
    auto* first = Connect (*outputs->GetJack (0), *inputs->GetJack (0));
    ASSERT_NE (first, nullptr);
    const auto colour = first->baseColour;

    // The two targets refuse the cable for different reasons: there is no jack at the bare spot of
    // the panel, and a MIDI input takes no audio. Each round ends with an undo, so the next one
    // starts from the same connection.
    for (auto* target : { (juce::Component*) &panel(), (juce::Component*) midiIn })
    {
        // The platter of the inputs would open on a press, with more than one cable.
        Press ({ *inputs, { 12, 12 } });
        MoveBy ({ 6, 6 });
        MoveBy ({ 30, 30 });
        // The cable is still held at the outputs, so its loose end looks for an audio input. Jacks
        // that cannot take it are disabled during the drag and have to be enabled again after the
        // drop, even a failed one.
        EXPECT_FALSE (outputs->isEnabled()) << "outputs take no output's cable";
        EXPECT_TRUE (midiIn->isEnabled() == false);
        // The panel needs a point of its own, (650, 420), which none of the multi-jacks covers.
        target == &panel() ? MoveTo ({ panel(), { 650, 420 } }) : MoveTo (*target);
        Release();

        EXPECT_EQ (NumCables(), 0);
        EXPECT_TRUE (outputs->isEnabled());
        EXPECT_TRUE (midiIn->isEnabled());

        ASSERT_TRUE (history().undo());
        ASSERT_EQ (NumCables(), 1);
        // Fetched from the manager in each round, because the pointer from before the first drop
        // is no longer valid.
        EXPECT_EQ (manager().GetCables().front()->baseColour, colour);
        EXPECT_EQ (manager().GetCables().front()->getJack1(), outputs->GetJack (0));
    }
}

TEST_F (Cables, ADropOnAnOccupiedJackReplacesItsCableOnlyWhenTheTypesMatch)
{
    auto& plainOut = AddJack ("Plain Out", JackType::standardOutput, { 50, 400 });
    auto& otherOut = AddJack ("Other Out", JackType::standardOutput, { 50, 330 });
    auto& plainIn = AddJack ("Plain In", JackType::standardInput, { 300, 400 });
    auto& otherIn = AddJack ("Other In", JackType::standardInput, { 600, 400 });
    ASSERT_NE (Connect (plainOut, plainIn), nullptr);
    ASSERT_NE (Connect (*outputs->GetJack (0), otherIn), nullptr);

    // The output end of a cable, dropped on an input that has a cable: the dragged cable goes, the other stays.
    DrawCable (plainOut, otherIn);
    // A drag from plainOut, which is in use, picks up the end of its cable instead of starting a
    // new one. That end needs an output, so otherIn refuses it, and of the two cables only the one
    // from the outputs is left.
    ASSERT_EQ (NumCables(), 1);
    ASSERT_NE (otherIn.GetCable(), nullptr);
    EXPECT_EQ (otherIn.GetCable()->getJack1(), outputs->GetJack (0));
    ASSERT_TRUE (history().undo());
    EXPECT_EQ (NumCables(), 2);

    // A new cable onto an input that has one takes its place.
    DrawCable (otherOut, plainIn);
    // otherOut is free, so this drag starts a cable, and its loose end fits an input. The count
    // stays at two because plainOut's cable is pushed out. The dropped end is jack 1, which makes
    // otherOut jack 2.
    ASSERT_EQ (NumCables(), 2);
    ASSERT_NE (plainIn.GetCable(), nullptr);
    EXPECT_EQ (plainIn.GetCable()->getJack2(), &otherOut);
    EXPECT_EQ (plainOut.GetCable(), nullptr);

    ASSERT_TRUE (history().undo());
    ASSERT_NE (plainIn.GetCable(), nullptr);
    EXPECT_EQ (plainIn.GetCable()->getJack1(), &plainOut);
    EXPECT_EQ (otherOut.GetCable(), nullptr);
}

TEST_F (Cables, AShiftDragMovesAllTheCablesOfAMultiJackInOneStep)
{
    auto& others = AddMultiJack ("Other Outputs", JackType::standardOutput, { 100, 300 });

    for (int i = 0; i < 3; ++i)
        ASSERT_NE (ConnectNext (*outputs, *inputs), nullptr);

    {
        // Shift is held for the press and the first small move, which pick up the whole bundle.
        // The rest of the drag needs no key.
        const HeldKey shift ("Shift_L");
        Press (*outputs);
        MoveBy ({ 6, 6 });
    }

    MoveBy ({ 30, 30 });
    MoveTo (others);
    MoveBy ({ 1, 1 });
    Release();

    EXPECT_EQ (NumCables(), 3);
    EXPECT_EQ (others.CountJacksWithCables(), 3);
    EXPECT_EQ (outputs->CountJacksWithCables(), 0);
    EXPECT_FALSE (outputs->isPlatterOpen);

    // One undo has to bring back all three. The inputs, whose ends nobody dragged, keep their
    // three cables throughout.
    ASSERT_TRUE (history().undo());
    EXPECT_EQ (outputs->CountJacksWithCables(), 3);
    EXPECT_EQ (others.CountJacksWithCables(), 0);
    EXPECT_EQ (inputs->CountJacksWithCables(), 3);
}

TEST_F (Cables, ACableMovedOffABigMultiJackIsNotLost)
{
    for (int i = 0; i < 8; ++i)
        ASSERT_NE (ConnectNext (*outputs, *inputs), nullptr);

    // Eight in use and one spare: a multi-jack begins with six jacks and grows so that an empty
    // one remains.
    ASSERT_EQ (inputs->GetNumJacks(), 9);
    auto& spare = AddJack ("Spare In", JackType::standardInput, { 650, 420 });

    // Picks up the first cable of the closed multi-jack, with shift so that the platter stays shut.
    {
        const HeldKey shift ("Shift_L");
        Press (*inputs);
    }
    MoveBy ({ 6, 6 });
    MoveBy ({ 30, 30 });
    MoveTo (spare);
    Release();

    // Moving the cable away costs the multi-jack a jack, which leaves seven in use and a spare.
    // The jack must not take the cable along when it goes, so the total is still eight.
    EXPECT_EQ (NumCables(), 8);
    ASSERT_NE (spare.GetCable(), nullptr);
    EXPECT_EQ (inputs->GetNumJacks(), 8);
}

TEST_F (Cables, AJackThatTheModuleFreesTakesItsCableAlong)
{
    auto& plainIn = AddJack ("Plain In", JackType::standardInput, { 300, 400 });
    ASSERT_NE (Connect (*outputs->GetJack (0), plainIn), nullptr);
    ASSERT_NE (Connect (*outputs->GetJack (1), *inputs->GetJack (0)), nullptr);
    // Throws away what making the two cables logged, so that the exact list below holds only what
    // the freeing causes.
    patching().Take();

    // The reference plainIn is dead after this call.
    host().ModuleComponent_FreeComponent (plainIn.GetID());
    EXPECT_EQ (NumCables(), 1);
    // The outputs' jack is jack 1 and is told first, although it is the other end that is being
    // freed.
    EXPECT_THAT (patching().Take(), ElementsAre ("disconnected Outputs jack 0", "disconnected Plain In", "freed"));

    host().ModuleComponent_FreeComponent (inputs->GetID());
    EXPECT_EQ (NumCables(), 0);
    EXPECT_EQ (outputs->CountJacksWithCables(), 0);
}

TEST_F (Cables, CablesThatCannotBeMadeAreNotMadeNorRecorded)
{
    auto& midiOut = AddJack ("MIDI Out", JackType::midiOutput, { 50, 400 });

    // Two outputs cannot be joined, and a zero handle gives no second jack. Both attempts return
    // null.
    EXPECT_EQ (Connect (*outputs->GetJack (0), *outputs->GetJack (1)), nullptr);
    EXPECT_EQ (manager().AddAndConnectCable (outputs->GetJack (0)->GetID(), 0, true), nullptr);
    EXPECT_EQ (NumCables(), 0);
    // A step recorded for a failed attempt would leave the user with an undo that changes nothing.
    EXPECT_FALSE (history().canUndo());

    // A MIDI cable has no object on the module's side, and nothing is asked of one.
    auto* midi = Connect (midiOut, *midiIn->GetJack (0));
    ASSERT_NE (midi, nullptr);
    EXPECT_EQ (midi->cableType, TCableType::midi);
    EXPECT_THAT (patching().Take(),
                 ElementsAre ("connected MIDI Out without object", "connected MIDI In jack 0 without object"));
    // No undo step was begun for this deletion, so false is passed, where the tests that undo a
    // deletion pass true. As no object was made, none may be freed.
    manager().DeleteCable (midi->GetID(), false);
    EXPECT_EQ (patching().numFreed, 0);
}

TEST_F (Cables, APolyCablesLevelIsTheMeanOfTheVoicesThatItsBanksHold)
{
    auto& polyOut = AddJack ("Poly Out", JackType::polyOutput, { 50, 400 });
    auto& polyIn = AddJack ("Poly In", JackType::polyInput, { 300, 400 });
    auto* cable = Connect (polyOut, polyIn);
    ASSERT_NE (cable, nullptr);
    // The object made last on the module's side is this cable's, and the levels written to it
    // below stand in for the module's processing.
    auto& object = *patching().made.back();
    EXPECT_EQ (object.type, 2);

    ModuleVoices voices;
    object.voices = &voices;
    std::fill (std::begin (object.voiceLevels[1]), std::end (object.voiceLevels[1]), 0.5);
    object.voiceLevels[1][0] = 2.5;

    // With two voices the mean is (2.5 + 0.5) / 2 = 1.5. The huge count is cut to the 32 voices of
    // a bank: (2.5 + 31 * 0.5) / 32 = 0.5625. No voices give 0 and not a division by zero.
    for (const auto& [count, level] : { std::pair (0, 0.0), { 1, 2.5 }, { 2, 1.5 }, { 1000000, 0.5625 } })
    {
        voices.numVoices = count;
        EXPECT_DOUBLE_EQ (cable->GetSignalLevel(), level) << count;
    }

    // Reading moves to the other bank, which was never filled, so the level drops to 0 although
    // bank 1 still holds its values.
    voices.writingBank = 1;
    EXPECT_DOUBLE_EQ (cable->GetSignalLevel(), 0.0) << "the bank being written is not read";
    // voices lives on this function's stack and the cable's object may outlive it, so the pointer
    // is cleared before it dangles.
    object.voices = nullptr;
}

namespace
{
class DemoPatchBay : public InstanceTest
{
protected:
    void SetUp() override
    {
        // Has to come before StartDemo, which starts the instance.
        identity = ProductIdentity::Workbench();
        StartDemo();
    }

    /** Zero crossings in a stretch of a held note, which rise with its pitch. */
    int CrossingsOfANote()
    {
        // The first 9600 samples let the note get going, the next block is the one measured, and
        // 48000 samples after the note off let it die away before another measurement.
        RunBlock (MidiAt (0, NoteOn (48)), 9600);
        const auto audio = RunBlock ({}, 9600);
        RunBlock (MidiAt (0, juce::MidiMessage::allNotesOff (1)), 48000);
        int crossings = 0;

        // Counts over samples 4800 to 9599 only, the later half of the block; starting at 4801
        // keeps i - 1 inside it. Zero counts as positive, so a positive wave that just touches
        // zero adds no crossing.
        for (int i = 4801; i < audio.getNumSamples(); ++i)
            crossings += (audio.getSample (0, i - 1) < 0.0f) != (audio.getSample (0, i) < 0.0f) ? 1 : 0;

        return crossings;
    }
};
}

TEST_F (DemoPatchBay, ACableFromTheEnvelopeToThePitchRaisesTheNote)
{
    auto& envelope = ControlNamed<PSMultiJack> ("Env");
    auto& pitch = ControlNamed<PSMultiJack> ("Pitch");
    const auto plain = CrossingsOfANote();

    // Opens the undo step that the new cable is recorded in, which the single undo below takes
    // back.
    gui().undoManager.BeginStep ("Connect Cable");
    ASSERT_NE (
        panel().GetCableMgr()->AddAndConnectCable (envelope.GetJack (0)->GetID(), pitch.GetJack (0)->GetID(), true),
        nullptr);
    // In whole numbers: a plain count of 200 asks for more than 260, a rise of over 30 percent.
    EXPECT_GT (CrossingsOfANote(), plain * 13 / 10);

    ASSERT_TRUE (gui().undoManager.undo());
    // For a plain count of 200 the tolerance is 22, well short of the rise that the cable had to
    // cause.
    EXPECT_NEAR (CrossingsOfANote(), plain, plain / 10 + 2);
}

TEST_F (Cables, AMultiJackThatTheModuleFreesTakesAllItsCablesAlong)
{
    for (int i = 0; i < 8; ++i)
        ASSERT_NE (ConnectNext (*outputs, *inputs), nullptr);

    // Taking a cable away can shrink a multi-jack that has grown, so freeing one with nine jacks
    // means that its list may change while its cables go.
    ASSERT_EQ (inputs->GetNumJacks(), 9);

    host().ModuleComponent_FreeComponent (inputs->GetID());
    EXPECT_EQ (NumCables(), 0);
    EXPECT_EQ (outputs->CountJacksWithCables(), 0);
}

TEST_F (Cables, AJackOfABigMultiJackThatTheModuleFreesLeavesTheOthersInPlace)
{
    for (int i = 0; i < 8; ++i)
        ASSERT_NE (ConnectNext (*outputs, *inputs), nullptr);

    // A SafePointer becomes null when its component is deleted, so the test can tell a jack that
    // moved up from a new one, and can watch the partner go without touching freed memory.
    const juce::Component::SafePointer<PSJack> second (inputs->GetJack (1));
    const juce::Component::SafePointer<PSJack> partner (outputs->GetJack (0));
    host().ModuleComponent_FreeComponent (inputs->GetJack (0)->GetID());

    // Seven cables and eight jacks remain, so the spare is now at index 7 and the former second
    // jack at index 0.
    EXPECT_EQ (NumCables(), 7);
    ASSERT_EQ (inputs->GetNumJacks(), 8);
    EXPECT_EQ (inputs->GetJack (0), second.getComponent());
    EXPECT_EQ (inputs->GetNextEmptyJack(), inputs->GetJack (7)) << "the spare, and no new jack";

    // The jack at the cable's other end is given back, and deleted a little later.
    ASSERT_TRUE (WaitUntil ([&] { return partner == nullptr; }));
    // The outputs lose their ninth jack only now. The inputs must not lose another one for the
    // same cable.
    EXPECT_EQ (outputs->GetNumJacks(), 8);
    EXPECT_EQ (inputs->GetNumJacks(), 8);
    EXPECT_NE (second, nullptr);
}
