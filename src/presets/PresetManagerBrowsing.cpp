/*
 * Runs the preset browser and the commands given in it: filtering by type or collection, opening
 * the drop-down, stepping through presets, clearing to a blank preset, and the context menu.
 * Destructive menu items only open a dialog; the work happens later in OnSafeMsgButtonClicked,
 * which recognises the request by its dialog ID and the value sent along with it. Changes to the
 * stored presets or the filters end in RebuildAll, so the lists follow the database. Because a
 * rebuild can move rows, curPresetIndex is looked up again from the ID in curPreset when the
 * database reports an update.
 */
#include "presets/PresetManager.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "cables/CableMgr.h"
#include "gui/CollectionImporter.h"
#include "gui/GuiManager.h"
#include "mapping/ControlMappingManager.h"
#include "platform/Opener.h"
#include "presets/PresetDB.h"
#include "presets/PresetDropList.h"
#include "presets/PresetFiles.h"
#include "presets/SavePresetWindow.h"
#include "support/Log.h"
#include "support/SafeNames.h"

namespace
{
// Item IDs of the context menu. They have to be unique and non-zero, because JUCE reserves 0 for a
// menu that was dismissed without a choice.
enum PresetMenuItem
{
    showFile = 1,
    showInOriginalCategory,
    favorite,
    deletePreset = 5,
    restoreFactoryPreset = 7,
    restoreCollection,
    restoreAll
};

// Pixels kept free between the browser's bottom edge and that of its parent.
constexpr int browserHeightMargin = 20;
// Starting width in pixels, before it is rounded up to whole columns.
constexpr int browserWidth = 700;
}

// Asking for the type already shown costs nothing; otherwise the filter is stored before the
// rebuild and the collection filter stays as it was.
void PresetManager::ShowPresetsOfType (int type)
{
    if (type == typeFilter)
        return;

    typeFilter = type;
    RebuildAll (GetCollectionFilter());
}

// Ignores COLLECTION_ALL, the collection already chosen and names the database doesn't know, so a
// stale name can't empty the lists. The rebuild gets the name directly and doesn't depend on the
// combo box having caught up.
void PresetManager::SetCollection (const juce::String& name)
{
    auto& header = dropList->searchHeader;

    if (name == COLLECTION_ALL || name == header.currentCollection || presetDB.GetCollectionIndex (name) < 0)
        return;

    // A combo box that is on screen gets the new text at once, with its notification delivered
    // later. Otherwise the name is parked in pendingCollection.
    if (header.collectionCombo.isShowing())
        header.collectionCombo.setText (name, juce::sendNotificationAsync);
    else
        header.pendingCollection = name;

    header.currentCollection = name;
    RebuildAll (name);
}

// Lists the collections worth offering, in snapshot order; callers that show them sort them. A
// user collection is listed even when empty, while a factory collection disappears once all its
// presets are marked fakeDeleted. The bool argument has no effect.
juce::StringArray PresetManager::GetCollectionStrings (bool) const
{
    juce::StringArray names;
    const juce::File factoryRoot (PresetDB::GetFactoryPresetFolder());

    for (const auto& listing : presetDB.GetSnapshot())
    {
        // A collection counts as the user's own when the factory folder has no entry with its
        // folder name.
        const bool isUserCollection = ! LiteralChild (factoryRoot, listing->folderName).exists();
        const bool hasPresets =
            std::any_of (listing->categories.begin(), listing->categories.end(),
                         [] (const PresetListing::Category& category)
                         {
                             return std::any_of (category.presets.begin(), category.presets.end(),
                                                 [] (const TPresetStruct& preset) { return ! preset.fakeDeleted; });
                         });

        if (isUserCollection || hasPresets)
            names.add (listing->name);
    }

    return names;
}

