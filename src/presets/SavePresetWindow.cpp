/*
 * Runs the Save Preset dialog. DoSaveWindow fills the fields from the manager's current preset,
 * Save checks them and builds presetToSave, and SavePresetInternal has the manager write it. If
 * the target file exists, a question comes in between and its answer arrives later in
 * OnSafeMsgButtonClicked, so presetToSave must keep its contents until then. A preset ID waiting
 * in manager.loadAfterSaveID is loaded after a successful save and forgotten when the dialog is
 * cancelled or closed.
 */
#include "presets/SavePresetWindow.h"

#include "app/PSCore.h"
#include "gui/GuiManager.h"
#include "presets/PresetDB.h"
#include "presets/PresetFiles.h"
#include "presets/PresetManager.h"
#include "support/SafeNames.h"

namespace
{
constexpr juce::uint32 backgroundColour = 0xff282828;
constexpr int fieldHeight = 24;
// Tops of the bars at the keywords, name, category and collection fields, in that order. The bars
// are indexed into this, so there must be at least as many entries as bars.
constexpr std::array barTops { 192, 136, 88, 33 };
const juce::Rectangle<int> dialogPlace { 115, 40, SavePresetWindow::windowWidth, SavePresetWindow::windowHeight };

juce::String NewPresetID()
{
    return juce::Uuid().toString();
}

void SetUpLabel (juce::Label& label, juce::Rectangle<int> bounds)
{
    label.setFont (juce::Font (15.0f, juce::Font::plain));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false);
    label.setBounds (bounds);
}

void SetUpEditor (juce::TextEditor& editor, juce::Rectangle<int> bounds)
{
    editor.setMultiLine (false);
    editor.setReturnKeyStartsNewLine (false);
    editor.setScrollbarsShown (true);
    editor.setPopupMenuEnabled (true);
    editor.setBounds (bounds);
}

void SetUpCombo (juce::ComboBox& box, juce::Rectangle<int> bounds)
{
    // Editable, so that a new collection or category can be typed as well as picked.
    box.setEditableText (true);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setTextWhenNothingSelected ({});
    box.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
    box.setBounds (bounds);
}
}

SavePresetWindow::SavePresetWindow (PresetManager& owner) : manager (owner), msgBox (this, owner.core.gui.get())
{
    // Instrument is the type offered until a listed preset or an earlier save sets another.
    presetToSave.presetType = presetTypeInstrument;

    // Added before the fields, so the bars lie behind them.
    for (auto& bar : bars)
    {
        bar.setName ("new label");
        bar.setFont (juce::Font (3.3f));
        bar.setColour (juce::Label::backgroundColourId, juce::Colours::black);
        addAndMakeVisible (bar);
    }

    SetUpLabel (collectionLabel, { 48, 8, 88, 24 });
    SetUpCombo (collectionBox, { 48, 32, 336, 24 });
    SetUpLabel (categoryLabel, { 48, 64, 88, 24 });
    SetUpCombo (categoryBox, { 48, 88, 336, 24 });
    SetUpLabel (nameLabel, { 48, 112, 88, 24 });
    SetUpEditor (nameEditor, { 48, 136, 336, 24 });
    SetUpLabel (keywordsLabel, { 48, 168, 88, 24 });
    SetUpEditor (keywordsEditor, { 48, 192, 336, 24 });
    SetUpLabel (typeLabel, { 48, 224, 64, 24 });

    // Lets Return pass through the editor, so that it can reach the shortcut of the Save button.
    nameEditor.setEscapeAndReturnKeysConsumed (false);
    nameEditor.setSelectAllWhenFocused (true);

    effectToggle.setButtonText ("Effect");
    effectToggle.setBounds (96, 223, 88, 24);
    instrumentToggle.setButtonText ("Instrument");
    instrumentToggle.setBounds (184, 224, 120, 24);

    saveButton.setButtonText (juce::translate ("Save"));
    saveButton.setBounds (208, 264, 86, 24);
    saveButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    cancelButton.setButtonText (juce::translate ("Cancel"));
    cancelButton.setBounds (304, 264, 80, 24);

    for (auto* child : std::initializer_list<juce::Component*> {
             &collectionLabel, &collectionBox, &categoryLabel, &categoryBox, &nameLabel, &nameEditor, &keywordsLabel,
             &keywordsEditor, &typeLabel, &effectToggle, &instrumentToggle, &saveButton, &cancelButton })
        addAndMakeVisible (child);

    for (auto* toggle : { &effectToggle, &instrumentToggle })
    {
        toggle->setRadioGroupId (1);
        toggle->setClickingTogglesState (true);
        toggle->addListener (this);
    }

    for (auto* button : { &saveButton, &cancelButton })
    {
        button->setWantsKeyboardFocus (true);
        button->addListener (this);
    }

    collectionBox.addListener (this);
    categoryBox.addListener (this);
    setSize (windowWidth, windowHeight);
}

