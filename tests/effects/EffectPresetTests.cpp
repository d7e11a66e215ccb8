/*
 * Checks that effects survive being saved and loaded, as part of a whole preset tree and as single
 * chain files, and that names, edited marks and undo steps follow. Save and Load go through the
 * panel in memory, while SaveChainAs works the dialog in the editor and LoadChainPreset reads the
 * file back. In both cases the test section rebuilds its effects from its own state, and the host
 * adds values, slots and labels. Letters given by Fill stand for effect ids, so a pattern such as
 * "AB--" matches only if the ids came back too.
 */
#include "EffectsFixture.h"

#include "gui/SafeMsgDialog.h"
#include "platform/Opener.h"
#include "support/SafeNames.h"

class EffectPresets : public Effects
{
protected:
    juce::ValueTree Save()
    {
        juce::ValueTree tree ("pd");
        panel().SaveToPresetTree (tree);
        return tree;
    }

    void Load (const juce::ValueTree& tree)
    {
        panel().LoadFromPresetTree (tree);
        // Work that the load posted is done before returning, so a test can check the outcome at
        // once.
        DeliverMessages();
    }

    /** Types the name into the box that the module's request opens, and confirms it. */
    void SaveChainAs (const juce::String& name)
    {
        host().ModuleFxContainer_OnSaveEffectPresetRequested (section, 0);
        auto* field = FindWidget<juce::TextEditor> (editor());
        // A fatal assertion in a helper leaves only the helper; the calling test goes on.
        ASSERT_NE (field, nullptr);
        field->setText (name);
        // If the file exists this opens a question instead of writing, and the test has to answer
        // it.
        ASSERT_TRUE (ClickButton (editor(), "Save"));
    }

    static juce::File ChainFile (const juce::String& stem)
    {
        return LiteralChild (PSFxContainer::GetEffectChainFolder(), stem + ".fxc");
    }

    // Returned as a copy, so a result taken before a change can be compared with one taken after
    // it.
    std::vector<juce::Uuid> IDs (int chainIndex) { return chain (chainIndex).slotUuids; }
};

TEST_F (EffectPresets, APresetBringsBackTheEffectsTheirValuesLabelsAndMarks)
{
    Fill ("AB--");
    Fill ("C---", 1, TestSection::driveType);
    SetAmount (Effect ('A'), 0.2);
    SetAmount (Effect ('C'), 0.7);
    fx().UpdatePresetLabelText (0, "Warm", false);
    // The label text is made from the name and the mark, so the mark is cleared first. Chain 0
    // keeps the mark that adding its effects set and reads "Warm *", while chain 1 reads "Cold".
    chain (1).isChainDirty = false;
    fx().UpdatePresetLabelText (1, "Cold", false);
    const auto saved = Save();
    const auto before = std::pair (IDs (0), IDs (1));

    section->Remove (Effect ('B'));
    SetAmount (Effect ('A'), 0.9);
    fx().UpdatePresetLabelText (1, "Other", false);
    // Loading removes the present effects and makes them again with the same ids and so the same
    // control names. With this off the old controls stay alive, and two controls would compete for
    // one name.
    section->freesControls = false;
    Load (saved);

    EXPECT_EQ (std::pair (IDs (0), IDs (1)), before);
    // A remade effect starts at a value derived from its id, so 0.2 has to come from the preset.
    EXPECT_DOUBLE_EQ (AmountOf ('A'), 0.2);
    EXPECT_DOUBLE_EQ (AmountOf ('C'), 0.7);
    EXPECT_EQ (LabelText (0), "Warm *");
    // Label 3 carries the name of chain 1, label 0 that of chain 0.
    EXPECT_EQ (LabelText (3), "Cold");
    EXPECT_TRUE (chain (0).isChainDirty);
    EXPECT_FALSE (chain (1).isChainDirty);
    EXPECT_EQ (PanelOf (Effect ('B')).getX(), TestSection::panelWidth);
    EXPECT_TRUE (PanelOf (Effect ('B')).isShowing());

    // The kept panel of the first Drive to go is out of reach by name, so the name leads to the new control.
    EXPECT_EQ (&ControlNamed<PSComponent> (Effect ('C').amount->name), &ControlOf<PSComponent> (*Effect ('C').amount));
}

