/*
 * Drives effect chains through calls on the host, mouse drags and a running demo instance, then
 * checks slots, panel positions, undo, lent parameters and sound. Most tests use the fixture's
 * section, whose slots are written as a string with one letter for each effect and a dash for an
 * empty slot. The section records what it is told in its call list, so a test empties that list
 * after its setup and reads it again after the step under test. Parameters are lent some time
 * after an effect is added, so those tests wait for the result before they compare.
 */
#include "EffectsFixture.h"

#include "controls/framework/AutoParameter.h"

namespace
{
// One move within a chain of four slots. The moved letter has to occur in both strings, because
// the expected panel position is worked out from where it stands in the second.
struct MoveCase
{
    const char* before;
    char moved;
    int shift;
    const char* after;
};
}

TEST_F (Effects, SlotFramesPlaceEffectsAndAChainWiderThanItsAreaScrollsByWholePanels)
{
    EXPECT_EQ (ControlOf (*section).getBounds(), juce::Rectangle (0, 100, 1000, 347));
    // The viewport is 20 pixels narrower than the four frames, 700 against 720, and the scrolling
    // steps below rest on that difference.
    EXPECT_EQ (chain (0).viewport->getBounds(), juce::Rectangle (700, 347));

    // Four frames of 180 pixels are wider than the area: the chain keeps their width, so that the last can be seen.
    EXPECT_EQ (chain (0).chainComp->getWidth(), 4 * TestSection::panelWidth);
    Fill ("ABCD");

    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ (PanelOf (Effect ("ABCD"[slot])).getX(), slot * TestSection::panelWidth);

    EXPECT_TRUE (ControlOf (*section->labels[0]).isShowing());
    // At the start there is nothing to the left, so only the way to the right is open.
    EXPECT_FALSE (host().ModuleFxContainer_CanScrollLeft (section));
    ASSERT_TRUE (host().ModuleFxContainer_CanScrollRight (section));

    // The last panel is cut off, so one step only brings its right edge into view.
    host().ModuleFxContainer_UpdateScrollPosition (1, section);
    // 720 - 700 = 20: the step stops at the end of the content instead of going on by a full panel
    // of 180.
    EXPECT_EQ (chain (0).viewport->getViewPositionX(), 4 * TestSection::panelWidth - 700);
    EXPECT_FALSE (host().ModuleFxContainer_CanScrollRight (section));

    // The first is cut off now, so one step back aligns it with the left edge.
    host().ModuleFxContainer_UpdateScrollPosition (-1, section);
    EXPECT_EQ (chain (0).viewport->getViewPositionX(), 0);
    // A further step back at the left edge stays at 0 and does not turn negative.
    host().ModuleFxContainer_UpdateScrollPosition (-1, section);
    EXPECT_EQ (chain (0).viewport->getViewPositionX(), 0);

    // A chain whose effects have all gone goes back to its start.
    host().ModuleFxContainer_UpdateScrollPosition (1, section);
    // The chain has to be scrolled away from its start here, or the 0 expected at the end would
    // prove nothing.
    ASSERT_GT (chain (0).viewport->getViewPositionX(), 0);

    for (auto* effect : section->InChain (0))
        section->Remove (*effect);

    // The step asks for the right, yet with no effect left the position has to end at 0.
    host().ModuleFxContainer_UpdateScrollPosition (1, section);
    EXPECT_EQ (chain (0).viewport->getViewPositionX(), 0);
}

TEST_F (Effects, OneChainIsShownAndChainsComeAndGoAtTheEnd)
{
    // Chains count from 0, so showing chain 3 has to bring the number of chains up to four.
    host().ModuleFxContainer_SetVisibleEffectChain (3, section);
    ASSERT_EQ (fx().GetNumChains(), 4);
    EXPECT_EQ (fx().GetVisibleChain(), 3);
    EXPECT_FALSE (chain (0).viewport->isVisible());

    host().ModuleFxContainer_SetNumEffectChains (section, 1);
    EXPECT_EQ (fx().GetNumChains(), 1);
    // A negative count is taken as none.
    host().ModuleFxContainer_SetNumEffectChains (section, -1);
    EXPECT_EQ (fx().GetNumChains(), 0);
    // Showing a chain also works from no chains at all: index 1 needs chains 0 and 1.
    host().ModuleFxContainer_SetVisibleEffectChain (1, section);
    EXPECT_EQ (fx().GetNumChains(), 2);
}

