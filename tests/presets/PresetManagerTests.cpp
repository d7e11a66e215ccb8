/*
 * Runs the preset manager on a real workbench and checks what reaches the knobs, the mappings, the
 * files, the lists and the dialogs. The usual path is to put the sound in a known state, save or
 * load, and then compare curPreset, bPresetDirty, the undo history and the file's bytes. Saves
 * arrive by a direct call, the save dialog, the keyboard or the module's host call, and a full
 * disk or damaged files make them and the loads fail. Dialogs and lists are looked at after
 * DeliverMessages, while a few checks leave it out on purpose to prove that something happens at
 * once.
 */
#include "HostileTrees.h"
#include "PresetFixture.h"

#include "gui/PSToolTip.h"
#include "presets/PresetFiles.h"
#include "support/BoundedValueTree.h"
#include "toolbar/PSToolbar.h"
#include "toolbar/ToolbarItemIDs.h"
#include "toolbar/ToolbarTempoControl.h"

namespace
{
using Presets = PresetFixture;

// The global flag decides who owns the mapping: a preset one is replaced by a load and dropped by
// a blank preset, while a global one outlives both.
ControlMapping::MapData Mapping (const juce::String& control, int controller, bool global)
{
    ControlMapping::MapData record;
    record.controlName = control;
    record.SetSource ({ ControlMapping::Kind::controller, controller });
    record.isGlobal = global;
    return record;
}

// Joins name and scope into one string, so a single comparison covers both: a global mapping of
// Volume reads "Volume global".
std::vector<juce::String> MappedControls (const ControlMappingManager& manager)
{
    std::vector<juce::String> names;

    for (const auto& mapping : manager.GetMappings())
        names.push_back (mapping.GetData().controlName + (mapping.GetData().isGlobal ? " global" : " preset"));

    return names;
}
}

TEST_F (Presets, ASavedPresetBringsBackAllItHoldsAndLeavesTheGlobalMappings)
{
    Edit (cutoff, -40);
    // Read back from the knob instead of worked out from the 40 pixels, so the test does not
    // depend on how far a drag turns it.
    const double savedCutoff = Knob (cutoff).getValue();
    instrument().state = "saved state";
    core().tempo = 97.0;
    mpe().AddOrUpdateMapping (&Knob (volume), TMPEParamType::timbre, TMPEPolarity::bipolar, TMPERelativeMode::absolute);
    mappings().AddMapping (Mapping ("Cutoff", 20, false));
    mappings().AddMapping (Mapping ("Volume", 7, true));
    DeliverMessages();
    const auto saved = SaveAs ("Mine", "Leads", "Bright");

    EXPECT_FALSE (gui().bPresetDirty) << "saving makes the preset clean";
    EXPECT_TRUE (juce::File (saved.location).existsAsFile());

    // Each thing that was saved now gets another value, so nothing can pass the checks below just
    // by having been left alone. The tempo, for one, goes from 97 to 140 and has to come back to
    // 97.
    Edit (cutoff, 30);
    Edit (volume, -20);
    instrument().state = "changed";
    core().tempo = 140.0;
    mpe().Clear (false);
    mappings().ClearMappings (false);
    mappings().AddMapping (Mapping ("Volume", 7, true));
    // This mapping belongs to the state being left, so the load must remove it. Volume on
    // controller 7 is global and stays, and Cutoff on controller 20 comes back from the file.
    mappings().AddMapping (Mapping ("Volume", 30, false));
    ASSERT_TRUE (gui().bPresetDirty);

    ASSERT_TRUE (Load (saved.location));

    EXPECT_DOUBLE_EQ (Knob (cutoff).getValue(), savedCutoff);
    // Volume was first moved after the save, so the file holds its untouched 0.0.
    EXPECT_DOUBLE_EQ (Knob (volume).getValue(), 0.0);
    EXPECT_EQ (instrument().state, "saved state");
    EXPECT_DOUBLE_EQ (core().tempo.load(), 97.0);
    TMPEMapping restored;
    ASSERT_TRUE (mpe().GetItem (&Knob (volume), restored));
    EXPECT_EQ (restored.paramType, TMPEParamType::timbre);
    EXPECT_TRUE (restored.IsBipolar());
    EXPECT_THAT (MappedControls (mappings()), testing::UnorderedElementsAre ("Volume global", "Cutoff preset"));
    // The history must go with the old preset, or an undo would apply its edits to the new one.
    EXPECT_FALSE (gui().undoManager.canUndo());
    EXPECT_FALSE (gui().bPresetDirty);
    EXPECT_EQ (manager().curPreset.presetID, saved.presetID);
    EXPECT_EQ (manager().curPreset.name, "Bright");
}