TEST_F (EffectPresets, APresetWithoutEffectsClearsEveryChainAndLockedEffectsStayAsTheyAre)
{
    // Saved before there are effects, so the tree has no entry for effect controls but still has
    // one for the header.
    const auto empty = Save();
    EXPECT_FALSE (empty.getChildWithName ("fxModuleChildren").isValid());
    EXPECT_TRUE (empty.getChildWithName ("fxContainer").getChildWithName ("Fx Container Header").isValid());
    Fill ("AB--");
    fx().UpdatePresetLabelText (0, "Warm", false);

    host().ModuleFxContainer_LockEffects (section, true);
    // Empties the record, so the check below sees only what the load causes.
    section->calls.Take();
    Load (empty);
    EXPECT_EQ (Slots (0), "AB--");
    EXPECT_THAT (section->calls.Take(), IsEmpty());

    host().ModuleFxContainer_LockEffects (section, false);
    Load (empty);
    EXPECT_EQ (Slots (0), "----");
    EXPECT_EQ (LabelText (0), PSFxContainer::defaultPresetLabelText);
    EXPECT_FALSE (chain (0).isChainDirty);
}

TEST_F (EffectPresets, AKeptPanelsControlsAreRenamedOnceSoThatNamesLeadToTheEffectThatIsThere)
{
    auto& effect = Name (Add (TestSection::delayType, 0, 0), 'A');
    const juce::String name = effect.amount->name;
    auto& kept = ControlOf<PSComponent> (*effect.amount);

    // Leaves the knob's control alive after the removal, which keeps the reference above valid for
    // the rest of the test.
    section->freesControls = false;
    section->Remove (effect);
    section->freesControls = true;
    EXPECT_EQ (kept.GetName(), "cached:" + name);

    // Undo makes the effect again with its id, and so with the same names.
    history().undo();
    EXPECT_EQ (&ControlNamed<PSComponent> (name), &ControlOf<PSComponent> (*Effect ('A').amount));

    // The load replaces the effect once more. The control kept from the first removal already has
    // its prefix and must not get a second one.
    Load (Save());
    EXPECT_EQ (kept.GetName(), "cached:" + name);
    EXPECT_EQ (&ControlNamed<PSComponent> (name), &ControlOf<PSComponent> (*Effect ('A').amount));
}

TEST_F (EffectPresets, AChainPresetWithoutEffectsTouchesOnlyTheChainItLoadsInto)
{
    SaveChainAs ("Empty");
    ASSERT_FALSE (ReadValueTree (ChainFile ("Empty")).getChildWithName ("fxModuleChildren").isValid());

    // Gives the other chain a mark and a name that the load has to leave alone.
    chain (1).isChainDirty = true;
    fx().UpdatePresetLabelText (1, "Cold", false);
    Fill ("A---");
    history().clearUndoHistory();

    fx().LoadChainPreset (ChainFile ("Empty"));
    EXPECT_EQ (Slots (0), "----");
    EXPECT_EQ (LabelText (0), "Empty");
    EXPECT_FALSE (chain (0).isChainDirty);
    EXPECT_EQ (LabelText (3), "Cold *");
    EXPECT_TRUE (chain (1).isChainDirty);

    history().undo();
    EXPECT_EQ (Slots (0), "A---");
}