TEST_F (Effects, ASectionWithoutAnEffectsAreaAddsNoChainsAndDoesNotHang)
{
    // This section gets a container but no effects area. Code that added chains until the wanted
    // one existed would loop forever here, so it matters that the calls below return at all.
    auto& bare = Keep<TestSection> (host());
    const auto handle = host().ModuleFxContainer_CreateFxContainerGUIObject (&bare);
    host().ModuleFxContainer_SetVisibleEffectChain (2, &bare);
    host().ModuleFxContainer_SetNumEffectChains (&bare, 3);
    bare.Add (TestSection::delayType, 1, -1);

    EXPECT_EQ (panel().Use<PSFxContainer> (handle)->GetNumChains(), 0);
}

TEST_F (Effects, SlotsAndChainsThatAreNotThereAreRefusedAndChangeNothing)
{
    Fill ("AB--");
    Fill ("C---", 1);
    // Leaves an order change of chain 1 in the undo history, which the last case replays once that
    // chain is gone.
    host().ModuleFxContainer_MoveEffect (&Effect ('C'), 2, section);
    const auto before = std::pair (Slots (0), Slots (1));

    // The cases run in this order on the same section. The one that removes chain 1 comes last,
    // because the move before it needs that chain as its target.
    const std::pair<const char*, std::function<void()>> cases[] = {
        { "an effect added beyond the slots", [&] { Add (TestSection::driveType, 0, TestSection::numSlots); } },
        { "an effect moved beyond the slots of another chain",
          [&] { host().ModuleFxContainer_MoveEffectToNewChain (&Effect ('A'), 1, TestSection::numSlots, section); } },
        { "undo and redo of an order in a chain that has gone",
          [&]
          {
              host().ModuleFxContainer_SetNumEffectChains (section, 1);
              history().undo();
              history().redo();
          } },
    };

    for (const auto& [what, action] : cases)
    {
        SCOPED_TRACE (what);
        action();
        EXPECT_EQ (Slots (0), before.first);
        EXPECT_EQ (PanelOf (Effect ('A')).getX(), 0);
        // The slot string alone would not show an effect that is still listed without a slot, so
        // the chain's own list is counted too.
        EXPECT_EQ (chain (0).GetEffects().size(), 2u);
    }
}

TEST_F (Effects, WithNoChainShownChainPresetsAndScrollingLeaveEveryChainAlone)
{
    // Going down to no chains and up again gives two chains of which neither is shown: raising the
    // count does not pick one, and the visible index stays -1.
    host().ModuleFxContainer_SetNumEffectChains (section, 0);
    host().ModuleFxContainer_SetNumEffectChains (section, 2);
    ASSERT_EQ (fx().GetVisibleChain(), -1);
    const auto file = PSFxContainer::GetEffectChainFolder().getChildFile ("Warm.fxc");
    ASSERT_TRUE (fx().SavePresetChain (file));
    // Drops what the setup has recorded, so that the check below sees only the three actions that
    // follow.
    section->calls.Take();

    fx().LoadChainPreset (file);
    fx().StartNewEffectChain();
    host().ModuleFxContainer_UpdateScrollPosition (1, section);

    EXPECT_THAT (section->calls.Take(), IsEmpty());
    EXPECT_FALSE (host().ModuleFxContainer_CanScrollLeft (section));
    EXPECT_FALSE (host().ModuleFxContainer_CanScrollRight (section));

    for (int label = 0; label < PSFxContainer::numPresetLabels; ++label)
        EXPECT_TRUE (LabelText (label).isEmpty());
}

TEST_F (Effects, AnAddedEffectKeepsTheModulesTextForEachValue)
{
    // Has to be set before the effect is added, as the effect gets its extra knobs when it is
    // made.
    section->extraKnobs = 1;
    auto& effect = Add (TestSection::delayType);

    for (auto* knob : { effect.amount.get(), effect.extras[0].get() })
    {
        char text[32];
        // The expected text is the value at four significant digits, so 0.25 gives "0.25". The
        // control has to hold the same text right after the effect is added, with no change of
        // value first.
        std::snprintf (text, sizeof (text), "%.4g", knob->GetValue());
        EXPECT_EQ (ControlOf<PSComponent> (*knob).cachedValueText, juce::String (text));
    }
}

