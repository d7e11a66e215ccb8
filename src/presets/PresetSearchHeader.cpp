/*
 * Lays out the strip's controls and turns what the user does with them into action messages, which
 * carry no values: a listener reads the search text or the collection from the header.
 * UpdateCollections refills the collection list silently, while a choice by the user goes through
 * comboBoxChanged. The pin is the exception, as its state lives in PSPrefs: buttonClicked writes
 * it there and resized reads it back.
 */
#include "presets/PresetSearchHeader.h"

#include "presets/PresetManager.h"
#include "settings/PSPrefs.h"

namespace
{
constexpr juce::uint32 backgroundColour = 0xff282828;
// A ComboBox keeps ID 0 for "nothing selected", so the IDs start at 1. Collection names follow
// from 2: names[0] has ID 2 and names[3] has ID 5.
constexpr int allCollectionsID = 1;
constexpr int firstCollectionID = 2;

/** A button of the header that is no control of the module's: it takes no MIDI, records no undo and shows the
    framework's own tooltip.
*/
void SetUpHeaderButton (PSButton& button, const juce::String& name, const juce::String& tooltip,
                        juce::Rectangle<int> bounds)
{
    button.SetName (name);
    button.canBeMidiLearned = false;
    button.allowUndo = false;
    button.useStandardTooltip = true;
    button.setTooltip (juce::translate (tooltip));
    button.setBounds (bounds);
}

void SetUpTypeButton (juce::TextButton& button, const juce::String& text, juce::Rectangle<int> bounds)
{
    button.setButtonText (juce::translate (text));
    // One group ID makes the type buttons exclusive among the children of the same parent:
    // switching one on switches the others off.
    button.setRadioGroupId (1);
    button.setClickingTogglesState (true);
    button.setBounds (bounds);
}
}