TEST_F (Presets, ALoadOpensNoValueBubblesButLeavesThemWorkingAfterwards)
{
    // Without this preference no bubble would open at all, and the count of zero below would prove
    // nothing.
    prefs().bShowTooltipsWhenAdjustingAControl = true;
    Edit (cutoff, -40);
    const auto saved = SaveAs ("Mine", "Leads", "Bright");
    // Moves the knob away from the saved value, so that the load really has to turn it. The
    // bubbles opened up to here are then removed, and the count starts from none.
    Knob (cutoff).RestoreValue (0.0);
    DeliverMessages();
    gui().tooltipManager.RemoveAll();

    // A bubble joins the interface at once, and shows itself at its first look at the value.
    const auto numBubbles = [this]
    {
        const auto& children = gui().getChildren();
        return std::count_if (children.begin(), children.end(),
                              [] (auto* child) { return dynamic_cast<PSToolTip*> (child) != nullptr; });
    };

    ASSERT_TRUE (Load (saved.location));
    EXPECT_NE (Knob (cutoff).getValue(), 0.0);
    EXPECT_EQ (numBubbles(), 0) << "the preset moved the knob, the user did not";

    // Nothing is delivered between the change and the count, so whatever held bubbles back must
    // have ended together with the load.
    Knob (cutoff).RestoreValue (0.5);
    EXPECT_EQ (numBubbles(), 1);
}

TEST_F (Presets, AClosedValueBubbleIsFreedThoughPresetsLoadMoreOftenThanBubblesAreCleanedUp)
{
    prefs().bShowTooltipsWhenAdjustingAControl = true;
    Edit (cutoff, -40);
    const auto saved = SaveAs ("Mine", "Leads", "Bright");
    ASSERT_TRUE (Load (saved.location));
    Knob (cutoff).RestoreValue (0.25);
    ASSERT_TRUE (WaitUntil ([this] { return FindWidget<PSToolTip> (gui()) != nullptr; }))
        << "a value that moves opens a bubble";
    // A SafePointer turns null when its component is deleted, which tells a bubble that was freed
    // from one that was merely taken off the interface.
    const juce::Component::SafePointer<PSToolTip> bubble (FindWidget<PSToolTip> (gui()));
    // Closed can mean either state: already deleted, or still alive without a parent. The loop
    // below deals with the second.
    ASSERT_TRUE (WaitUntil ([&] { return bubble == nullptr || bubble->getParentComponent() == nullptr; }))
        << "the bubble fades when the value rests";

    // A load a second, as when a musician steps through presets or a host restores states: a bubble kept until the
    // loads pause would be one more kept for each control touched in between.
    for (int load = 0; load < 15 && bubble != nullptr; ++load)
    {
        ASSERT_TRUE (Load (saved.location));
        // Running out of time is no failure here, it just leads to the next load. The check after
        // the loop decides, once the bubble is gone or 15 loads have been made.
        std::ignore = WaitUntil ([&] { return bubble == nullptr; }, 1000);
    }

    EXPECT_EQ (bubble, nullptr);
}

TEST_F (Presets, APresetsTempoShowsOnTheToolbarTheMomentItLoadsOrIsCleared)
{
    auto* tempoItem = gui().toolbar->FindItemAs<ToolbarTempoControl> (ToolbarItemIDs::tempo);
    ASSERT_NE (tempoItem, nullptr);

    // Only tempi from 1 to 450 are taken.
    for (const auto& [stored, shown] :
         { std::pair { 0.5, "120.00" }, { 450.0, "450.00" }, { 451.0, "450.00" }, { 1.0, "1.00" } })
    {
        auto tree = ReadValueTree (FactoryPresetFile ("Core/Pads/Glass"));
        tree.setProperty ("standaloneTempo", stored, nullptr);
        const auto file = WriteFile (folders / "tempo.nbvexpreset", ValueTreeToBytes (tree));

        // Calls the manager directly, since the fixture's Load would deliver messages before the
        // label is read. The toolbar has to be right by the time LoadPreset returns.
        ASSERT_TRUE (manager().LoadPreset (file.getFullPathName(), false));
        EXPECT_EQ (tempoItem->tempoLabel.getText(), shown) << stored;
        DeliverMessages();
    }

    manager().ClearPreset();
    EXPECT_EQ (tempoItem->tempoLabel.getText(), "120.00") << "a blank preset has the tempo of a new one";
}