TEST_F (Effects, MovesShiftTheEffectsBetweenTheSlotsUnlessAHoleTakesTheShift)
{
    // In the third case A goes from slot 0 to slot 3: D steps back to 2, C to 1, which was empty,
    // and slot 0 is left free.
    const MoveCase cases[] = {
        { "ABC-", 'A', 2, "BCA-" },
        { "AB-D", 'D', -3, "DAB-" },
        { "A-CD", 'A', 3, "-CDA" },
        { "AB--", 'B', 1, "A-B-" },
    };

    for (const auto& move : cases)
    {
        SCOPED_TRACE (move.before);
        Fill (move.before);
        section->calls.Take();

        host().ModuleFxContainer_MoveEffect (&Effect (move.moved), move.shift, section);
        EXPECT_EQ (Slots (0), move.after);
        // For "BCA-" the moved A stands at index 2, so its panel has to begin at 2 * 180 = 360.
        EXPECT_EQ (PanelOf (Effect (move.moved)).getX(),
                   (int) std::string (move.after).find (move.moved) * TestSection::panelWidth);
        // A move asked for through the host is not reported back to the section, whereas undoing
        // it is, since the section did not ask for that change.
        EXPECT_THAT (section->calls.Take(), IsEmpty());
        EXPECT_EQ (history().getUndoDescription(), "Move Delay");

        history().undo();
        EXPECT_EQ (Slots (0), move.before);
        EXPECT_THAT (section->calls.Take(), ElementsAre ("order 0 4"));
        history().redo();
        EXPECT_EQ (Slots (0), move.after);

        // Empties the chain, so that the next case fills free slots.
        for (auto* effect : section->InChain (0))
            section->Remove (*effect);
    }
}

TEST_F (Effects, AMoveOutOfTheChainOrByNothingChangesNothing)
{
    Fill ("AB--");
    // Filling the chain may leave steps to undo. With those cleared, anything that can be undone
    // below comes from the refused moves.
    history().clearUndoHistory();

    // A stands in slot 0, so the shifts aim at its own slot, at -1 before the first, and at 4, one
    // past the last slot 3.
    for (const int shift : { 0, -1, 4 })
        host().ModuleFxContainer_MoveEffect (&Effect ('A'), shift, section);

    EXPECT_EQ (Slots (0), "AB--");
    EXPECT_FALSE (history().canUndo());
    EXPECT_TRUE (LogText().contains ("PSFxContainer::MoveEffect: targetSlotIdx out of bounds: 4. EXIT"));
}

TEST_F (Effects, DraggingAnEffectByItsHandleMovesItAndTellsTheModule)
{
    Fill ("AB-D");
    section->calls.Take();
    const auto& dragged = PanelOf (Effect ('D'));

    // The press lands 10 pixels below the panel's top, on the handle. Three panels to the left
    // take D from slot 3 to slot 0, and A and B each move up by one.
    Drag (Spot (dragged, { 90, 10 }), { -3 * TestSection::panelWidth, 0 });
    EXPECT_EQ (Slots (0), "DAB-");
    EXPECT_EQ (dragged.getX(), 0);
    EXPECT_EQ (PanelOf (Effect ('B')).getX(), 2 * TestSection::panelWidth);
    // Unlike a move asked for through the host, a drag starts with the user, so the section has to
    // be told of the new order.
    EXPECT_THAT (section->calls.Take(), ElementsAre ("order 0 4"));

    // A press below the handle is the panel's own, and drags nothing.
    Drag (Spot (dragged, { 90, 200 }), { TestSection::panelWidth, 0 });
    EXPECT_EQ (Slots (0), "DAB-");
}

TEST_F (Effects, ADropThatTheChainRefusesPutsThePanelBackAtItsSlot)
{
    Fill ("AB--");
    // With a slot count of -1 no slot is a valid target, so the drop is refused although the slot
    // next to B is empty.
    host().ModuleFxContainer_SetEffectChainNumSlots (section, 0, -1);
    const auto& dragged = PanelOf (Effect ('B'));

    Drag (Spot (dragged, { 90, 10 }), { TestSection::panelWidth, 0 });
    EXPECT_EQ (Slots (0), "AB--");
    // The drag has already carried the panel along, so a refusal has to put it back at slot 1, 180
    // pixels in.
    EXPECT_EQ (dragged.getX(), TestSection::panelWidth);
    EXPECT_EQ (PanelOf (Effect ('A')).getX(), 0);
}

