/*
 * Drives the preset browser as a user does, with clicks, typing, menus and dialogs, and reads the
 * outcome from the manager's lists, the preferences and the disk. The fixture adds two presets in
 * a collection of their own to those of its base class and scans before a test begins. Clicks are
 * aimed at places worked out from the lists' present layout, so a place has to be asked for again
 * after a filter or a scroll. Messages are delivered after each action, because the lists and
 * windows follow through them.
 */
#include "PresetFixture.h"

#include "platform/Opener.h"

namespace
{
class PresetBrowser : public PresetFixture
{
protected:
    void SetUp() override
    {
        // The base class sets up first, the files come next and the scan last, since the scan is
        // what makes the two new presets known.
        PresetFixture::SetUp();
        WritePreset (UserPresetFile ("Extra/Pads/Wide"), "airy");
        WritePreset (UserPresetFile ("Extra/Bass/Grit"), "", presetTypeEffect);
        Rescan();
    }

    void Open()
    {
        manager().ShowPresetDropDown (&gui(), { 0, 0 });
        DeliverMessages();
        ASSERT_TRUE (IsOpen());
    }

    // The browser object exists whether it is shown or not; being open means having a parent.
    bool IsOpen() const { return browser().getParentComponent() != nullptr; }

    Spot CategoryRow (const juce::String& name) const
    {
        const int row = manager().categoryNames.indexOf (name);
        EXPECT_GE (row, 0) << name;
        // With true, the position counts from the list's visible corner and takes the scrolling
        // into account, so the click lands where the row is now.
        return { browser().categoryList, browser().categoryList.getRowPosition (row, true).getCentre() };
    }

    /** The items fill the columns from the top. */
    Spot PresetItem (const juce::String& displayName) const
    {
        const int index = manager().GetPresetIndexFromName (displayName);
        EXPECT_GE (index, 0) << displayName;
        const auto& list = browser().presetList;
        // With four rows to a column, index 5 is in column 5 / 4 = 1 and row 5 % 4 = 1, and the
        // half sizes added lead to the item's middle. At least 1, so that a list without a layout
        // yet does not divide by zero.
        const int perColumn = std::max (1, list.rowsPerColumn);
        return { list,
                 { list.inset + list.columnWidth * (index / perColumn) + list.columnWidth / 2,
                   list.inset + list.rowHeight * (index % perColumn) + list.rowHeight / 2 } };
    }

    void TypeSearch (const juce::String& text)
    {
        // The text goes to whatever has the keyboard focus and adds to what is there, so "w" and
        // then "a" search for "wa".
        Type (text);
        DeliverMessages();
    }
};
}

TEST_F (PresetBrowser, ItOpensOnTheCurrentPresetAndFiltersAsYouTypeWithCounts)
{
    Choose ("Pads");
    manager().LoadPreset (manager().GetPresetIndexFromName ("Warm"));
    DeliverMessages();

    Open();
    EXPECT_EQ (browser().categoryList.getSelectedRow(), manager().categoryNames.indexOf ("Pads"));
    EXPECT_EQ (browser().presetList.selectedIndex, manager().GetPresetIndexFromName ("Warm"));
    EXPECT_TRUE (browser().searchHeader.searchBox.textEditor.hasKeyboardFocus (true));

    TypeSearch ("w");
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Warm", "Wide" }));
    TypeSearch ("a");
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Warm" }));
    // The counts follow the search too: Warm is the one match in all, and a category without a
    // match, such as Bass, leaves the list.
    EXPECT_EQ (manager().categoryCounts["Pads"], 1);
    EXPECT_EQ (manager().categoryCounts[ALL_CATEGORY], 1);
    EXPECT_FALSE (manager().categoryNames.contains ("Bass"));
}