SavePresetWindow::~SavePresetWindow()
{
    // A focus update that is still queued must not reach a window that is being destroyed.
    cancelPendingUpdate();

    // The dialog shows this component and has it as its listener, so it is closed and freed while
    // this object is still whole.
    if (dialog != nullptr)
        dialog->CloseDialog();

    dialog.reset();
}

bool SavePresetWindow::IsOpen() const
{
    return dialog != nullptr && dialog->IsOpen();
}

void SavePresetWindow::CloseDialog()
{
    if (dialog != nullptr)
        dialog->CloseDialog();
}

void SavePresetWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void SavePresetWindow::resized()
{
    for (size_t i = 0; i < bars.size(); ++i)
        bars[i].setBounds (0, barTops[i], getWidth(), fieldHeight);
}

// Fills in the listed record when the current preset has an index, and otherwise the manager's own
// name and keywords. Without a GUI nothing opens.
void SavePresetWindow::DoSaveWindow (juce::Component*)
{
    auto* gui = manager.core.gui.get();

    if (gui == nullptr)
        return;

    auto keywords = manager.curKeywords;
    auto name = manager.curPreset.displayName;

    // Emptied so that collection and category from an earlier opening do not turn up again for a
    // preset that is not listed.
    listedPreset = {};

    if (manager.curPresetIndex >= 0)
    {
        manager.GetPresetInfo (manager.curPresetIndex, listedPreset);
        name = listedPreset.displayName;
        keywords = listedPreset.optionalKeywords;
        presetToSave.presetType = listedPreset.presetType;
    }

    keywordsEditor.setText (keywords, true);
    nameEditor.setText (name, false);
    (presetToSave.presetType == presetTypeEffect ? effectToggle : instrumentToggle)
        .setToggleState (true, juce::dontSendNotification);

    collectionBox.clear (juce::sendNotificationAsync);
    collectionBox.addItemList (manager.GetCollectionStrings(), 1);

    // A preset without a collection is offered the user folder.
    if (listedPreset.collection.isEmpty())
        listedPreset.collection = PD_USER_PRESET_FOLDER;

    collectionBox.setText (listedPreset.collection, juce::dontSendNotification);
    OnNewCollectionChosen();

    if (dialog == nullptr)
    {
        dialog = std::make_unique<SafeDialog> (true, false, false);
        dialog->listener = this;
    }

    dialog->bScaleToFit = true;
    dialog->ShowAt (gui, this, juce::translate ("Save Preset"),
                    dialogPlace.withHeight (windowHeight + SafeDialog::titleHeight + 2), "SavePreset");
    // Focus has to wait until the dialog is on screen, so it is set from the message loop.
    triggerAsyncUpdate();
}

// With a category filled in, only the name is left to confirm, so it gets the focus; otherwise the
// category opens for typing. If the window was closed in the meantime, nothing happens.
void SavePresetWindow::handleAsyncUpdate()
{
    if (! isShowing())
        return;

    if (categoryBox.getText().isNotEmpty())
    {
        nameEditor.grabKeyboardFocus();
    }
    else
    {
        categoryBox.grabKeyboardFocus();
        categoryBox.showEditor();
    }
}

// The first category that is not empty wins: the listed preset's, then the last one saved to, then
// the current preset's. With none listed and "Bass" saved last, "Bass" is offered.
void SavePresetWindow::OnNewCollectionChosen (const juce::String&)
{
    auto category = listedPreset.category;

    if (category.isEmpty())
        category = manager.lastCategory;

    if (category.isEmpty())
        category = manager.curPreset.category;

    // Special categories are views and not folders to save into, so the box is left blank for the
    // user to fill.
    if (IsSpecialCategory (category))
        category = {};

    // A copy, so taking out the special names leaves the manager's own list complete.
    auto items = manager.categoryNames;

    for (const auto* special : { ALL_CATEGORY, RECENT_CATEGORY, FAVORITE_CATEGORY })
        items.removeString (special);

    categoryBox.clear (juce::sendNotificationAsync);
    categoryBox.addItemList (items, 1);
    categoryBox.setText (category, juce::dontSendNotification);
}

void SavePresetWindow::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &collectionBox)
        OnNewCollectionChosen();
}

void SavePresetWindow::buttonClicked (juce::Button* button)
{
    if (button == &saveButton)
    {
        Save();
    }
    else if (button == &cancelButton)
    {
        Abandon();
        CloseDialog();
    }
}