TEST_F (Effects, MinimizingKeepsTheBottomEdgeAndHappensOnce)
{
    // The second call has to do nothing. If it moved the section again, the top would be another
    // 284 pixels lower.
    for (int times = 0; times < 2; ++times)
        host().ModuleFxContainer_SetMinimized (section, true);

    // The height shrinks from 347 to 63, and the top moves down by the difference of 284. The
    // bottom stays at 447 both times: 100 + 347 and 384 + 63.
    EXPECT_EQ (ControlOf (*section).getBounds(), juce::Rectangle (0, 100 + 284, 1000, 63));
    host().ModuleFxContainer_SetMinimized (section, false);
    EXPECT_EQ (ControlOf (*section).getBounds(), juce::Rectangle (0, 100, 1000, 347));
}

TEST_F (Effects, APanelKeepsTheValuesOfItsControlsAsBytes)
{
    auto& effect = Add (TestSection::driveType);
    SetAmount (effect, 0.25);
    int size = 0;
    const auto* bytes = host().ModuleEffectBase_GetStateInformation (effect.handle, size);
    // The block copies the bytes, so the restore further down does not depend on how long the
    // returned pointer stays valid.
    const juce::MemoryBlock kept (bytes, (size_t) size);

    SetAmount (effect, 0.75);
    // Bytes that are no saved state, and a null pointer with a size, have to leave the values as
    // they are.
    host().ModuleEffectBase_SetStateInformation (effect.handle, "junk", 4);
    host().ModuleEffectBase_SetStateInformation (effect.handle, nullptr, 10);
    EXPECT_DOUBLE_EQ (effect.amount->value, 0.75);

    host().ModuleEffectBase_SetStateInformation (effect.handle, kept.getData(), (int) kept.getSize());
    EXPECT_DOUBLE_EQ (effect.amount->value, 0.25);
    // Only an effect's panel has such a state; the handle of a plain knob gives null.
    EXPECT_EQ (host().ModuleEffectBase_GetStateInformation (effect.amount->handle, size), nullptr);
}

class PlugInEffects : public Effects
{
protected:
    void SetUp() override
    {
        // The kind of host has to be chosen before the base class sets up, which builds the
        // fixture from it.
        hostKind = HostKind::plugIn;
        Effects::SetUp();
    }

    // Finds the parameter through the controller ID of the effect's amount knob. The result can be
    // null until one has been lent, so callers wait for it first.
    AutoParameter* ParameterOf (TestEffect& effect)
    {
        return processor->GetAutoParameter (ControlOf<PSComponent> (*effect.amount).GetControllerID());
    }
};

TEST_F (PlugInEffects, EffectsBorrowFreeParametersNamedAfterTheirChainAndGiveThemBack)
{
    auto& first = Add (TestSection::delayType, 0, 0);
    auto& second = Add (TestSection::driveType, 1, 0);
    // Lending happens some time after the effect is added. Waiting for the second effect, the
    // later of the two, also covers the first.
    ASSERT_TRUE (WaitUntil (
        [&] { return ParameterOf (second) != nullptr && ParameterOf (second)->getName (100).startsWith ("FX2"); }));

    // Names count chains from 1, so chain 0 gives "FX1" and chain 1 gives "FX2".
    EXPECT_EQ (ParameterOf (first)->getName (100), "FX1 Delay Amount");
    EXPECT_EQ (ParameterOf (second)->getName (100), "FX2 Drive Amount");
    EXPECT_NE (ParameterOf (first), ParameterOf (second));

    // Fetched before the removal, because the lookup goes through a knob of the effect that is
    // about to go.
    auto* lent = ParameterOf (first);
    section->Remove (first);
    EXPECT_FALSE (lent->IsBound());
}