TEST_F (EffectPresets, AChainSavedFromOnePlaceLoadsIntoAnotherWithFreshIdsAsOneStep)
{
    Fill ("-AB-", 1);
    SetAmount (Effect ('A'), 0.3);
    section->activeChain = 1;
    // The module's active chain and the chain the host shows are held separately, so both are set
    // before saving.
    host().ModuleFxContainer_SetVisibleEffectChain (1, section);
    SaveChainAs ("Warm");
    ASSERT_TRUE (ChainFile ("Warm").existsAsFile());
    EXPECT_EQ (LabelText (3), "Warm");
    EXPECT_FALSE (chain (1).isChainDirty);

    host().ModuleFxContainer_SetVisibleEffectChain (0, section);
    history().clearUndoHistory();
    fx().LoadChainPreset (ChainFile ("Warm"));

    const auto loaded = section->InChain (0);
    ASSERT_EQ (loaded.size(), 2u);
    EXPECT_EQ (Slots (1), "-AB-");
    // Two of the four slots are empty, so the two loaded effects fill the rest.
    EXPECT_EQ (std::ranges::count (IDs (0), juce::Uuid::null()), 2);

    // Empty slots share the null id and are passed over; a real id from chain 1 must not turn up
    // in chain 0.
    for (const auto& id : IDs (0))
        EXPECT_TRUE (id.isNull() || std::ranges::count (IDs (1), id) == 0);

    EXPECT_DOUBLE_EQ (loaded[0]->amount->value, 0.3);
    // The section's ChangeInstanceID leaves knob names alone, so a control name with the new id
    // shows that the host renamed the control.
    EXPECT_TRUE (
        ControlOf<PSComponent> (*loaded[0]->amount).GetName().contains (loaded[0]->instanceID.toDashedString()));
    EXPECT_EQ (LabelText (0), "Warm");
    EXPECT_EQ (history().getUndoDescriptions(), juce::StringArray ("Load Effect Chain"));

    // Redo has to bring back these same ids. A second set of fresh ones would break later steps
    // that refer to the effects by id.
    const auto ids = IDs (0);
    history().undo();
    EXPECT_EQ (Slots (0), "----");
    history().redo();
    ASSERT_EQ (IDs (0), ids);
    EXPECT_DOUBLE_EQ (section->InChain (0)[0]->amount->value, 0.3);
}

TEST_F (EffectPresets, NamesStayInTheFolderAndAnExistingFileIsOnlyReplacedWhenTheUserSaysSo)
{
    Fill ("A---");
    // The text from the last dot on is dropped before ".fxc" is added: ".." gives "..fxc", "~"
    // gives "~.fxc" and "Bright.old" gives "Bright.fxc", while ".hidden" has nothing left. That
    // makes three files.
    for (const auto* name : { "..", "~", ".hidden", "Bright.old" })
        SaveChainAs (name);

    // Only a name that is nothing before its last dot saves nothing; the rest stay literally in the folder.
    EXPECT_EQ (PSFxContainer::GetChainPresetFiles().size(), 3);
    EXPECT_TRUE (ChainFile (".").existsAsFile());
    EXPECT_TRUE (ChainFile ("~").existsAsFile());
    const auto first = BytesOf (ChainFile ("Bright"));

    // Adds to the chain rather than replacing it, so the second save holds A and B and its bytes
    // differ from the first.
    Fill ("-B--");
    SaveChainAs ("Bright");
    EXPECT_TRUE (fx().overwriteChainDialog->GetMessage().contains ("'Bright'"));
    ASSERT_TRUE (ClickButton (editor(), "No"));
    EXPECT_EQ (BytesOf (ChainFile ("Bright")), first);

    SaveChainAs ("Bright");
    ASSERT_TRUE (ClickButton (editor(), "Yes"));
    EXPECT_NE (BytesOf (ChainFile ("Bright")), first);
}

TEST_F (EffectPresets, ADamagedFileOrAFailedSaveLeavesTheChainAsItWas)
{
    Fill ("AB--");
    fx().UpdatePresetLabelText (0, "Warm", false);
    // The load must find out that the file cannot be read before it touches the chain: slots,
    // label and mark stay, and the module is not called.
    const auto damaged = WriteFile (ChainFile ("Damaged"), "not a value tree");
    section->calls.Take();

    fx().LoadChainPreset (damaged);
    EXPECT_EQ (Slots (0), "AB--");
    EXPECT_EQ (LabelText (0), "Warm *");
    EXPECT_TRUE (chain (0).isChainDirty);
    EXPECT_THAT (section->calls.Take(), IsEmpty());

    // A folder where the file should go cannot be replaced, and the user is told, whether the name was new or the
    // existing file was to be replaced.
    ASSERT_TRUE (ChainFile ("Blocked").createDirectory());
    SaveChainAs ("Blocked");
    // The failure message arrives through the message queue, not within the click.
    DeliverMessages();
    EXPECT_EQ (fx().overwriteChainDialog->GetDialogId(), "chain_save_failed");
    EXPECT_TRUE (fx().overwriteChainDialog->GetMessage().contains ("'Blocked' could not be saved"));
    ASSERT_TRUE (ClickButton (editor(), "OK"));
    EXPECT_EQ (LabelText (0), "Warm *");
    EXPECT_TRUE (chain (0).isChainDirty);

    WriteFile (ChainFile ("Full"), "an older chain");
    SaveChainAs ("Full");
    {
        // Lasts to the end of the block, so it covers the replacing write but not the reading of
        // the file afterwards.
        const FullDisk full;
        ASSERT_TRUE (ClickButton (editor(), "Yes"));
        DeliverMessages();
    }

    EXPECT_EQ (fx().overwriteChainDialog->GetDialogId(), "chain_save_failed");
    // The old contents must still be there after a write that failed halfway through replacing
    // them.
    EXPECT_EQ (BytesOf (ChainFile ("Full")), Bytes ("an older chain"));
    EXPECT_TRUE (chain (0).isChainDirty);
}

