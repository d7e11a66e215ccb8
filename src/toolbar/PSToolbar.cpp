/*
 * Fills the toolbar from its item factory, keeps its items in step with the program and adds or
 * removes the optional ones. Items come and go, so they are looked up by ID at each use and may be
 * absent. Items and the preset manager report through one change callback, which either handles a
 * click or refreshes the preset display. A refresh compares the current values with what is on
 * show, in part remembered in "shown", and touches an item's text or picture when they differ.
 * Items are added before they are listened to, and listeners are removed before their item is
 * deleted.
 */
#include "toolbar/PSToolbar.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "cables/CableMgr.h"
#include "controls/framework/SVNCache.h"
#include "gui/CommandIDs.h"
#include "gui/GuiManager.h"
#include "presets/PresetDB.h"
#include "presets/PresetManager.h"
#include "settings/UtilityFunctions.h"
#include "toolbar/CustomGenericToolbarItem.h"
#include "toolbar/CustomToolbarColorPicker.h"
#include "toolbar/CustomToolbarToggle.h"
#include "toolbar/CustomTransparencyButton.h"
#include "toolbar/PSToolbarItemFactory.h"
#include "toolbar/ToolbarItemIDs.h"
#include "toolbar/ToolbarPresetDisplay.h"
#include "toolbar/ToolbarTempoControl.h"

using namespace ToolbarItemIDs;

namespace
{
constexpr int starSize = 15;
constexpr juce::Point<int> starPosition { 2, 10 };
// Indented by 3 on each side, the 15 pixel star button shows a picture of 9 by 9.
constexpr int starEdgeIndent = 3;
}

PSToolbar::PSToolbar (PSCore* instance)
    : core (instance), itemFactory (std::make_unique<PSToolbarItemFactory> (instance))
{
}

PSToolbar::~PSToolbar()
{
    // The star is a child of the preset display but belongs to this class, so it is freed before
    // clear() deletes the items.
    itemFactory.reset();
    favoriteButton.reset();
    clear();
}

void PSToolbar::AddDefaultItems()
{
    setStyle (iconsOnly);
    // The framework empties the bar first, so the shortcuts below are appended to fresh tooltips.
    addDefaultItems (*itemFactory);

    if (auto* presets = core->gui->presetManager.get())
        presets->addChangeListener (this);

    for (int i = 0; i < getNumItems(); ++i)
        Listen (getItemComponent (i));

    AppendShortcut (newPreset, CommandIDs::newPreset);
    AppendShortcut (savePreset, CommandIDs::savePreset);
    AppendShortcut (midiLearn, CommandIDs::toggleMidiMapping);
    AppendShortcut (mpe, CommandIDs::toggleMPEMapping);
    AppendShortcut (nextPreset, CommandIDs::nextPreset);
    AppendShortcut (previousPreset, CommandIDs::previousPreset);
    AppendShortcut (qwertyKeyboard, CommandIDs::toggleQwertyKeyboard);
    AppendShortcut (showHideCables, CommandIDs::toggleCables);
    AppendShortcut (midiPanic, CommandIDs::midiPanic);
    // The undo and redo tooltips are rebuilt whenever their description changes, so their
    // shortcuts are kept for UpdateToolbar() instead of being appended once.
    undoShortcut = ShortcutText (CommandIDs::undo);
    redoShortcut = ShortcutText (CommandIDs::redo);

    UpdateToolbar();
}

// Items that broadcast no changes are passed over, and so is a null item, as the cast then gives
// null.
void PSToolbar::Listen (juce::ToolbarItemComponent* item)
{
    if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (item))
        broadcaster->addChangeListener (this);
}

void PSToolbar::RemoveItemAt (int index)
{
    // This has to come first: removing the item deletes it, and the broadcaster with it.
    if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (getItemComponent (index)))
        broadcaster->removeChangeListener (this);

    removeToolbarItem (index);
}