TEST_F (PlugInEffects, AnEffectTakesTheFirstRunOfFreeParametersOrGoesWithout)
{
    const int numParameters = processor->getParameters().size();
    const auto holderOf = [&] (int index) { return processor->GetAutoParameter (index)->GetComponent().get(); };
    const auto allHeld = [&]
    {
        for (int index = 0; index < numParameters; ++index)
            if (holderOf (index) == nullptr)
                return false;

        return true;
    };

    // The panel's own controls hold every parameter.
    for (int added = 0; added <= numParameters && ! allHeld(); ++added)
        AddKnob ("holder");

    ASSERT_TRUE (allHeld());
    // Remembers who holds each parameter, by index, both to show later that none was taken away
    // and to free chosen ones.
    std::vector<PSComponent*> holders;

    for (int index = 0; index < numParameters; ++index)
        holders.push_back (holderOf (index));

    // Each effect now has three knobs, the amount and two extras, and so needs three parameters in
    // a row.
    section->extraKnobs = 2;
    // The prefix is set even when no parameter could be lent, so it shows that the attempt is
    // over. Reading the IDs earlier could mistake a pending loan for a refused one.
    const auto lentTo = [&] (TestEffect& effect)
    {
        EXPECT_TRUE (
            WaitUntil ([&] { return ControlOf<PSComponent> (*effect.amount).parameterNamePrefix.isNotEmpty(); }));
        std::vector<int> ids;

        for (auto* knob : { effect.amount.get(), effect.extras[0].get(), effect.extras[1].get() })
            ids.push_back (ControlOf<PSComponent> (*knob).GetControllerID());

        return ids;
    };

    // None is free: the effect goes without rather than take any.
    auto& first = Add (TestSection::delayType);
    EXPECT_EQ (lentTo (first), (std::vector { -1, -1, -1 }));

    for (int index = 0; index < numParameters; ++index)
        EXPECT_EQ (holderOf (index), holders[(size_t) index]) << index;

    // The effect that went without is removed first, so that it cannot claim the parameters freed
    // next.
    section->Remove (first);

    // Controls go and leave a single parameter and then a run of three: the run is taken.
    for (const int index : { 1, 3, 4, 5 })
        host().ModuleComponent_FreeComponent (holders[(size_t) index]->GetID());

    auto& second = Add (TestSection::driveType);
    // Parameter 2 is still held, which leaves 1 as a run of one. The first run long enough for
    // three knobs starts at 3.
    EXPECT_EQ (lentTo (second), (std::vector { 3, 4, 5 }));
    EXPECT_EQ (holderOf (1), nullptr);
    EXPECT_EQ (holderOf (2), holders[2]);
}

TEST_F (Effects, InTheStandaloneApplicationEffectsBorrowNothing)
{
    auto& effect = Add (TestSection::delayType, 0, 0);
    // Gives any pending loan the chance to happen; without this the check could pass merely
    // because it came too early.
    DeliverMessages();
    EXPECT_TRUE (ControlOf<PSComponent> (*effect.amount).parameterNamePrefix.isEmpty());
}

TEST (DemoEffects, TheDelayEchoesANoteAfterItEnds)
{
    TemporaryFolders folders;
    Instance demo;
    demo.StartDemo();
    auto& section = demo.ControlNamed<PSFxContainer> ("effects");
    ASSERT_EQ (section.GetNumChains(), 2);
    // The slot is empty before the click, so a delay found there afterwards comes from the button.
    EXPECT_EQ (section.GetChain (0)->GetEffectInSlot (0), nullptr);

    for (const auto& control : demo.panel().GetControls())
        if (control != nullptr && control->GetDisplayName() == "+ Delay")
            Click (*control->GetComponent());

    auto* delay = section.GetChain (0)->GetEffectInSlot (0);
    ASSERT_NE (delay, nullptr);
    EXPECT_EQ (delay->GetEffectTypeName(), "Delay");

    // Plays a short note, ends it, and measures the block after that. The first 12000 samples are
    // skipped to let the voice fade, so the level over the remaining 36000 is mostly echo.
    const auto tail = [&]
    {
        demo.RunBlock (MidiAt (0, NoteOn (60, 1)), 4800);
        demo.RunBlock (MidiAt (0, juce::MidiMessage::noteOff (1, 60)), 4800);
        return demo.RunBlock ({}, 48000).getRMSLevel (0, 12000, 36000);
    };

    const auto withEcho = tail();
    // Lets the echoes of the first run die down, so that they do not add to the second
    // measurement.
    demo.RunBlock ({}, 96000);
    PSComponent* mix = nullptr;

    for (auto* control : delay->GetDescendants())
        if (control->GetName().endsWith (":mix"))
            mix = control;

    ASSERT_NE (mix, nullptr);
    // With the mix at 0 the same note is played without its echo, which gives the level to compare
    // against.
    mix->RestoreValue (0.0);
    EXPECT_GT (withEcho, 10.0f * tail());
}