TEST_F (EffectPresets, TheMenuListsTheFilesByNameManageShowsTheFirstAndNewEmptiesTheChainAsOneStep)
{
    juce::StringArray shown;
    SetOpener (
        [&] (const juce::String& target)
        {
            shown.add (target);
            return true;
        });
    // The opener refers to local variables of this test, so it has to be taken away again on every
    // way out.
    const juce::ScopeGuard restore { [] { SetOpener ({}); } };
    const auto manage = [&]
    {
        // The count beforehand lets the second call wait for a new entry instead of being
        // satisfied by the first.
        const int before = shown.size();
        host().ModuleFxContainer_OnLoadEffectPresetRequested (section, section->header);
        ASSERT_TRUE (WaitUntil ([] { return ! MenuItems().isEmpty(); }));
        ASSERT_TRUE (ChooseMenuItem ("Manage..."));
        ASSERT_TRUE (WaitUntil ([&] { return shown.size() > before; }));
    };

    // Without files the folder itself is shown, and with them the folder with the first one selected.
    manage();
    EXPECT_EQ (shown, juce::StringArray (PSFxContainer::GetEffectChainFolder().getFullPathName()));

    // Written out of order, so the order in the menu and the file picked by Manage come from
    // sorting.
    for (const auto* stem : { "b", "A", "c" })
        WriteFile (ChainFile (stem), "x");

    manage();
    EXPECT_EQ (shown[1], ChainFile ("A").getFullPathName());

    Fill ("AB--");
    history().clearUndoHistory();
    host().ModuleFxContainer_OnLoadEffectPresetRequested (section, section->header);
    ASSERT_TRUE (WaitUntil ([] { return ! MenuItems().isEmpty(); }));
    EXPECT_EQ (MenuItems(), juce::StringArray ("New", "Save As...", "Manage...", "A", "b", "c"));

    ASSERT_TRUE (ChooseMenuItem ("New"));
    // StartNewChain removes A and B one by one, yet both belong to a single undo step.
    ASSERT_TRUE (WaitUntil ([&] { return Slots (0) == "----"; }));
    EXPECT_EQ (history().getUndoDescriptions(), juce::StringArray ("New Effect Chain"));
    EXPECT_EQ (LabelText (0), PSFxContainer::defaultPresetLabelText);

    history().undo();
    EXPECT_EQ (Slots (0), "AB--");
}

TEST_F (EffectPresets, LabelsCarryTheEditedMarkAndUndoTheirNames)
{
    // A chain without a name shows the default text, with no star even when it is marked as
    // edited.
    chain (0).isChainDirty = true;
    fx().UpdatePresetLabelText (0, "", true);
    EXPECT_EQ (LabelText (0), PSFxContainer::defaultPresetLabelText);

    // Separates the default name from "Warm", so one undo goes back exactly that far.
    history().beginNewTransaction();
    fx().UpdatePresetLabelText (0, "Warm", true);
    EXPECT_EQ (LabelText (0), "Warm *");
    chain (0).isChainDirty = false;
    // Refreshes the star alone; the name stays.
    fx().UpdatePresetLabelTextDirtyStatus (0);
    EXPECT_EQ (LabelText (0), "Warm");

    history().undo();
    EXPECT_EQ (LabelText (0), PSFxContainer::defaultPresetLabelText);
    history().redo();
    EXPECT_EQ (LabelText (0), "Warm");

    // A control that changes on the audio thread marks its chain a moment later.
    OnOtherThread (
        [&]
        {
            host().ModuleFxContainer_NotifyOfEffectModuleControlChange (section, 0, nullptr, nullptr, 0, 0.0, 0, 0, 0,
                                                                        nullptr);
        });
    ASSERT_TRUE (WaitUntil ([&] { return LabelText (0) == "Warm *"; }));
}