// Returns with the dialog still open when a field cannot be used. Otherwise it settles the
// location first and the ID second, because the ID depends on which file is about to be written.
void SavePresetWindow::Save()
{
    const auto category = categoryBox.getText();
    const auto name = nameEditor.getText();
    const auto collection = collectionBox.getText();

    // A folder named "..", "." or nothing would be outside the presets, or where no scan finds it.
    if (SafeFileName (category).isEmpty() || SafeFileName (collection).isEmpty() || name.isEmpty())
        return;

    auto fileName = juce::File::createLegalFileName (name);

    if (fileName.isEmpty())
        fileName = NewPresetID();

    presetToSave.presetType = effectToggle.getToggleState() ? presetTypeEffect : presetTypeInstrument;
    presetToSave.collection = collection;
    presetToSave.category = category;
    presetToSave.name = name;
    presetToSave.displayName = name;
    presetToSave.optionalKeywords = keywordsEditor.getText();
    // Provisional: an ID already listed for the same file, or for its factory original, replaces
    // it below.
    presetToSave.presetID = NewPresetID();
    presetToSave.editedFactoryPreset = false;
    presetToSave.fakeDeleted = false;
    // May return a factory file when no user copy exists; the question below then appears, and the
    // manager redirects the write to the user folder.
    presetToSave.location = PresetManager::GetFilePathForSave (collection, category, fileName, true);

    if (presetToSave.location.isEmpty())
        return;

    const auto& current = manager.curPreset;
    auto& database = manager.presetDB;

    if (current.location.isNotEmpty() && current.name == name && current.category == category
        && current.collection == collection)
    {
        if (PresetDB::IsFactoryPreset (current.location))
            presetToSave.location = database.GetUserPresetPathFromFactoryPreset (current.location);
        else if (! PresetDB::HasFactoryPreset (presetToSave.location) && database.IsUserPreset (current.location))
            presetToSave.location = current.location;
    }

    if (juce::File (presetToSave.location).exists())
    {
        // Overwriting keeps the ID under which the database lists this file, so references to it
        // by ID stay valid.
        if (TPresetStruct listed; database.GetPresetByPath (presetToSave.location, listed))
            presetToSave.presetID = listed.presetID;

        // The answer comes back through OnSafeMsgButtonClicked, so this returns with the dialog
        // open and nothing written.
        msgBox.showYesNoCancelBox ("saveOverExisting", SafeMsgDialog::questionIcon,
                                   juce::translate ("Overwrite existing preset?"),
                                   juce::translate ("Would you like to overwrite this preset?"));
        return;
    }

    // An edited copy of a factory preset keeps the factory preset's ID.
    if (const auto factoryPath = PresetDB::GetFactoryPresetPath (presetToSave.location); IsExistingFile (factoryPath))
        if (TPresetStruct factory; database.GetPresetByPath (factoryPath, factory))
            presetToSave.presetID = factory.presetID;

    SavePresetInternal (presetToSave);
    CloseDialog();
}

// Writes the record, then either makes it current or goes on to the preset that was waiting to
// load. After a failure it does neither, and the manager has already told the user.
bool SavePresetWindow::SavePresetInternal (TPresetStruct& record)
{
    // Taken out and cleared in one step, so that the waiting load happens at most once, whatever
    // the save returns.
    const auto pending = std::exchange (manager.loadAfterSaveID, juce::String());
    // The browser moves to the saved preset only if no other one is about to be loaded.
    const bool saved = manager.SavePresetOrTell (record, true, pending.isEmpty());

    if (saved)
    {
        manager.MarkClean();

        if (pending.isEmpty())
        {
            manager.curPreset = record;
            // Looked up again by ID, as the save has rebuilt the lists and an older index may
            // point at another preset.
            manager.curPresetIndex = manager.GetPresetIndexFromID (record.presetID);
            manager.sendChangeMessage();
        }
        else
        {
            manager.LoadPresetWithID (pending);
        }
    }

    return saved;
}

// Without this, a later unrelated save would still load the preset that was waiting.
void SavePresetWindow::Abandon()
{
    manager.loadAfterSaveID = {};
}

// Hears from the save dialog and from the message box. Closing the box counts as cancel, so
// nothing is overwritten.
bool SavePresetWindow::OnDialogClose (const juce::String& dialogId)
{
    if (dialogId == "SavePreset")
    {
        Abandon();
        return true;
    }

    return OnSafeMsgButtonClicked (dialogId, SafeMsgDialog::cancel, 0);
}

// Only a yes to the overwrite question saves; with any other answer the dialog stays open and its
// fields keep their contents.
bool SavePresetWindow::OnSafeMsgButtonClicked (const juce::String& dialogId, int button, const juce::var&)
{
    if (dialogId == "saveOverExisting" && button == SafeMsgDialog::yes)
    {
        SavePresetInternal (presetToSave);
        CloseDialog();
    }

    return true;
}