TEST (DemoEffects, TheShownChainsTabIsMarkedAndKeepsItsMarkThroughASwap)
{
    const TemporaryFolders folders;
    Instance demo;
    demo.StartDemo();
    auto& section = demo.ControlNamed<PSFxContainer> ("effects");
    const auto click = [&] (const juce::String& button)
    {
        for (const auto& control : demo.panel().GetControls())
            if (control != nullptr && control->GetDisplayName() == button)
                Click (*control->GetComponent());

        DeliverMessages();
    };

    // Just under each tab, where the mark of the shown one lies.
    const auto isMarked = [&] (int chain)
    { return PixelOf (section, 42 + 70 * chain, 54) == juce::Colour (0xff35d0c5); };
    // The first chain is the one shown at the start. The tabs lie 70 pixels apart, so the points
    // looked at are x = 42 and x = 112.
    EXPECT_TRUE (isMarked (0));
    EXPECT_FALSE (isMarked (1));

    // The clicks build on each other: the first shows chain 2, and the swap that follows has to
    // leave the mark where it is.
    for (const auto* button : { "Chain 2", "Swap" })
    {
        click (button);
        EXPECT_FALSE (isMarked (0)) << button;
        EXPECT_TRUE (isMarked (1)) << button;
    }
}

TEST (DemoEffects, AClickOnAChainsPresetNameAsksForANameToSaveItUnder)
{
    TemporaryFolders folders;
    Instance demo;
    demo.StartDemo();
    PSLabel* name = nullptr;

    for (const auto& control : demo.panel().GetControls())
        if (auto* label = dynamic_cast<PSLabel*> (control.get()); label != nullptr && label->isShowing())
            if (label->getText() == PSFxContainer::defaultPresetLabelText)
                name = label;

    ASSERT_NE (name, nullptr);
    Click (*name);
    // A text field in the editor is the sign that a name is being asked for.
    EXPECT_NE (FindWidget<juce::TextEditor> (demo.editor()), nullptr);
}

TEST (DemoEffects, ADelaysTailRingsOutToSilenceAndANoteAfterALongSilenceSoundsAsTheFirstDid)
{
    const TemporaryFolders folders;
    Instance demo;
    demo.StartDemo();

    for (const auto& control : demo.panel().GetControls())
        if (control != nullptr && control->GetDisplayName() == "+ Delay")
            Click (*control->GetComponent());

    // Returns only the block in which the note starts. The block with its end is still run, so
    // that the voice is released before the tail is observed.
    const auto play = [&]
    {
        auto note = demo.RunBlock (MidiAt (0, NoteOn (60, 1)), 4800);
        demo.RunBlock (MidiAt (0, juce::MidiMessage::noteOff (1, 60)), 4800);
        return note;
    };

    const auto first = play();
    ASSERT_GT (first.getRMSLevel (0, 0, 4800), 0.01f);

    // The echoes go on long after the voice has faded, each one quieter, until nothing is left to hear.
    float loudestLaterEcho = 0.0f;
    // The second at which the present unbroken silence began, or -1 while there is sound. Zeros in
    // second 9, sound in 10 and zeros from 11 on give 11, not 9.
    double silentFrom = -1.0;

    for (int second = 0; second < 30; ++second)
    {
        const auto block = demo.RunBlock ({}, 48000);
        const auto peak = block.getMagnitude (0, 0, block.getNumSamples());

        // Seconds 2 and 3 lie well after the voice has been released, so a peak found there
        // belongs to the echoes.
        if (second >= 2 && second < 4)
            loudestLaterEcho = std::max (loudestLaterEcho, peak);

        if (peak == 0.0f && silentFrom < 0.0)
            silentFrom = second;
        else if (peak != 0.0f)
            silentFrom = -1.0;
    }

    EXPECT_GT (loudestLaterEcho, 1.0e-6f);
    EXPECT_GE (silentFrom, 0.0) << "the tail never fell silent";

    // Once the repeats are far below hearing, the instrument rests rather than wait for them to end in exact zeros.
    EXPECT_LE (silentFrom, 15.0);

    const auto again = play();
    float difference = 0.0f;

    // Compares the two notes sample by sample. Anything the long rest left behind or failed to
    // restart would show as a difference.
    for (int i = 0; i < first.getNumSamples(); ++i)
        difference = std::max (difference, std::abs (again.getSample (0, i) - first.getSample (0, i)));

    EXPECT_LT (difference, 1.0e-3f);
}