TEST_F (PresetBrowser, TypeAndCollectionFiltersCombine)
{
    Open();
    Choose (ALL_CATEGORY);

    Click (browser().searchHeader.fxButton);
    DeliverMessages();
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Grit", "Sub" }));

    auto& combo = browser().searchHeader.collectionCombo;
    // Looks the item's ID up by its text. The framework keeps 0 for no selection, so it can stand
    // for not found.
    const int extra = [&]
    {
        for (int i = 0; i < combo.getNumItems(); ++i)
            if (combo.getItemText (i) == "Extra")
                return combo.getItemId (i);

        return 0;
    }();
    ASSERT_NE (extra, 0);
    // Sent synchronously, so the combo's listeners have run by the time this returns.
    combo.setSelectedId (extra, juce::sendNotificationSync);
    DeliverMessages();
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Grit" }));

    // This lifts the filter by type but not the one by collection: both of Extra's presets are
    // listed, and Glass, Warm and Sub stay out.
    Click (browser().searchHeader.allButton);
    DeliverMessages();
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Grit", "Wide" }));
}

TEST_F (PresetBrowser, EachHeaderButtonSaysOnlyWhatWasClickedAndNoneMarksThePresetChanged)
{
    struct Heard : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override { messages.add (message); }
        juce::StringArray messages;
    } heard;

    Open();
    auto& header = browser().searchHeader;
    header.addActionListener (&heard);

    const auto clickAndHear = [&] (juce::Button& button)
    {
        // Emptied before each click, so that the answer holds just what this click caused. Action
        // messages arrive through the message queue, hence the delivery before it is read.
        heard.messages.clear();
        Click (button);
        DeliverMessages();
        return heard.messages;
    };

    EXPECT_EQ (clickAndHear (header.fxButton), juce::StringArray ("show_presets_fx"));
    EXPECT_EQ (clickAndHear (header.fxButton), juce::StringArray ("show_presets_fx")) << "again, though it was on";
    EXPECT_TRUE (header.fxButton.getToggleState());
    EXPECT_EQ (clickAndHear (header.instsButton), juce::StringArray ("show_presets_insts"));
    EXPECT_FALSE (header.fxButton.getToggleState());
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Glass", "Warm", "Wide" }));

    EXPECT_EQ (clickAndHear (header.refreshButton), juce::StringArray ("refresh_presets"));
    EXPECT_TRUE (clickAndHear (header.pinToggle).isEmpty());
    EXPECT_TRUE (prefs().bPinPresetDrop);
    // The refresh above started a scan. Undo and the changed mark are read after it has ended, so
    // that it cannot set them later.
    Settle();
    EXPECT_FALSE (gui().undoManager.canUndo());
    EXPECT_FALSE (gui().bPresetDirty);

    // The header outlives the local listener and would keep a pointer to it.
    header.removeActionListener (&heard);
}

TEST_F (PresetBrowser, ZoomingToAControlBringsItBackRefitted)
{
    Open();
    const auto position = browser().getPosition();
    // The search text tells a browser that was opened again from one that merely stayed: the new
    // one has none.
    TypeSearch ("w");

    host().PSModule_ZoomToComponent (cutoff->handle, 2.0);
    DeliverMessages();
    ASSERT_TRUE (IsOpen());
    EXPECT_EQ (browser().getPosition(), position);
    EXPECT_EQ (gui().getChildren().getLast(), &browser()) << "above the panel's new viewport";
    EXPECT_TRUE (manager().searchString.isEmpty()) << "opened afresh";
    EXPECT_TRUE (browser().searchHeader.searchBox.textEditor.hasKeyboardFocus (true));

    host().PSModule_ZoomToComponent (0, 1.0);
    DeliverMessages();
    EXPECT_TRUE (IsOpen());
}