TEST_F (Presets, TheFileHoldsTheHeaderAndEverySectionOnce)
{
    auto record = Record ("Mine", "Leads", "Keys");
    record.optionalKeywords = "warm wide";
    // With false as the second argument the save writes the file but leaves the database and the
    // current preset alone.
    ASSERT_TRUE (manager().SavePreset (record, false, true));

    const auto tree = ReadValueTree (juce::File (record.location));
    ASSERT_TRUE (tree.hasType ("main"));
    EXPECT_EQ ((int) tree["preset_File_Version"], 1);
    EXPECT_EQ (tree["presetName"].toString(), "Keys");
    EXPECT_EQ ((int) tree["presetType"], presetTypeInstrument);
    EXPECT_EQ (tree["optionalKeywords"].toString(), "warm wide");
    EXPECT_TRUE (tree.hasProperty ("standaloneTempo"));

    for (const auto* section : { "pd", "mpe", "mappings" })
        EXPECT_TRUE (tree.getChildWithName (section).isValid()) << section;

    EXPECT_TRUE (tree.getChildWithName ("mpe").getChildWithName ("controls").isValid());
    EXPECT_TRUE (manager().curPreset.location.isEmpty()) << "without the database nothing else changes";
}

TEST_F (Presets, ListChangesKeepAnEditAndTheNextLoadAsks)
{
    // The list of all presets is needed, because the names looked up here come from it by index.
    Choose (ALL_CATEGORY);
    manager().LoadPreset (manager().GetPresetIndexFromName ("Glass"));
    DeliverMessages();
    ASSERT_EQ (manager().curPreset.name, "Glass");

    Edit (cutoff);
    ASSERT_TRUE (gui().bPresetDirty);

    // Searching, starring and rescanning each rebuild or touch the list that holds the current
    // preset. None of them may load it again, as that would wipe out the edit.
    manager().SetSearchString ("a");
    DeliverMessages();
    zePresetDB->SetFavorite (manager().curPreset.presetID, true);
    DeliverMessages();
    manager().SetSearchString ({});
    Rescan();
    EXPECT_TRUE (gui().bPresetDirty) << "searching, starring and refreshing changed no sound";

    // The question comes up when this preference is on and the current preset has unsaved edits.
    prefs().bAskToSave = true;
    const double edited = Knob (cutoff).getValue();
    manager().LoadPreset (manager().GetPresetIndexFromName ("Warm"));
    DeliverMessages();
    ASSERT_EQ (manager().msgDialog.GetDialogId(), "load");

    // Cancel gives up the load as well as the save, so the edit, the mark and the current preset
    // all have to be as they were.
    ASSERT_TRUE (ClickButton (gui(), "Cancel"));
    Settle();
    EXPECT_TRUE (gui().bPresetDirty);
    EXPECT_EQ (manager().curPreset.name, "Glass");
    EXPECT_DOUBLE_EQ (Knob (cutoff).getValue(), edited);

    manager().LoadPreset (manager().GetPresetIndexFromName ("Warm"));
    DeliverMessages();
    // Yes does not load yet. It opens the save window, and the load of Warm waits until that
    // window has saved.
    ASSERT_TRUE (ClickButton (gui(), "Yes"));
    DeliverMessages();
    ASSERT_TRUE (saveWindow().IsOpen());

    saveWindow().collectionBox.setText ("Mine", juce::dontSendNotification);
    saveWindow().categoryBox.setText ("Leads", juce::dontSendNotification);
    saveWindow().nameEditor.setText ("My Glass", false);
    ASSERT_TRUE (ClickButton (saveWindow(), "Save"));
    DeliverMessages();

    EXPECT_FALSE (saveWindow().IsOpen());
    EXPECT_TRUE (IsExistingFile (PresetManager::GetFilePathForSave ("Mine", "Leads", "My Glass", false)));
    // The waiting preset cannot be remembered by its index. In the list of all presets, Glass,
    // Sub, Warm becomes Glass, My Glass, Sub, Warm, which moves Warm from 2 to 3.
    EXPECT_EQ (manager().curPreset.name, "Warm") << "the preset that was clicked, though the save changed the list";
    EXPECT_FALSE (gui().bPresetDirty);
}

