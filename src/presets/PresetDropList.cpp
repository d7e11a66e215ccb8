#include "presets/PresetDropList.h"

#include "presets/PresetDB.h"
#include "presets/PresetManager.h"
#include "settings/PSPrefs.h"

namespace
{
constexpr int leftColumnWidth = 160;
constexpr int bottomMargin = 20;
}

PresetDropList::PresetDropList (PresetManager& owner) : manager (owner), searchHeader (&owner.core)
{
    setSize (preferredWidth, preferredHeight);

    categoryList.setModel (&categoryModel);
    categoryList.setOutlineThickness (1);

    presetList.model = &presetModel;
    presetList.columnWidth = 225;
    presetList.rowHeight = 24;
    presetList.inset = 1;

    addAndMakeVisible (presetList);
    addAndMakeVisible (categoryList);
    addAndMakeVisible (searchHeader);

    categoryModel.addChangeListener (this);
    searchHeader.addActionListener (this);
}

PresetDropList::~PresetDropList()
{
    if (getParentComponent() != nullptr)
    {
        sendActionMessage (HIDING_DROP_PRESETS);
        StopListening();
    }

    searchHeader.removeActionListener (this);
    categoryModel.removeChangeListener (this);
}

void PresetDropList::StopListening()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);

    if (auto* parent = getParentComponent())
    {
        parent->removeComponentListener (this);
        parent->removeChildComponent (this);
    }

    manager.removeChangeListener (this);
}

void PresetDropList::HideDropList (bool clearSearch)
{
    if (getParentComponent() == nullptr)
        return;

    sendActionMessage (HIDING_DROP_PRESETS);

    if (clearSearch)
        manager.SetSearchString ({});

    StopListening();
}

void PresetDropList::RefreshAll()
{
    categoryList.updateContent();
    presetList.OnNewSize();
    categoryList.repaint();

    auto collections = manager.GetCollectionStrings();
    collections.sortNatural();
    searchHeader.UpdateCollections (collections);
}

void PresetDropList::resized()
{
    const int left = std::min (getWidth(), leftColumnWidth);
    const int headerHeight = std::min (getHeight(), PresetSearchHeader::headerHeight);

    searchHeader.setBounds (0, 0, left, headerHeight);
    categoryList.setBounds (0, headerHeight, left, getHeight() - headerHeight);
    presetList.setBounds (left, 0, getWidth() - left, getHeight());
}

void PresetDropList::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().isColourSpecified (juce::ListBox::backgroundColourId)
                   ? findColour (juce::ListBox::backgroundColourId)
                   : juce::Colours::black);
}

void PresetDropList::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (&component != getParentComponent() || ! wasResized)
        return;

    const int parentWidth = component.getWidth();
    const int parentHeight = component.getHeight();
    auto bounds = getBounds();

    if (bounds.getRight() > parentWidth)
        bounds.setWidth (parentWidth - bounds.getX() - 1);
    else if (bounds.getWidth() < preferredWidth)
        bounds.setWidth (std::min (parentWidth - bounds.getX() - 1, preferredWidth));

    if (bounds.getBottom() > parentHeight - bottomMargin)
        bounds.setHeight (parentHeight - bottomMargin - bounds.getY());
    else if (bounds.getHeight() < preferredHeight)
        bounds.setHeight (std::min (parentHeight - bottomMargin - bounds.getY(), preferredHeight));

    setBounds (bounds);
}

void PresetDropList::mouseMove (const juce::MouseEvent& event)
{
    if (juce::Component::getCurrentlyModalComponent() != nullptr)
        return;

    const auto position = categoryList.getLocalPoint (nullptr, event.getScreenPosition());

    if (! categoryList.getLocalBounds().contains (position))
    {
        categoryList.SetHighlightedRow (-1);
        return;
    }

    categoryList.SetHighlightedRow (categoryList.getRowContainingPosition (position.x, position.y));
}

void PresetDropList::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown() || manager.bMenuShowing || searchHeader.collectionCombo.isPopupActive())
        return;

    // The desktop reports presses in menus and dialogs too; only those in this window's other parts hide it.
    if (getScreenBounds().contains (event.getScreenPosition()))
        return;

    if (juce::Component::getCurrentlyModalComponent() != nullptr)
        return;

    HideDropList (true);
}

void PresetDropList::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &categoryModel)
        return;

    if (const int row = categoryList.getSelectedRow(); row >= 0)
    {
        categoryList.scrollToEnsureRowIsOnscreen (row);
        categoryList.SetHighlightedRow (row);
    }
    else
    {
        categoryList.SetHighlightedRow (-1);
    }

    presetList.OnNewSize();
    searchHeader.searchBox.textEditor.grabKeyboardFocus();

    const int index = manager.GetPresetIndexFromID (manager.curPreset.presetID);
    presetModel.selectedRow = index;
    presetList.selectItem (index, keepScrollOnSelect);
}

void PresetDropList::actionListenerCallback (const juce::String& message)
{
    if (message == "search_changed")
        manager.SetSearchString (searchHeader.searchBox.textEditor.getText());
    else if (message == "search_collection_changed" || message == "show_variations" || message == "hide_variations")
        manager.RebuildAll (searchHeader.currentCollection);
    else if (message == "show_presets_all")
        manager.ShowPresetsOfType (presetTypeAll);
    else if (message == "show_presets_fx")
        manager.ShowPresetsOfType (presetTypeEffect);
    else if (message == "show_presets_insts")
        manager.ShowPresetsOfType (presetTypeInstrument);
    else if (message == "refresh_presets")
        manager.presetDB.RequestRescan();
    else if (message == PRESET_LOADED && ! PSPrefs::get()->bPinPresetDrop)
        HideDropList (true);
}