TEST_F (PresetBrowser, AClickOutsideClosesItAndALoadDoesUnlessItIsPinned)
{
    Open();
    Choose ("Pads");
    Click (CategoryRow ("Bass"));
    DeliverMessages();
    EXPECT_TRUE (IsOpen()) << "a click inside";
    EXPECT_EQ (manager().CurrentCategory (false), "Bass");

    // The first click on the pin keeps the browser open over a load, and the second, further down,
    // takes that back. Both loads are made by a click on an item, so the pin is all that differs.
    Click (browser().searchHeader.pinToggle);
    EXPECT_TRUE (prefs().bPinPresetDrop);
    Click (PresetItem ("Sub"));
    DeliverMessages();
    EXPECT_EQ (manager().curPreset.name, "Sub");
    EXPECT_TRUE (IsOpen());

    Click (browser().searchHeader.pinToggle);
    TypeSearch ("g");
    // The search has moved Grit to another place in the list, so its place is worked out after the
    // typing.
    Click (PresetItem ("Grit"));
    DeliverMessages();
    EXPECT_EQ (manager().curPreset.name, "Grit");
    EXPECT_FALSE (IsOpen());
    EXPECT_TRUE (manager().searchString.isEmpty());

    Open();
    // Two pixels in from the lower right corner, which is within the window but outside the
    // browser.
    Click ({ gui(), { gui().getWidth() - 2, gui().getHeight() - 2 } });
    DeliverMessages();
    EXPECT_FALSE (IsOpen());
}

TEST_F (PresetBrowser, ItsMenusStarDeleteAndRestore)
{
    Open();
    Choose ("Pads");

    juce::StringArray opened;
    // Adding to the list returns nothing, so the comma supplies the true that tells the caller the
    // target was opened.
    SetOpener ([&] (const juce::String& target) { return opened.add (target), true; });
    Click (PresetItem ("Wide"), MouseButton::right);
    ASSERT_TRUE (ChooseMenuItem ("Show File"));
    EXPECT_EQ (opened, juce::StringArray (UserPresetFile ("Extra/Pads/Wide").getParentDirectory().getFullPathName()))
        << "the folder, handed over without a shell";

    // A record made from nothing has an empty location. The item can be chosen, but the opener
    // must not be called, so the list keeps its one entry.
    manager().ShowPresetContextMenu (browser().getScreenPosition(), TPresetStruct {});
    ASSERT_TRUE (ChooseMenuItem ("Show File")) << "offered for a record without a file too";
    SetOpener ({});
    EXPECT_EQ (opened.size(), 1) << "which has no folder to show";
    EXPECT_FALSE (manager().bMenuShowing);

    Click (PresetItem ("Glass"), MouseButton::right);
    ASSERT_TRUE (ChooseMenuItem ("Favorite"));
    DeliverMessages();
    EXPECT_TRUE (IsOpen()) << "a menu keeps the browser open";
    Choose (FAVORITE_CATEGORY);
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Glass" }));

    Choose ("Pads");
    Click (PresetItem ("Warm"), MouseButton::right);
    ASSERT_TRUE (ChooseMenuItem ("Delete"));
    DeliverMessages();
    ASSERT_EQ (manager().msgDialog.GetDialogId(), "del_preset");
    EXPECT_TRUE (manager().msgDialog.GetMessage().contains ("factory preset"));
    ASSERT_TRUE (ClickButton (gui(), "Yes"));
    DeliverMessages();
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Glass", "Wide" }));

    // Warm is a factory preset, so its deletion only hid it. The restore, reached through a
    // category's menu, brings it back after a confirmation and a scan.
    Click (CategoryRow ("Pads"), MouseButton::right);
    EXPECT_TRUE (MenuItems().contains ("Delete Category"));
    ASSERT_TRUE (ChooseMenuItem ("Restore All Factory Presets"));
    DeliverMessages();
    ASSERT_TRUE (ClickButton (gui(), "Yes"));
    Settle();
    Choose ("Pads");
    EXPECT_EQ (Names(), (std::vector<juce::String> { "Glass", "Warm", "Wide" }));
    EXPECT_TRUE (IsOpen());
}