TEST_F (Presets, AnAbandonedSaveDialogLoadsNothingLater)
{
    Choose (ALL_CATEGORY);
    prefs().bAskToSave = true;
    Edit (cutoff);

    manager().LoadPreset (manager().GetPresetIndexFromName ("Warm"));
    DeliverMessages();
    ASSERT_TRUE (ClickButton (gui(), "Yes"));
    DeliverMessages();
    // Closing the window without saving has to forget the waiting load too. If loadAfterSaveID
    // stayed set, the next save, however unrelated, would go on to load Warm.
    ASSERT_TRUE (ClickButton (saveWindow(), "Cancel"));
    EXPECT_TRUE (manager().loadAfterSaveID.isEmpty());

    manager().DoSaveWindow();
    DeliverMessages();
    saveWindow().collectionBox.setText ("Mine", juce::dontSendNotification);
    saveWindow().categoryBox.setText ("Leads", juce::dontSendNotification);
    saveWindow().nameEditor.setText ("Later", false);
    ASSERT_TRUE (ClickButton (saveWindow(), "Save"));
    DeliverMessages();

    // The second save was opened on its own, so the preset it wrote stays current.
    EXPECT_EQ (manager().curPreset.name, "Later");
}

TEST_F (Presets, NoWhenAskedLoadsTheClickedPresetAndDropsTheEdit)
{
    Choose (ALL_CATEGORY);
    prefs().bAskToSave = true;
    Edit (cutoff);

    manager().LoadPreset (manager().GetPresetIndexFromName ("Sub"));
    DeliverMessages();
    ASSERT_TRUE (ClickButton (gui(), "No"));
    DeliverMessages();

    EXPECT_EQ (manager().curPreset.name, "Sub");
    EXPECT_FALSE (gui().bPresetDirty);
    // Cutoff is back at the value the clicked preset brings, so nothing of the edit was carried
    // over.
    EXPECT_DOUBLE_EQ (Knob (cutoff).getValue(), 0.0);
}

TEST_F (Presets, AFailedSaveKeepsTheOldFileItsEntryAndTheMark)
{
    auto saved = SaveAs ("Mine", "Leads", "Glass");
    const auto before = BytesOf (juce::File (saved.location));
    Edit (cutoff);
    // SaveAs has already caused a notice, so the count starts again here.
    numSavedNotices = 0;

    {
        // The disk is full for as long as this object lives. The braces end that before the retry
        // further down.
        const FullDisk full;
        EXPECT_FALSE (manager().SavePreset (saved, true, true));
    }

    DeliverMessages();
    EXPECT_EQ (BytesOf (juce::File (saved.location)), before);
    TPresetStruct listed;
    EXPECT_TRUE (zePresetDB->GetPresetByID (saved.presetID, listed));
    EXPECT_TRUE (gui().bPresetDirty);
    EXPECT_EQ (numSavedNotices, 0) << "no \"Saved\" for what was not written";

    // The same record is saved again once there is room, which shows that the failed attempt left
    // nothing behind that blocks a later one.
    EXPECT_TRUE (manager().SavePreset (saved, true, true));
    DeliverMessages();
    EXPECT_EQ (numSavedNotices, 1);
    EXPECT_FALSE (gui().bPresetDirty);

    // The save command and the toolbar hand in the current preset itself.
    ASSERT_TRUE (Load (FactoryPresetFile ("Core/Pads/Warm").getFullPathName()));
    const auto factory = manager().curPreset;
    ASSERT_TRUE (PresetDB::IsFactoryPreset (factory.location));
    Edit (cutoff);

    {
        const FullDisk full;
        // SavePreset works on a reference to curPreset here, and for a factory preset it changes
        // the location to that of the user copy. When the write fails, that change must not
        // remain.
        EXPECT_FALSE (manager().SavePreset (manager().curPreset, true, true));
    }

    EXPECT_EQ (manager().curPreset.location, factory.location)
        << "no user copy was written, so none is the current preset";
}