// Attaches the browser to the parent, fits it inside, then brings its lists, search box and
// collections up to date. The browser must be a child before it is measured and focused, and its
// bounds must be set before OnNewSize lays out the columns.
void PresetManager::ShowPresetDropDown (juce::Component* parent, juce::Point<int> topLeft)
{
    auto& browser = *dropList;

    // A browser that already has a parent is open; returning here also keeps the listeners below
    // from being registered again.
    if (parent == nullptr || browser.getParentComponent() != nullptr)
        return;

    // A global listener hears mouse events on other components too, so the browser can notice
    // clicks outside itself.
    juce::Desktop::getInstance().addGlobalMouseListener (&browser);
    addChangeListener (&browser);

    parent->addAndMakeVisible (browser);

    // Whole columns, a little wider than the panel's own width.
    const int column = std::max (1, browser.presetList.columnWidth);
    // Integer division finds the columns that fit in browserWidth, and one more is added. With 200
    // pixel columns, 700 / 200 + 1 gives 4 columns, so 800 pixels.
    browser.preferredWidth = column * (browserWidth / column + 1);

    auto bounds = juce::Rectangle (topLeft.x, topLeft.y, browser.preferredWidth, browser.preferredHeight);

    // Clips instead of moving, so the top left corner stays where the caller put it. At x 300 in a
    // parent 1000 wide, a width of 800 would end at 1100 and is cut to 699.
    if (bounds.getRight() > parent->getWidth())
        bounds.setWidth (parent->getWidth() - bounds.getX() - 1);

    if (bounds.getBottom() > parent->getHeight() - browserHeightMargin)
        bounds.setHeight (parent->getHeight() - bounds.getY() - browserHeightMargin);

    browser.setBounds (bounds);
    parent->addComponentListener (&browser);

    browser.categoryList.updateContent();
    browser.presetList.OnNewSize();

    // The current category may be absent from categoryNames, in which case the row selection is
    // left alone.
    if (const int row = categoryNames.indexOf (CurrentCategory (false)); row >= 0)
    {
        browser.categoryList.selectRow (row, true, true);
        browser.categoryList.scrollToEnsureRowIsOnscreen (row);
    }

    browser.presetModel.selectedRow = curPresetIndex;
    browser.presetList.selectItem (curPresetIndex, false);

    // Each opening starts without the previous search text and with the keyboard in the search
    // box.
    browser.searchHeader.searchBox.SetText ({});
    browser.searchHeader.searchBox.textEditor.grabKeyboardFocus();

    auto collections = GetCollectionStrings();
    collections.sortNatural();
    browser.searchHeader.UpdateCollections (collections);

    // Remembers which preset was loaded when the browser opened. The message goes out last, when
    // the browser is already filled and placed.
    browser.openedPresetID = curPreset.presetID;
    browser.sendActionMessage (SHOWING_DROP_PRESETS);
}

// Steps by the given amount and wraps at both ends. In a category of 5, index 4 with step 1 gives
// 5 and wraps to 0, while index 0 with step -1 gives 4. With nothing selected, loading starts at
// the first entry whatever the step.
void PresetManager::GoToNextPreset (int step)
{
    int target = 0;

    if (curPresetIndex >= 0)
    {
        const int count = NumPresetsInCurrentCategory();
        const int next = curPresetIndex + step;
        target = next >= count ? 0 : (next < 0 ? count - 1 : next);
    }

    LoadPreset (target);
}

// Returns to a blank preset: default panel state where one exists, no MPE setup, mappings or
// cables, default tempo and no current record. The panel, GUI and managers are each checked, since
// this also runs without them.
void PresetManager::ClearPreset()
{
    if (auto* panel = core.GetPanel(); panel != nullptr && panel->GetDefaultState().isValid())
        panel->LoadFromPresetTree (panel->GetDefaultState());

    ResetMPE();

    if (core.mappingManager != nullptr)
        core.mappingManager->ClearMappings (true);

    if (auto* panel = core.GetPanel(); panel != nullptr && panel->GetCableMgr() != nullptr)
        panel->GetCableMgr()->DeleteAll();

    curPresetIndex = -1;
    curPreset = {};
    core.tempo = PSCore::defaultTempo;

    if (auto* gui = core.gui.get(); gui != nullptr && core.IsStandalone())
        gui->UpdateToolbar();

    // Comes after the resets above, so that changes they cause don't leave the blank preset marked
    // as modified.
    MarkClean();

    if (auto* gui = core.gui.get())
    {
        // The history's own change message must not mark the blank preset as modified.
        gui->bIgnoreNextUndoChange = true;
        gui->undoManager.clearUndoHistory();
    }

    SelectInBrowser (-1);
    sendChangeMessage();
}

