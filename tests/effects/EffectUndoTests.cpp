/*
 * Tests that changes to effects undo and redo exactly: adding, deleting, moving, swapping chains
 * and copying settings, with the mappings that hang on the controls. Undo runs in a circle: the
 * host's history calls the section, the section makes, moves or deletes its effects, and these
 * calls come back to the host. The section's record of calls shows whether the module was told,
 * and Picture compares the state of both sides at once. Effects are found again by id after each
 * undo, because the objects are new.
 */
#include "EffectsFixture.h"

#include "mapping/ControlMappingManager.h"
#include "mapping/MPEManager.h"
#include "mapping/TMPEMapping.h"
#include "presets/PresetManager.h"

#include <random>

namespace
{
/** What undo must bring back exactly: every chain's slots, and each effect's chain, value and panel position. */
struct Picture
{
    struct Effect
    {
        int chain;
        double amount;
        int x;

        // Amounts are compared exactly, without a tolerance: undo has to restore the same number.
        bool operator== (const Effect&) const = default;
    };

    std::vector<std::vector<juce::Uuid>> slots;
    std::map<juce::String, Effect> effects;

    bool operator== (const Picture&) const = default;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Picture. Without
// it a failed comparison would print raw bytes. Four characters of an id are enough to tell
// effects apart by eye.
void PrintTo (const Picture& picture, std::ostream* stream)
{
    for (const auto& slots : picture.slots)
    {
        for (const auto& id : slots)
            *stream << (id.isNull() ? std::string ("-") : id.toString().substring (0, 4).toStdString()) << " ";

        *stream << "| ";
    }

    for (const auto& [id, place] : picture.effects)
        *stream << id.substring (0, 4) << "@" << place.chain << "," << place.x << "=" << place.amount << " ";
}
}

class EffectUndo : public Effects
{
protected:
    // Slots are read from the host's chains, but chain and amount from the module's effects, so a
    // step after which the two sides disagree spoils the comparison.
    Picture Take()
    {
        Picture picture;

        for (int index = 0; index < fx().GetNumChains(); ++index)
            picture.slots.push_back (chain (index).slotUuids);

        for (auto* effect : section->Effects())
            picture.effects[effect->instanceID.toString()] = { effect->chain, effect->amount->value,
                                                               PanelOf (*effect).getX() };

        return picture;
    }
};

TEST_F (EffectUndo, AddingAndDeletingAnEffectUndoAndRedoWithItsIdAndValue)
{
    auto& added = Name (Add (TestSection::delayType, 0, 1), 'A');
    SetAmount (added, 0.8);
    // Setting the value did not add a step of its own on top of the addition.
    EXPECT_EQ (history().getUndoDescription(), "Add Delay");
    EXPECT_TRUE (chain (0).isChainDirty);

    section->Remove (Effect ('A'));
    EXPECT_EQ (Slots (0), "----");
    EXPECT_EQ (history().getUndoDescription(), "Remove Delay");

    history().undo();
    ASSERT_EQ (Slots (0), "-A--");
    // The module remakes the effect at a start value taken from its id; 0.8 comes from what the
    // host kept at the deletion.
    EXPECT_DOUBLE_EQ (AmountOf ('A'), 0.8);
    EXPECT_EQ (PanelOf (Effect ('A')).getX(), TestSection::panelWidth);
    EXPECT_TRUE (PanelOf (Effect ('A')).isShowing());

    history().undo();
    EXPECT_EQ (Slots (0), "----");
    history().redo();
    EXPECT_EQ (Slots (0), "-A--");
    history().redo();
    EXPECT_EQ (Slots (0), "----");
}

TEST_F (EffectUndo, AnEffectMovedToAnotherChainGoesBackThroughTheModule)
{
    Fill ("AB--");
    host().ModuleFxContainer_SetEffectChainHasFixedSlotCount (section, 1, true);
    history().beginNewTransaction();
    // Goes straight to the host, so the section records no move here. Undo has to go through the
    // module, which then records "move 0 1": chain 0, slot 1, where B was.
    host().ModuleFxContainer_MoveEffectToNewChain (&Effect ('B'), 1, 2, section);
    EXPECT_EQ (Slots (0), "A---");
    EXPECT_EQ (Slots (1), "--B-");
    EXPECT_TRUE (chain (1).chainComp->isParentOf (&PanelOf (Effect ('B'))));
    section->calls.Take();

    history().undo();
    EXPECT_THAT (section->calls.Take(), ElementsAre ("move 0 1"));
    EXPECT_EQ (Slots (0), "AB--");
    EXPECT_EQ (Slots (1), "----");
    history().redo();
    EXPECT_EQ (Slots (1), "--B-");

    // A full chain of fixed size takes no more.
    Fill ("CDEF", 1);
    host().ModuleFxContainer_MoveEffectToNewChain (&Effect ('A'), 1, -1, section);
    EXPECT_EQ (Slots (0), "A---");
}

TEST_F (EffectUndo, SwappingChainsExchangesEffectsMarksAndLabelsAndUndoTellsTheModule)
{
    Fill ("AB--");
    Fill ("--C-", 1);
    chain (1).isChainDirty = false;
    fx().UpdatePresetLabelText (0, "Warm", false);
    fx().UpdatePresetLabelText (1, "Cold", false);
    section->calls.Take();

    // The section changes its own effects before it asks the host, so the host does not report the
    // swap back. On undo and redo the host starts it, and then the module has to be told.
    section->Swap (0, 1);
    EXPECT_EQ (Slots (0), "--C-");
    EXPECT_EQ (Slots (1), "AB--");
    EXPECT_TRUE (chain (1).isChainDirty);
    EXPECT_FALSE (chain (0).isChainDirty);
    EXPECT_EQ (LabelText (0), "Cold");
    EXPECT_EQ (LabelText (3), "Warm *");
    EXPECT_TRUE (chain (1).chainComp->isParentOf (&PanelOf (Effect ('A'))));
    EXPECT_THAT (section->calls.Take(), IsEmpty());
    EXPECT_EQ (history().getUndoDescription(), "Swap Effect Chains");

    history().undo();
    EXPECT_EQ (Slots (0), "AB--");
    EXPECT_THAT (section->calls.Take(), ElementsAre ("swapped 0 1"));
    history().redo();
    EXPECT_THAT (section->calls.Take(), ElementsAre ("swapped 0 1"));

    // The same chain twice, an index past the last of two chains and a negative index are all
    // refused.
    for (const auto& [a, b] : { std::pair (0, 0), std::pair (0, 2), std::pair (-1, 1) })
        host().ModuleFxContainer_SwapEffectChains (section, a, b);

    EXPECT_EQ (Slots (1), "AB--");
}

TEST_F (EffectUndo, CopyingSettingsGoesOnlyBetweenEffectsOfOneKindAndUndoes)
{
    auto& source = Add (TestSection::delayType, 0, 0);
    auto& destination = Add (TestSection::delayType, 0, 1);
    auto& other = Add (TestSection::driveType, 0, 2);
    SetAmount (source, 0.9);
    SetAmount (destination, 0.1);
    SetAmount (other, 0.3);

    // The effects are of different types, so the call must change nothing.
    host().ModuleFxContainer_CopyEffectSettings (section, source.instanceID.getRawData(),
                                                 other.instanceID.getRawData());
    EXPECT_DOUBLE_EQ (other.amount->value, 0.3);

    host().ModuleFxContainer_CopyEffectSettings (section, source.instanceID.getRawData(),
                                                 destination.instanceID.getRawData());
    EXPECT_DOUBLE_EQ (destination.amount->value, 0.9);
    // What is copied are settings, not identity: the control keeps the name that holds its own
    // effect's id.
    EXPECT_EQ (ControlOf<PSComponent> (*destination.amount).GetName(), juce::String (destination.amount->name));

    history().undo();
    EXPECT_DOUBLE_EQ (destination.amount->value, 0.1);
    history().redo();
    EXPECT_DOUBLE_EQ (destination.amount->value, 0.9);
}

TEST_F (EffectUndo, DeletingAnEffectDropsItsMappingsAndUndoGivesTheNewControlTheController)
{
    auto& effect = Name (Add (TestSection::delayType, 0, 0), 'A');
    effect.amount->isMPECapable = 1;
    // Refers to a control that the removal frees, so it must not be used after that. The
    // controller mapping knows the control by name, the MPE mapping by pointer.
    auto& knob = ControlOf<PSComponent> (*effect.amount);
    ControlMapping::MapData record;
    record.controlName = knob.GetName();
    record.SetSource ({ ControlMapping::Kind::controller, 7 });
    core().mappingManager->AddMapping (record);
    core().mpeManager->AddOrUpdateMapping (&knob, TMPEMapping::For (knob), false);

    section->Remove (Effect ('A'));
    EXPECT_THAT (core().mappingManager->GetMappings(), IsEmpty());
    EXPECT_EQ (core().mpeManager->GetNumMappings(), 0);
    TMPEMapping found;

    history().undo();
    ASSERT_EQ (Slots (0), "A---");
    ASSERT_EQ (core().mappingManager->GetMappings().size(), 1u);

    // Controller 7 at 127, its highest value, drives the remade knob to the top of its range,
    // which shows that the mapping reaches the new control and not just that a record exists.
    OnOtherThread ([&] { RunBlock (MidiAt (0, juce::MidiMessage::controllerEvent (1, 7, 127)), 16); });
    ASSERT_TRUE (WaitUntil ([&] { return AmountOf ('A') > 0.99; }));
    EXPECT_TRUE (core().mpeManager->GetItem (&ControlOf<PSComponent> (*Effect ('A').amount), found));
}

TEST_F (EffectUndo, ALongRandomRunUndoesAndRedoesToTheSameSlotsValuesAndCalls)
{
    // The standard fixes the numbers this generator gives for a seed, so the draws repeat from run
    // to run, although the ids are new each time.
    std::mt19937 random (14);
    // The first picture is the empty section, the state that undoing every step must reach.
    std::vector<Picture> pictures { Take() };

    for (int step = 0; step < 200; ++step)
    {
        const auto effects = section->Effects();
        auto* any = effects.empty() ? nullptr : effects[random() % effects.size()];
        const int chainIndex = (int) (random() % 2);

        const auto shown = section->InChain (0);
        auto* other = effects.empty() ? nullptr : effects[random() % effects.size()];

        // Without effects the only possible step is to add one, which also keeps the null pointers
        // out of the other cases.
        switch (any == nullptr ? 0 : random() % 7)
        {
            case 0:
                if (chain (chainIndex).FirstEmptySlot() >= 0)
                    Add (random() % 2 ? TestSection::delayType : TestSection::driveType, chainIndex, -1);

                break;
            case 1: section->Remove (*any); break;
            // Offsets from -2 to 2, so moves by nothing and beyond an end occur as well.
            case 2: host().ModuleFxContainer_MoveEffect (any, (int) (random() % 5) - 2, section); break;
            case 3: section->MoveEffect (any->instanceID.getRawData(), chainIndex, -1); break;
            case 4:
                host().ModuleFxContainer_CopyEffectSettings (section, any->instanceID.getRawData(),
                                                             other->instanceID.getRawData());
                break;
            case 5:
                // By its handle, as the user drags: only the chain that is shown can be reached.
                if (! shown.empty())
                    Drag (Spot (PanelOf (*shown[random() % shown.size()]), { 90, 10 }),
                          { ((int) (random() % 7) - 3) * TestSection::panelWidth, 0 });

                break;
            default: section->Swap (0, 1); break;
        }

        // Closes the step. After n accepted steps the history holds n entries and pictures n + 1,
        // counting the empty start. If the history is shorter than pictures, the step added no
        // entry and the state must equal the last picture.
        history().beginNewTransaction();

        // A step that was refused leaves nothing to undo, and nothing changed.
        if ((size_t) history().getUndoDescriptions().size() < pictures.size())
            ASSERT_EQ (Take(), pictures.back()) << "step " << step;
        else
            pictures.push_back (Take());
    }

    // Starts at the last picture but one, since the last one is the present state.
    for (auto picture = pictures.rbegin() + 1; picture != pictures.rend(); ++picture)
    {
        history().undo();
        ASSERT_EQ (Take(), *picture) << "before step " << (pictures.rend() - picture - 1);
    }

    for (const auto& picture : pictures)
    {
        ASSERT_EQ (Take(), picture);
        // On the last round nothing is left to redo, and the check after the loop shows that this
        // extra call changes nothing.
        history().redo();
    }

    EXPECT_EQ (Take(), pictures.back());
}

TEST_F (EffectUndo, EffectsThatALoadingPresetAddsAndDeletesMakeNoUndoSteps)
{
    Fill ("A---");
    history().clearUndoHistory();
    gui().presetManager->bLoadingPreset = true;

    Name (Add (TestSection::driveType, 0, 1), 'B');
    section->Remove (Effect ('A'));
    // The flag is set by hand in place of a real load, and covers one addition and one removal.
    gui().presetManager->bLoadingPreset = false;

    EXPECT_EQ (Slots (0), "-B--");
    EXPECT_FALSE (history().canUndo());
}

TEST_F (EffectUndo, ADeletionWhileShuttingDownRecordsNothingAndLeavesTheMappings)
{
    auto& effect = Name (Add (TestSection::delayType, 0, 0), 'A');
    ControlMapping::MapData record;
    record.controlName = ControlOf<PSComponent> (*effect.amount).GetName();
    record.SetSource ({ ControlMapping::Kind::controller, 7 });
    core().mappingManager->AddMapping (record);
    // Drops the step made by adding the effect, so canUndo speaks for the removal alone.
    history().clearUndoHistory();
    gui().bShuttingDown = true;

    section->Remove (effect);
    gui().bShuttingDown = false;

    EXPECT_EQ (Slots (0), "----");
    EXPECT_FALSE (history().canUndo());
    // The same removal outside shutdown drops the mapping; here it has to stay.
    EXPECT_EQ (core().mappingManager->GetMappings().size(), 1u);
}