TEST_F (Presets, ASaveThatWritesNothingSaysSoAndKeepsTheEdit)
{
    SaveAs ("Mine", "Leads", "Glass");
    Edit (cutoff);

    // Runs one way of saving on a full disk and answers true if the message appeared, its button
    // could be clicked and the edit is still marked as unsaved.
    const auto failedSaveIsTold = [&] (const std::function<void()>& save)
    {
        {
            const FullDisk full;
            save();
            DeliverMessages();
        }

        const bool told = manager().msgDialog.GetDialogId() == "saveFailed"
                          && manager().msgDialog.GetMessage().contains ("could not be saved");
        // The click is kept in a variable of its own, so it happens even if the message was wrong.
        // Inside the final condition it could be skipped, and the dialog would stay open for the
        // next case.
        const bool answered = ClickButton (gui(), "OK");
        DeliverMessages();
        return told && answered && gui().bPresetDirty;
    };

    // The save command, for a preset that has its file, and the save dialog, for a new one.
    EXPECT_TRUE (failedSaveIsTold ([] { PressKey ("ctrl+s"); }));
    EXPECT_TRUE (failedSaveIsTold (
        [&]
        {
            manager().DoSaveWindow();
            DeliverMessages();
            saveWindow().nameEditor.setText ("Elsewhere", false);
            EXPECT_TRUE (ClickButton (saveWindow(), "Save"));
        }));

    // Once there is room again, the same command saves without a message and clears the mark.
    PressKey ("ctrl+s");
    DeliverMessages();
    EXPECT_FALSE (manager().msgDialog.IsOpen());
    EXPECT_FALSE (gui().bPresetDirty);
}