// Builds the menu for one preset and handles the choice in a callback. The callback holds its own
// copy of the preset, because it can run after the caller's reference has ended. bMenuShowing
// stays set until a choice or a dismissal reaches the callback.
void PresetManager::ShowPresetContextMenu (juce::Point<int> screenPosition, const TPresetStruct& preset)
{
    auto* gui = core.gui.get();

    if (gui == nullptr)
        return;

    bMenuShowing = true;

    const bool isFavorite = presetDB.IsFavorite (preset.presetID);
    juce::PopupMenu menu;
    menu.addItem (showFile, juce::translate ("Show File"));

    if (IsSpecialCategory (CurrentCategory (false)))
        menu.addItem (showInOriginalCategory, juce::translate ("Show In Original Category"));

    menu.addItem (favorite, juce::translate ("Favorite"), true, isFavorite);
    menu.addSeparator();
    menu.addItem (deletePreset, juce::translate ("Delete"));
    menu.addSeparator();
    // Enabled only for an edited factory preset, since otherwise there is no changed copy to
    // replace.
    menu.addItem (restoreFactoryPreset, juce::translate ("Restore Factory Preset"), preset.editedFactoryPreset);
    menu.addItem (restoreCollection,
                  juce::translate ("Restore All Factory Presets From Collection '") + preset.collection + "'");
    menu.addItem (restoreAll, juce::translate ("Restore All From Factory"));

    gui->ShowMenuAt (menu, screenPosition,
                     [this, preset, isFavorite] (int chosen)
                     {
                         const auto name = preset.displayName;
                         const auto collection = preset.collection;

                         switch (chosen)
                         {
                             case showFile:
                                 // A record without a file has no folder to show.
                                 if (juce::File::isAbsolutePath (preset.location))
                                     OpenFolder (juce::File (preset.location).getParentDirectory());

                                 break;

                             case showInOriginalCategory:
                             {
                                 // The category has to change first, because GetCurrentList then
                                 // returns the list to search. The preset is matched by name, and
                                 // -1 is selected when no entry has it.
                                 SetCategory (preset.category);
                                 int found = -1;

                                 if (const auto* list = GetCurrentList())
                                     for (size_t i = 0; i < list->presets.size(); ++i)
                                         if (list->presets[i]->name == preset.name)
                                             found = (int) i;

                                 dropList->presetList.selectItem (found, dropList->keepScrollOnSelect);
                                 break;
                             }

                             case favorite:
                                 dropList->keepScrollOnSelect = true;
                                 // Inverts the state read when the menu was built, which is also
                                 // the one its tick showed.
                                 presetDB.SetFavorite (preset.presetID, ! isFavorite);
                                 break;

                             case deletePreset:
                             {
                                 // Covers both a factory file and a user file that has a factory
                                 // counterpart; in either case the text can promise that a restore
                                 // is possible.
                                 const bool isFactory = PresetDB::IsFactoryPreset (preset.location)
                                                        || PresetDB::HasFactoryPreset (preset.location);
                                 const auto text =
                                     isFactory ? "The \"" + name
                                                     + "\" preset will be deleted.  Since this is a factory preset, "
                                                       "you can restore it in the future by right clicking and "
                                                       "choosing 'Restore All Factory Presets From Collection "
                                                     + collection + "'.  Are you sure you want to proceed?"
                                               : "The \"" + name
                                                     + "\" preset will be deleted and cannot be undone. Are you sure "
                                                       "you want to delete it?";
                                 msgDialog.showYesNoBox ("del_preset", SafeMsgDialog::questionIcon,
                                                         "Delete \"" + name + "\" ?", text, {}, {}, preset.presetID);
                                 break;
                             }

                             case restoreFactoryPreset: RestoreFactoryPreset (preset); break;

                             case restoreCollection:
                                 // Shares its dialog ID with restoreAll below. The collection name
                                 // sent as the value tells the two apart, as restoreAll sends
                                 // none.
                                 msgDialog.showYesNoBox ("restore_factory", SafeMsgDialog::questionIcon,
                                                         "Restore \"" + collection + "\" presets?",
                                                         "\"" + collection
                                                             + "\" factory presets will be restored. Are you sure you "
                                                               "want to proceed?",
                                                         {}, {}, collection);
                                 break;

                             case restoreAll:
                                 msgDialog.showYesNoBox (
                                     "restore_factory", SafeMsgDialog::questionIcon, "Restore all factory presets?",
                                     "All presets will be factory restored. Are you sure you want to proceed?");
                                 break;

                             default: break;
                         }

                         bMenuShowing = false;
                     });
}

// Takes the preset by value, so the rebuild can't pull the record from under it.
void PresetManager::RestoreFactoryPreset (TPresetStruct preset)
{
    dropList->keepScrollOnSelect = true;
    presetDB.RestoreFactoryPreset (preset);
    RebuildAll (GetCollectionFilter());
}

void PresetManager::DoSaveWindow()
{
    saveWindow->DoSaveWindow();
}

//======================================================================================================================
// Answers and messages