// Uses the first default key of the command and answers text ready for appending, with a leading
// space and brackets, such as " (F1)". An unknown command or one without a key gives an empty
// string.
juce::String PSToolbar::ShortcutText (int commandID, bool niceMenuChars) const
{
    const auto* info = core->gui->commandManager.getCommandForID (commandID);

    if (info == nullptr || info->defaultKeypresses.isEmpty())
        return {};

    const auto key = info->defaultKeypresses.getFirst().getTextDescription();
    return " (" + (niceMenuChars ? ReplaceWithNiceMenuChars (key) : key) + ")";
}

// Adds to the existing tooltip, so a second call for the same item would show the key twice.
// Buttons and toggles are separate classes, each with its own tooltip; an absent item is skipped.
void PSToolbar::AppendShortcut (int itemId, int commandID)
{
    const auto shortcut = ShortcutText (commandID);

    if (auto* button = FindItemAs<CustomToolbarButton> (itemId); button != nullptr && shortcut.isNotEmpty())
        button->tooltip += shortcut;
    else if (auto* toggle = FindItemAs<CustomToolbarToggle> (itemId); toggle != nullptr && shortcut.isNotEmpty())
        toggle->tooltip += shortcut;
}

juce::ToolbarItemComponent* PSToolbar::FindItem (int itemId) const
{
    const int index = IndexOf (itemId);
    return index >= 0 ? getItemComponent (index) : nullptr;
}

// Answers the first match, or -1 when the item is not in the bar. Positions shift as items are
// added and removed, so an index should not be kept.
int PSToolbar::IndexOf (int itemId) const
{
    for (int i = 0; i < getNumItems(); ++i)
        if (getItemId (i) == itemId)
            return i;

    return -1;
}

void PSToolbar::resized()
{
    Toolbar::resized();
}

void PSToolbar::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Toolbar items are told apart from the preset manager by type. The manager is compared as a
    // ChangeBroadcaster, the same base that the source pointer has.
    if (auto* item = dynamic_cast<juce::ToolbarItemComponent*> (source))
        OnToolbarItemClicked (item);
    else if (auto* presets = core->gui->presetManager.get(); source == static_cast<juce::ChangeBroadcaster*> (presets))
        UpdateToolbarPresetDisplay();
}

void PSToolbar::buttonClicked (juce::Button* button)
{
    if (button != favoriteButton.get() || core->gui->presetManager == nullptr)
        return;

    // The database tells the preset manager, whose message redraws the star.
    const auto& preset = core->gui->presetManager->curPreset;
    auto& database = core->gui->presetManager->presetDB;

    // A preset without a location cannot be marked; the star is disabled for it as well.
    if (preset.location.isNotEmpty())
        database.SetFavorite (preset.presetID, ! database.IsFavorite (preset.presetID));
}

int PSToolbar::CurrentZoomPercent() const
{
    const auto& gui = *core->gui;

    if (! gui.isTransformed())
        return 100;

    const auto transform = gui.getTransform();
    // Averages the horizontal and vertical scale, ignoring their signs: 1.5 and 1.0 give 125.
    return (int) std::lround ((std::abs (transform.mat00) + std::abs (transform.mat11)) / 2.0f * 100.0f);
}