TEST_F (Presets, JunkAndCutOffFilesChangeNothing)
{
    const auto saved = SaveAs ("Mine", "Leads", "Kept");
    // The mapping and the edit give a half-finished load something to destroy: one mapping, one
    // undo step and the mark.
    mappings().AddMapping (Mapping ("Cutoff", 20, false));
    Edit (cutoff);

    const auto whole = BytesOf (juce::File (saved.location));
    const auto junk = WriteFile (folders / "junk.nbvexpreset", "just some text");
    const auto cut = WriteFile (folders / "cut.nbvexpreset", juce::MemoryBlock (whole.getData(), whole.getSize() / 2));
    // A tree of the right type with no sections in it, so the type alone must not be enough for a
    // load.
    const auto noPanel = WriteFile (folders / "empty.nbvexpreset", ValueTreeToBytes (juce::ValueTree ("main")));
    const auto tooWide = WriteFile (folders / "wide.nbvexpreset", HostileTrees::FlatPreset (10'001));

    // The files are tried one after another on the same state. Each must therefore be refused
    // before anything is cleared, or the checks for the later ones fail as well.
    for (const auto& file : { junk, cut, noPanel, tooWide })
    {
        EXPECT_FALSE (Load (file.getFullPathName())) << file.getFileName();
        EXPECT_TRUE (gui().undoManager.canUndo());
        EXPECT_TRUE (gui().bPresetDirty);
        EXPECT_EQ (mappings().GetMappings().size(), 1u);
        EXPECT_EQ (manager().curPreset.presetID, saved.presetID);
    }
}

TEST_F (Presets, SavingAnOutsideFileWritesOnlyThatFile)
{
    const auto inside = SaveAs ("Mine", "Leads", "Inside");
    const auto insideBytes = BytesOf (juce::File (inside.location));
    // An exact copy, so nothing but its path tells it from the preset in the collection. A save
    // that went by content could hit the wrong file.
    const auto outside = WriteFile (folders / "elsewhere/Outside.nbvexpreset", BytesOf (juce::File (inside.location)));

    ASSERT_TRUE (Load (outside.getFullPathName()));
    EXPECT_TRUE (manager().curPreset.presetID.isEmpty()) << "not the record of the preset loaded before";
    Rescan();
    // The edit makes the new bytes differ from the shared ones, so the comparisons below show
    // which of the two files was written.
    Edit (cutoff, -50);

    auto current = manager().curPreset;
    ASSERT_EQ (current.location, outside.getFullPathName());
    EXPECT_TRUE (manager().SavePreset (current, true, true));
    DeliverMessages();

    EXPECT_EQ (BytesOf (juce::File (inside.location)), insideBytes);
    EXPECT_NE (BytesOf (outside), insideBytes);
    EXPECT_FALSE (gui().bPresetDirty);
    EXPECT_FALSE (zePresetDB->IsFavorite (current.presetID));
}

TEST_F (Presets, NamesOfFoldersThatLeadNowhereAreRefused)
{
    // Each name is tried as the collection and as the category, since both become folders in the
    // path.
    for (const auto* folder : { "..", ".", "", "/" })
    {
        EXPECT_EQ (PresetManager::GetFilePathForSave (folder, "Leads", "Name", true), "") << folder;
        EXPECT_EQ (PresetManager::GetFilePathForSave ("Mine", folder, "Name", true), "") << folder;
    }

    // This record has a name but was never given a location, so there is nowhere to write it and
    // the save must report failure.
    TPresetStruct nowhere;
    nowhere.name = "Lost";
    EXPECT_FALSE (manager().SavePreset (nowhere, true, true));
    EXPECT_FALSE (host().PSModule_SaveUserPreset ("..", "Escape"));
    // Looks beside the user preset folder, where a path that climbed out of it could have ended
    // up.
    EXPECT_FALSE (juce::File (zePresetDB->GetUserPresetPath()).getSiblingFile ("Escape.nbvexpreset").exists());
}

TEST_F (Presets, ANameDifferingInCaseIsAnotherPreset)
{
    const auto upper = SaveAs ("Mine", "Pads", "Pad");
    const auto lower = SaveAs ("Mine", "Pads", "pad");

    EXPECT_TRUE (juce::File (upper.location).existsAsFile());
    EXPECT_TRUE (juce::File (lower.location).existsAsFile());

    Choose ("Pads");
    // Looking up by path and by ID must lead to the same entry. If paths were compared without
    // regard to case, both files could give the index of whichever is listed first.
    EXPECT_EQ (manager().GetPresetIndexFromFilePath (lower.location), manager().GetPresetIndexFromID (lower.presetID));
    EXPECT_NE (manager().GetPresetIndexFromFilePath (upper.location),
               manager().GetPresetIndexFromFilePath (lower.location));
}

TEST_F (Presets, SavingAFactoryPresetMakesAUserCopyWithItsID)
{
    Choose ("Pads");
    manager().LoadPreset (manager().GetPresetIndexFromName ("Glass"));
    DeliverMessages();
    const auto factory = manager().curPreset;
    ASSERT_TRUE (PresetDB::IsFactoryPreset (factory.location));
    const auto factoryBytes = BytesOf (juce::File (factory.location));

    // The save gets a record of its own, because it writes the new location and the
    // editedFactoryPreset flag into what it is handed. The untouched one is kept for comparison.
    auto copy = factory;
    Edit (cutoff);
    ASSERT_TRUE (manager().SavePreset (copy, true, true));
    DeliverMessages();

    EXPECT_EQ (BytesOf (juce::File (factory.location)), factoryBytes);
    EXPECT_TRUE (zePresetDB->IsUserPreset (copy.location));
    EXPECT_TRUE (copy.editedFactoryPreset);
    // The copy keeps the factory preset's ID, and that lets it stand in for the original in the
    // lists instead of appearing next to it.
    EXPECT_EQ (manager().curPreset.presetID, factory.presetID);
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Glass", "Warm" })) << "the copy takes the factory's place";
}

TEST_F (Presets, TheModuleSavesAUserPresetByCategoryAndName)
{
    Edit (cutoff);
    EXPECT_TRUE (host().PSModule_SaveUserPreset ("Leads", "From Module"));
    DeliverMessages();

    EXPECT_EQ (manager().curPreset.name, "From Module");
    EXPECT_EQ (manager().curPreset.collection, PD_USER_PRESET_FOLDER);
    EXPECT_EQ (manager().CurrentCategory (false), "Leads");
    EXPECT_FALSE (gui().bPresetDirty);

    // The module passes a category and a name but no ID. A second save under the same two must
    // find the existing preset and keep its ID, not create another.
    const auto id = manager().curPreset.presetID;
    EXPECT_TRUE (host().PSModule_SaveUserPreset ("Leads", "From Module"));
    EXPECT_EQ (manager().curPreset.presetID, id) << "saved again in its place";
    EXPECT_FALSE (host().PSModule_SaveUserPreset ("Leads", "?*/"));
}

TEST_F (Presets, ListsAreSortedFilteredAndCounted)
{
    WritePreset (FactoryPresetFile ("Core/Pads/Pad 10"));
    WritePreset (FactoryPresetFile ("Core/Pads/Pad 2"));
    WritePreset (UserPresetFile ("Extra/Pads/Wide"), "bright");
    WritePreset (UserPresetFile ("Extra/Keys/Warm Bass"));
    Rescan();

    // The three built-in rows come first in a fixed order, followed by the categories of both
    // collections in alphabetical order.
    EXPECT_EQ (manager().categoryNames,
               juce::StringArray ({ "<All Presets>", "<Favorites>", "<Recent>", "Bass", "Keys", "Pads" }));

    Choose ("Pads");
    // Natural order compares digits as numbers, so Pad 2 precedes Pad 10. Plain text order would
    // swap them, as 1 sorts before 2.
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Glass", "Pad 2", "Pad 10", "Warm", "Wide" }))
        << "one list for a category of two collections, in natural order";

    manager().SetSearchString ("bright");
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Glass", "Wide" })) << "keywords match";
    // The counts follow the search as well: Glass and Wide match, which makes 2.
    EXPECT_EQ (manager().categoryCounts[ALL_CATEGORY], 2);

    // Warm has just the first word and Sub, in the category Bass, just the second, so neither of
    // them may show up.
    manager().SetSearchString ("warm bass");
    Choose (ALL_CATEGORY);
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Warm Bass" })) << "all words in one field";

    // A search of nothing but blanks filters nothing out: three presets from the fixture and four
    // written here make 7.
    manager().SetSearchString ("   ");
    EXPECT_EQ (Names().size(), 7u);

    manager().SetSearchString ({});
    manager().ShowPresetsOfType (presetTypeEffect);
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Sub" }));
    EXPECT_FALSE (manager().categoryNames.contains ("Pads")) << "no row for a list that was filtered out";
    // The row for Pads is hidden, yet its list can still be looked up and has a valid index.
    EXPECT_GE (manager().GetCatPresetList ("Pads", false, false), 0);

    manager().ShowPresetsOfType (presetTypeAll);
    manager().SetCollection ("Extra");
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Warm Bass", "Wide" }));

    // A folder named as the list of all presets is that list: each of its presets is listed once, it has no second
    // row, and its presets count twice, once as the category's and once as all presets'.
    WritePreset (UserPresetFile ("Extra/<All Presets>/Odd"));
    Rescan();
    Choose (ALL_CATEGORY);
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Odd", "Warm Bass", "Wide" }));
    EXPECT_EQ (manager().categoryNames,
               juce::StringArray ({ "<All Presets>", "<Favorites>", "<Recent>", "Keys", "Pads" }));
    // Odd, Warm Bass and Wide are three presets, and Odd counts twice, which makes 4.
    EXPECT_EQ (manager().categoryCounts[ALL_CATEGORY], 4);
}

TEST_F (Presets, SteppingWrapsAtBothEndsAndStartsAtTheFirst)
{
    Choose ("Pads");
    // Nothing is loaded yet, so even a step backwards begins at the first preset.
    manager().GoToNextPreset (-1);
    DeliverMessages();
    EXPECT_EQ (manager().curPreset.name, "Glass");

    // Pads holds Glass and Warm. One step back from index 0 goes round to the last, and one step
    // forward from there returns to the first.
    manager().GoToNextPreset (-1);
    DeliverMessages();
    EXPECT_EQ (manager().curPreset.name, "Warm");

    manager().GoToNextPreset (1);
    DeliverMessages();
    EXPECT_EQ (manager().curPreset.name, "Glass");
    EXPECT_EQ (zePresetDB->GetRecentPresets().front().name, "Glass");
}

TEST_F (Presets, ABlankPresetHasNoMappingsCablesOrHistoryAndIsClean)
{
    Choose (ALL_CATEGORY);
    // Makes a preset current at index 0, so that the -1 checked below is a real change.
    manager().LoadPreset (0);
    DeliverMessages();
    mappings().AddMapping (Mapping ("Cutoff", 20, false));
    mappings().AddMapping (Mapping ("Volume", 7, true));
    mpe().AddOrUpdateMapping (&Knob (volume), TMPEParamType::pressure, TMPEPolarity::unipolar,
                              TMPERelativeMode::absolute);
    Edit (cutoff);
    core().tempo = 80.0;

    manager().ClearPreset();
    DeliverMessages();

    EXPECT_EQ (manager().curPresetIndex, -1);
    EXPECT_EQ (manager().curPreset, TPresetStruct {});
    // The mapping of Cutoff belonged to the preset and goes, while the global one of Volume stays.
    // MPE mappings are all dropped.
    EXPECT_THAT (MappedControls (mappings()), ElementsAre ("Volume global"));
    EXPECT_EQ (mpe().GetNumMappings(), 0);
    EXPECT_FALSE (gui().undoManager.canUndo());
    EXPECT_FALSE (gui().bPresetDirty);
    EXPECT_DOUBLE_EQ (core().tempo.load(), 120.0);
    EXPECT_DOUBLE_EQ (Knob (cutoff).getValue(), 0.0);
}

TEST_F (Presets, TheDialogCopiesAFactoryPresetAndAsksBeforeItOverwrites)
{
    Choose ("Pads");
    manager().LoadPreset (manager().GetPresetIndexFromName ("Glass"));
    DeliverMessages();
    const auto factoryID = manager().curPreset.presetID;

    // Opens the dialog, checks that it offers the name and category of the current preset, and
    // saves without altering either. What follows then depends on which preset is current.
    const auto saveUnchanged = [&]
    {
        manager().DoSaveWindow();
        DeliverMessages();
        EXPECT_EQ (saveWindow().nameEditor.getText(), "Glass");
        EXPECT_EQ (saveWindow().categoryBox.getText(), "Pads");
        EXPECT_TRUE (ClickButton (saveWindow(), "Save"));
        DeliverMessages();
    };

    Edit (cutoff);
    saveUnchanged();
    EXPECT_FALSE (saveWindow().IsOpen()) << "a factory preset is copied without a question";
    const auto copy = manager().curPreset;
    EXPECT_TRUE (zePresetDB->IsUserPreset (copy.location));
    EXPECT_EQ (copy.presetID, factoryID);

    // The current preset is now the user copy, so the same unchanged dialog points at a file that
    // exists, and this time it has to ask.
    Edit (cutoff);
    saveUnchanged();
    ASSERT_EQ (saveWindow().msgBox.GetDialogId(), "saveOverExisting");
    // No returns to the open save window with nothing written. The next click on Save therefore
    // brings the question up again, and Yes then overwrites the copy in place under the same ID.
    ASSERT_TRUE (ClickButton (gui(), "No"));
    EXPECT_TRUE (saveWindow().IsOpen());
    EXPECT_TRUE (gui().bPresetDirty);

    ASSERT_TRUE (ClickButton (saveWindow(), "Save"));
    ASSERT_TRUE (ClickButton (gui(), "Yes"));
    DeliverMessages();
    EXPECT_FALSE (saveWindow().IsOpen());
    EXPECT_EQ (manager().curPreset.location, copy.location);
    EXPECT_EQ (manager().curPreset.presetID, factoryID);
    EXPECT_FALSE (gui().bPresetDirty);
}

TEST_F (Presets, ReturnInTheNameSavesAndArrowsLeaveTheCollection)
{
    manager().DoSaveWindow();
    DeliverMessages();
    saveWindow().categoryBox.setText ("Leads", juce::dontSendNotification);
    const auto collection = saveWindow().collectionBox.getText();

    // A focused JUCE combo box takes an arrow key as a step to another item, which here would
    // quietly change where the preset is saved.
    saveWindow().collectionBox.grabKeyboardFocus();
    PressKey ("Down");
    EXPECT_EQ (saveWindow().collectionBox.getText(), collection);

    saveWindow().keywordsEditor.grabKeyboardFocus();
    PressKey ("Return");
    EXPECT_TRUE (saveWindow().IsOpen()) << "Return in the keywords";

    // Typed keys go to whichever field has the focus, so the name has to take it from the keywords
    // before the text and Return are sent.
    saveWindow().nameEditor.grabKeyboardFocus();
    Type ("Typed");
    PressKey ("Return");
    DeliverMessages();
    EXPECT_FALSE (saveWindow().IsOpen());
    EXPECT_EQ (manager().curPreset.name, "Typed");
}