bool PresetManager::OnSafeMsgButtonClicked (const juce::String& dialogId, int button, const juce::var& value)
{
    const bool yes = button == SafeMsgDialog::yes;

    if (dialogId == "load")
    {
        if (button == SafeMsgDialog::no)
        {
            // Has to precede the load: LoadPreset by index asks the same question again while the
            // preset is dirty.
            MarkClean();
            LoadPresetWithID (value.toString());
        }
        else if (yes)
        {
            // The ID is stored before the save window opens, so the wanted preset is still known
            // once saving is done.
            loadAfterSaveID = value.toString();
            DoSaveWindow();
        }
        else
        {
            // Cancelled, so the browser's selection goes back to the preset that is still loaded.
            curPresetIndex = GetPresetIndexFromID (curPreset.presetID);
            SelectInBrowser (curPresetIndex);
            presetDB.RequestRescan();
        }
    }
    else if (dialogId == "del_category" && yes)
    {
        const auto category = value.toString();

        if (GetCatPresetList (category, false, true) >= 0 && ! IsSpecialCategory (category))
        {
            const auto filter = GetCollectionFilter();
            // With a known collection as the filter, the category is deleted in that one only.
            // Otherwise it is deleted in each collection that GetCollectionStrings lists. Special
            // categories never get this far.
            const bool oneCollection = filter != COLLECTION_ALL && presetDB.GetCollectionIndex (filter) >= 0;

            for (const auto& collection : GetCollectionStrings())
                if (! oneCollection || collection == filter)
                    presetDB.DeleteCategory (collection, category);
        }

        dropList->keepScrollOnSelect = true;
        RebuildAll (GetCollectionFilter());
    }
    else if (dialogId == "del_preset" && yes)
    {
        dropList->keepScrollOnSelect = true;

        // Looked up by ID at the time of the answer; if the preset has gone meanwhile, nothing is
        // deleted and the lists are just rebuilt.
        if (TPresetStruct preset; presetDB.GetPresetByID (value.toString(), preset))
            presetDB.DeletePreset (preset, true);

        RebuildAll (GetCollectionFilter());
    }
    else if (dialogId == "restore_factory" && yes)
    {
        dropList->keepScrollOnSelect = true;

        // The name is captured by value because the restore may run after this method has
        // returned. An empty name means all collections.
        const auto restore = [this, name = value.toString()]
        {
            if (name.isNotEmpty())
                presetDB.RestoreCollectionFromFactory (name, true);
            else
                presetDB.RestoreAllFromFactory();

            return true;
        };

        // An import holds the folders until its last file; the restore waits for it on the importer's thread, not here.
        if (auto* gui = core.gui.get();
            gui != nullptr && gui->collectionImporter != nullptr && gui->collectionImporter->IsBusy())
            gui->collectionImporter->RunAfterImports (restore, [this] (bool) { RebuildAll (GetCollectionFilter()); });
        else
        {
            restore();
            RebuildAll (GetCollectionFilter());
        }
    }

    return true;
}

// Closing a dialog counts as cancel, which does nothing for the delete and restore dialogs. "load"
// returns first, so closing it skips the reselection and rescan of the cancel branch.
bool PresetManager::OnDialogClose (const juce::String& dialogId)
{
    if (dialogId == "load")
        return true;

    return OnSafeMsgButtonClicked (dialogId, SafeMsgDialog::cancel, 0);
}

// Keeps the lists and the current index in step with the database, and passes the browser's
// opening and closing on to this manager's listeners and the GUI.
void PresetManager::actionListenerCallback (const juce::String& message)
{
    if (message == PDB_UPDATE_EVERYTHING || message == PDB_UPDATE_RECENT)
    {
        if (message == PDB_UPDATE_EVERYTHING)
            RebuildAll (GetCollectionFilter());
        else
            RebuildRecentList();

        if (curPreset.presetID.isEmpty())
            return;

        // The lists may have shifted, so the index is found anew while the old one is kept for
        // comparison. If the ID is no longer listed, the display name is tried.
        const int old = std::exchange (curPresetIndex, GetPresetIndexFromID (curPreset.presetID));

        if (curPresetIndex < 0)
            curPresetIndex = GetPresetIndexFromName (curPreset.displayName);

        if (curPresetIndex != old && curPresetIndex > 0)
            SendListChangeMessage();
    }
    else if (message == SHOWING_DROP_PRESETS || message == HIDING_DROP_PRESETS)
    {
        sendActionMessage (message);

        // The QWERTY window steps aside while the browser is open.
        if (auto* gui = core.gui.get())
            gui->sendActionMessage (message);

        // Closing the browser drops the search, so its text doesn't go on filtering the lists.
        if (message == HIDING_DROP_PRESETS)
            SetSearchString ({});
    }
}