TEST_F (PresetBrowser, ANewCollectionAndCategoryFromTheSaveDialogAreListedAtOnce)
{
    manager().DoSaveWindow();
    DeliverMessages();
    ASSERT_TRUE (saveWindow().IsOpen());
    EXPECT_EQ (saveWindow().collectionBox.getText(), PD_USER_PRESET_FOLDER);

    // Neither the parent folder nor an empty name can become a collection, so the dialog has to
    // stay open with the user's entries in it.
    for (const auto* folder : { "..", "" })
    {
        saveWindow().collectionBox.setText (folder, juce::dontSendNotification);
        saveWindow().categoryBox.setText ("Ideas", juce::dontSendNotification);
        saveWindow().nameEditor.setText ("First", false);
        ASSERT_TRUE (ClickButton (saveWindow(), "Save"));
        EXPECT_TRUE (saveWindow().IsOpen()) << "no folder named '" << folder << "'";
    }

    // Category and name are still those from the loop, so this saves First in Ideas of the new
    // collection Fresh.
    saveWindow().collectionBox.setText ("Fresh", juce::dontSendNotification);
    ASSERT_TRUE (ClickButton (saveWindow(), "Save"));
    DeliverMessages();
    EXPECT_FALSE (saveWindow().IsOpen());

    Open();
    EXPECT_TRUE (manager().GetCollectionStrings().contains ("Fresh"));
    EXPECT_GE (
        browser().searchHeader.collectionCombo.indexOfItemId (browser().searchHeader.collectionCombo.getSelectedId()),
        0);
    EXPECT_TRUE (manager().categoryNames.contains ("Ideas"));
    EXPECT_EQ (manager().CurrentCategory (false), "Ideas");
    EXPECT_EQ (Names(), (std::vector<juce::String> { "First" }));
}

TEST_F (PresetBrowser, TheQwertyKeyboardStepsAsideWhileItIsOpen)
{
    // Searches afresh on each call and accepts just an open dialog with this title, so a null
    // pointer means that the keyboard is not showing.
    const auto keyboardWindow = [this]
    {
        return FindWidget<SafeDialog> (gui(), [] (SafeDialog& dialog)
                                       { return dialog.IsOpen() && dialog.title == "QWERTY Keyboard"; });
    };

    gui().ShowMTK (true);
    DeliverMessages();
    ASSERT_NE (keyboardWindow(), nullptr);

    Open();
    DeliverMessages();
    EXPECT_EQ (keyboardWindow(), nullptr);

    browser().HideDropList (true);
    DeliverMessages();
    EXPECT_NE (keyboardWindow(), nullptr);
}

TEST_F (PresetBrowser, ChoosingACategoryShowsItsOwnRow)
{
    for (int i = 0; i < 30; ++i)
    {
        // Padding makes 5 into "05", so that the names sort in the order of their numbers. The A
        // categories hold effects alone, which the filter for instruments hides, and the B ones
        // hold instruments.
        const auto number = juce::String (i).paddedLeft ('0', 2);
        WritePreset (UserPresetFile ("Many/A" + number + "/Hidden"), "", presetTypeEffect);
        WritePreset (UserPresetFile ("Many/B" + number + "/Shown"));
    }

    Rescan();
    Open();
    manager().ShowPresetsOfType (presetTypeInstrument);
    // Back at the top, so that it is the choice of the category that has to scroll.
    browser().categoryList.scrollToEnsureRowIsOnscreen (0);

    // Its list comes after thirty empty ones, which have no rows.
    manager().SetCategory ("B05");
    const auto row = browser().categoryList.getRowPosition (manager().categoryNames.indexOf ("B05"), true);
    EXPECT_TRUE (browser().categoryList.getLocalBounds().contains (row));
}

TEST_F (PresetBrowser, DeletingACategoryDeletesTheUsersFilesAndHidesTheFactorys)
{
    Open();
    // Bass holds the factory's Sub and the user's Grit, in two collections, so one deletion has to
    // treat each in its own way.
    Click (CategoryRow ("Bass"), MouseButton::right);
    ASSERT_TRUE (ChooseMenuItem ("Delete Category"));
    DeliverMessages();
    ASSERT_EQ (manager().msgDialog.GetDialogId(), "del_category");
    ASSERT_TRUE (ClickButton (gui(), "Yes"));
    DeliverMessages();

    EXPECT_FALSE (manager().categoryNames.contains ("Bass"));
    EXPECT_FALSE (UserPresetFile ("Extra/Bass/Grit").exists());
    EXPECT_TRUE (FactoryPresetFile ("Core/Bass/Sub").existsAsFile()) << "hidden, so that it can be restored";
    EXPECT_TRUE (IsOpen());
}