void PSToolbar::UpdateToolbar()
{
    auto& gui = *core->gui;

    // The tempo is read once, so the value compared is also the value set.
    if (auto* tempoControl = FindItemAs<ToolbarTempoControl> (tempo))
        if (const auto now = (float) core->tempo.load(); now != tempoControl->tempo)
            tempoControl->SetTempo (now);

    // Each text is built only when what it shows has changed, so that a refresh with nothing new costs nothing.
    const auto showStep = [this] (int id, std::optional<juce::String>& shownText, const char* verb,
                                  const juce::String& text, bool possible, const juce::String& shortcut)
    {
        if (auto* button = FindItemAs<CustomToolbarButton> (id))
        {
            // An optional without a value differs even from an empty description, so the first
            // refresh builds the tooltip in that case too. The text is remembered only when the
            // button exists, which leaves a button added later to be filled in.
            if (std::exchange (shownText, text) != text)
                button->tooltip = juce::translate (verb) + " " + text + shortcut;

            if (button->isEnabled() != possible)
                button->setEnabled (possible);
        }
    };

    showStep (undo, shown.undoText, "Undo", gui.undoManager.getUndoDescription(), gui.undoManager.canUndo(),
              undoShortcut);
    showStep (redo, shown.redoText, "Redo", gui.undoManager.getRedoDescription(), gui.undoManager.canRedo(),
              redoShortcut);

    if (auto* button = FindItemAs<CustomToolbarButton> (zoom))
        if (const int percent = CurrentZoomPercent(); std::exchange (shown.zoomPercent, percent) != percent)
            button->tooltip = juce::translate ("Zoom") + " (" + juce::String (percent) + "%)";

    if (auto* button = FindItemAs<CustomToolbarButton> (oversampling))
    {
        // Only a change of the factor brings in the other picture.
        if (const int factor = core->userOversampling; std::exchange (shown.oversampling, factor) != factor)
        {
            button->tooltip = juce::translate ("Oversampling Quality") + " (" + juce::String (factor) + "x)";
            button->images.LoadAsset (StateImage::normal,
                                      factor >= 2 ? "toolbar/quality-on-normal.svg" : "toolbar/quality-normal.svg");
            button->repaint();
        }
    }

    // Without a container there are no cables to ask, and the items below keep their last look.
    if (auto* cables = gui.container != nullptr ? gui.container->GetCableMgr() : nullptr)
    {
        if (auto* toggle = FindItemAs<CustomToolbarToggle> (showHideCables);
            toggle != nullptr && toggle->toggledOn != cables->showingCables)
        {
            toggle->toggledOn = cables->showingCables;
            toggle->repaint();
        }

        if (auto* picker = FindItemAs<CustomToolbarColorPicker> (cableColor))
        {
            // A random colour is drawn as the wheel, so a new random pick need not repaint it.
            const auto colour = cables->randomCableColour ? picker->circle.colour : cables->CableColor();

            if (picker->circle.colour != colour || picker->circle.isRandom != cables->randomCableColour)
            {
                picker->circle.colour = colour;
                picker->circle.isRandom = cables->randomCableColour;
                picker->circle.repaint();
            }
        }

        // No notification is sent, so that showing the current level is not taken for a move of
        // the slider by the user.
        if (auto* button = FindItemAs<CustomTransparencyButton> (transparency))
            button->popupSlider.slider.setValue (cables->transparencyLevel, juce::dontSendNotification);
    }

    UpdateToolbarPresetDisplay();
}

void PSToolbar::UpdateToolbarPresetDisplay()
{
    auto* display = FindItemAs<ToolbarPresetDisplay> (presetDisplay);
    auto* presets = core->gui->presetManager.get();

    // Without the display there is no place for the star either, so both are left alone.
    if (display == nullptr || presets == nullptr)
        return;

    const auto& preset = presets->curPreset;
    // An edited factory preset is marked by an asterisk after its name.
    const auto text = preset.editedFactoryPreset ? preset.displayName + "*" : preset.displayName;
    const bool isFavorite = presets->presetDB.IsFavorite (preset.presetID);

    if (display->isModified != core->gui->bPresetDirty || display->displayText != text)
    {
        display->isModified = core->gui->bPresetDirty;
        display->displayText = text;
        display->repaint();
    }

    // The star is made on the first refresh that finds a display, and again after RemoveAllItems()
    // has freed it.
    if (favoriteButton == nullptr)
    {
        favoriteButton = std::make_unique<juce::DrawableButton> ("fav", juce::DrawableButton::ImageStretched);
        favoriteButton->setEdgeIndent (starEdgeIndent);
        favoriteButton->setSize (starSize, starSize);
        display->addAndMakeVisible (*favoriteButton);
        favoriteButton->addListener (this);
    }

    UpdateFavoriteButton (favoriteButton.get(), isFavorite);
    favoriteButton->setTopLeftPosition (starPosition);

    if (const bool enabled = preset.location.isNotEmpty(); favoriteButton->isEnabled() != enabled)
        favoriteButton->setEnabled (enabled);
}