PresetSearchHeader::PresetSearchHeader (PSCore* instance) : refreshButton (instance), pinToggle (instance, 0)
{
    collectionCombo.setEditableText (false);
    collectionCombo.setJustificationType (juce::Justification::centredLeft);
    collectionCombo.setTextWhenNothingSelected ({});
    collectionCombo.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
    // Stands in until the first UpdateCollections, which clears the list and fills it anew.
    collectionCombo.addItem (juce::translate ("<All>"), allCollectionsID);
    collectionCombo.setBounds (1, 0, 151, 19);
    collectionCombo.addListener (this);
    addAndMakeVisible (collectionCombo);

    SetUpTypeButton (allButton, "All", { 2, 22, 50, 20 });
    SetUpTypeButton (fxButton, "FX", { 55, 22, 50, 20 });
    SetUpTypeButton (instsButton, "Insts", { 108, 22, 50, 20 });

    for (auto* button : { &allButton, &fxButton, &instsButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    searchBox.setName ("Text Search");
    searchBox.setBounds (0, 43, 151, 20);
    searchBox.textEditor.addListener (this);
    addAndMakeVisible (searchBox);

    SetUpHeaderButton (refreshButton, "refresh", "Refresh Presets", { 153, 0, 20, 20 });
    refreshButton.stateImage.LoadAsset (StateImage::normal, "presets/refresh-normal.svg");
    refreshButton.stateImage.LoadAsset (StateImage::hover, "presets/refresh-over.svg");
    refreshButton.stateImage.LoadAsset (StateImage::pushed, "presets/refresh-down.svg");
    refreshButton.addListener (this);
    addAndMakeVisible (refreshButton);

    SetUpHeaderButton (pinToggle, "pin", "Preset Browser Pin", { 153, 43, 20, 20 });
    pinToggle.stateImage.LoadAsset (StateImage::normal, "presets/pin-off-normal.svg");
    pinToggle.stateImage.LoadAsset (StateImage::hover, "presets/pin-off-over.svg");
    pinToggle.stateImage.LoadAsset (StateImage::pushed, "presets/pin-off-down.svg");
    pinToggle.toggledImage.LoadAsset (StateImage::normal, "presets/pin-on-normal.svg");
    pinToggle.toggledImage.LoadAsset (StateImage::hover, "presets/pin-on-over.svg");
    pinToggle.toggledImage.LoadAsset (StateImage::pushed, "presets/pin-on-down.svg");
    // It changes at the release, so that a press shows what it will become.
    pinToggle.setTriggeredOnMouseDown (false);
    pinToggle.addListener (this);
    addAndMakeVisible (pinToggle);

    // Set without notification, so that building the header does not broadcast a search.
    collectionCombo.setSelectedId (allCollectionsID, juce::dontSendNotification);
    allButton.setToggleState (true, juce::dontSendNotification);

    // Comes last because it triggers resized, which needs the widths and positions given to the
    // controls above.
    setSize (headerWidth, headerHeight);
}

PresetSearchHeader::~PresetSearchHeader()
{
    // The editor is a member and outlives this body, so it is detached while the listener is still
    // whole.
    searchBox.textEditor.removeListener (this);
}

// A pending collection takes precedence over the one on display. With names A, B and C and "B"
// wanted, the loop selects ID 1 + 2 = 3 and stores "B"; with no match, the entry for all is
// selected and currentCollection stays empty.
void PresetSearchHeader::UpdateCollections (const juce::StringArray& names)
{
    // Has to be read before the list is cleared, which also empties the shown text.
    const auto wanted = pendingCollection.isNotEmpty() ? pendingCollection : collectionCombo.getText();

    collectionCombo.clear (juce::dontSendNotification);
    collectionCombo.addItem (juce::translate (COLLECTION_ALL), allCollectionsID);
    collectionCombo.addSeparator();

    currentCollection = {};
    int selected = allCollectionsID;

    for (int i = 0; i < names.size(); ++i)
    {
        if (names[i] == wanted)
        {
            currentCollection = names[i];
            selected = i + firstCollectionID;
        }

        collectionCombo.addItem (names[i], i + firstCollectionID);
    }

    collectionCombo.setSelectedId (selected, juce::dontSendNotification);
    // Good for one refill only; it is dropped even when no name matched.
    pendingCollection = {};
}

void PresetSearchHeader::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void PresetSearchHeader::resized()
{
    // The preference is shared, so each layout brings the toggle back in step with it, without a
    // click being reported.
    pinToggle.setToggleState (PSPrefs::get()->bPinPresetDrop, juce::dontSendNotification);

    // At a width of 150 with buttons 20 wide, the search box gets 129 and the collection box 150 -
    // 20 - 2 = 128. Both end at 129, so each button starts at 130 and ends at the right edge.
    const int width = getWidth();
    searchBox.setBounds (searchBox.getBounds().withWidth (width - pinToggle.getWidth() - 1));
    collectionCombo.setBounds (collectionCombo.getBounds().withWidth (width - refreshButton.getWidth() - 2));
    refreshButton.setTopLeftPosition (collectionCombo.getRight() + 1, refreshButton.getY());
    pinToggle.setTopLeftPosition (searchBox.getRight() + 1, pinToggle.getY());
}

void PresetSearchHeader::textEditorTextChanged (juce::TextEditor&)
{
    sendActionMessage ("search_changed");
}

void PresetSearchHeader::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &collectionCombo)
        return;

    // JUCE delivers action messages later from the message loop, so listeners find
    // currentCollection already updated below.
    sendActionMessage ("search_collection_changed");

    // "<All Collections>" stands for every collection, wherever the translation puts it.
    currentCollection =
        collectionCombo.getSelectedId() == allCollectionsID ? juce::String (COLLECTION_ALL) : collectionCombo.getText();
    // Lets the user type a search straight after choosing a collection.
    searchBox.textEditor.grabKeyboardFocus();
}

// Type buttons report only being switched on, refresh reports each click, and the pin just stores
// its state and sends nothing.
void PresetSearchHeader::buttonClicked (juce::Button* button)
{
    // The group reports the button that it switches off as clicked too; that one says nothing.
    const bool isOn = button->getToggleState();

    if (button == &allButton)
    {
        if (isOn)
            sendActionMessage ("show_presets_all");
    }
    else if (button == &fxButton)
    {
        if (isOn)
            sendActionMessage ("show_presets_fx");
    }
    else if (button == &instsButton)
    {
        if (isOn)
            sendActionMessage ("show_presets_insts");
    }
    else if (button == &refreshButton)
        sendActionMessage ("refresh_presets");
    else if (button == &pinToggle)
        PSPrefs::get()->bPinPresetDrop = pinToggle.getToggleState();
}