// Another button may be passed in; it bypasses the remembered state and gets its pictures on each
// call.
void PSToolbar::UpdateFavoriteButton (juce::DrawableButton* button, bool isFavorite)
{
    // The button copies the pictures it is given, and repaints: only a change of state is worth that.
    if (button == favoriteButton.get() && std::exchange (shown.favorite, isFavorite ? 1 : 0) == (isFavorite ? 1 : 0))
        return;

    const auto normal =
        SVNCache::getFromAsset (isFavorite ? "toolbar/star-on-normal.svg" : "toolbar/star-off-normal.svg");
    const auto over = SVNCache::getFromAsset (isFavorite ? "toolbar/star-on-over.svg" : "toolbar/star-off-over.svg");
    button->setImages (normal.get(), over.get(), over.get());
    button->setTooltip (isFavorite ? juce::translate ("Unfavorite") : juce::translate ("Set As Favorite"));
}

// Asking for the state that already holds does nothing, so the item is neither added nor listened
// to twice.
void PSToolbar::ShowUpdateItem (bool show)
{
    const int index = IndexOf (updateAvailable);

    if (show && index < 0)
    {
        addItem (*itemFactory, updateAvailable);

        if (auto* item = FindItem (updateAvailable))
        {
            resized();
            Listen (item);
        }
    }
    else if (! show && index >= 0)
    {
        RemoveItemAt (index);
    }
}

void PSToolbar::RemoveAllCustomToolbarItems()
{
    // IDs are handed out in sequence from firstModuleItem, and nextModuleItemId is one past the
    // last. Some may have no item, because AddModuleItem() uses up an ID even when it fails.
    for (int id = firstModuleItem; id < itemFactory->nextModuleItemId; ++id)
        if (const int index = IndexOf (id); index >= 0)
            RemoveItemAt (index);

    // Numbering restarts, so the next module items get the same IDs and begin again right after
    // the help item.
    itemFactory->nextModuleItemId = firstModuleItem;
}

void PSToolbar::RemoveAllItems()
{
    if (auto* presets = core->gui->presetManager.get())
        presets->removeChangeListener (this);

    // The star has to go before the loop deletes the display that holds it.
    favoriteButton.reset();

    // Counts down because each removal moves the later items forward by one.
    for (int i = getNumItems(); --i >= 0;)
        RemoveItemAt (i);

    itemFactory->nextModuleItemId = firstModuleItem;
}

// Answers false when no item could be made for the control. The control needs its final size
// beforehand, since the item copies it.
bool PSToolbar::AddModuleItem (juce::Component& control)
{
    const int id = itemFactory->nextModuleItemId++;
    const int helpIndex = IndexOf (help);
    // Module items follow the help item in the order of their IDs: with help at index 7, the third
    // one (offset 2) goes to 10. Without a help item they start at 0, and the position is capped
    // at the end of the bar.
    const int position = (helpIndex >= 0 ? helpIndex + 1 : 0) + (id - firstModuleItem);
    const int before = getNumItems();

    addItem (*itemFactory, id, std::min (position, getNumItems()));

    // Adding reports no result, so an unchanged count is the sign that the factory made nothing.
    if (getNumItems() == before)
        return false;

    auto* item = FindItemAs<CustomGenericToolbarItem> (id);

    if (item == nullptr)
        return false;

    control.setVisible (true);
    item->moduleComponent = &control;
    // The control becomes a child of the item, which gives the item no ownership of it in the
    // framework.
    item->addAndMakeVisible (control);
    item->setSize (control.getWidth(), control.getHeight());
    // The bar was laid out before the item held its control, so it is laid out again.
    resized();
    return true;
}

void PSToolbar::ShowMPEItem (bool show)
{
    const int index = IndexOf (mpe);

    if (show && index < 0)
    {
        const int midiIndex = IndexOf (midiLearn);
        // The item goes right after the MIDI learn item, or to the front when that one is absent.
        addItem (*itemFactory, mpe, midiIndex >= 0 ? midiIndex + 1 : 0);
        resized();
        Listen (FindItem (mpe));

        // It comes after the others were given their keys.
        AppendShortcut (mpe, CommandIDs::toggleMPEMapping);
    }
    else if (! show && index >= 0)
    {
        RemoveItemAt (index);
    }
}
