/*
 * Decides which item ids the toolbar may hold and makes the component for an id. The default set
 * and the full list both begin with AddLeadingItems and go on by the product's feature flags, the
 * default set testing more of them. The order in which ids are added is the order of the items.
 * createItem then tries the module's id range, the items with a class of their own and finally the
 * plain buttons that LabelOf knows.
 */
#include "toolbar/PSToolbarItemFactory.h"

#include "app/PSCore.h"
#include "settings/PSPrefs.h"
#include "toolbar/CustomGenericToolbarItem.h"
#include "toolbar/CustomToolbarColorPicker.h"
#include "toolbar/CustomToolbarToggle.h"
#include "toolbar/CustomTransparencyButton.h"
#include "toolbar/MIDIButton.h"
#include "toolbar/ShoppingCartButton.h"
#include "toolbar/ToolbarItemIDs.h"
#include "toolbar/ToolbarPresetDisplay.h"
#include "toolbar/ToolbarTempoControl.h"

using namespace ToolbarItemIDs;

namespace
{
// Also decides which ids become plain buttons: null means that createItem makes none. The texts
// are the untranslated keys, translated when the button is made.
const char* LabelOf (int itemId)
{
    switch (itemId)
    {
        case newPreset: return "New Preset";
        case loadPreset: return "Load Preset";
        case savePreset: return "Save Preset";
        case previousPreset: return "Previous Preset";
        case nextPreset: return "Next Preset";
        case undo: return "Undo";
        case redo: return "Redo";
        case settings: return "Settings";
        case zoom: return "Zoom";
        case oversampling: return "Oversampling Quality";
        case mpe: return "MPE";
        case qwertyKeyboard: return "QWERTY Keyboard";
        case midiPanic: return "MIDI Panic!";
        case help: return "Help";
        case updateAvailable: return "Update Available!";
        case convertLegacyPresets: return "Convert From Legacy Presets";
        case test: return "Test";
        default: return nullptr;
    }
}
}

// Appends without clearing the array. Settings depends on no feature, so it is there even when all
// the others are left out.
void PSToolbarItemFactory::AddLeadingItems (juce::Array<int>& ids)
{
    const auto& has = PSPrefs::get()->identity.features;

    if (has.presets)
        ids.addArray ({ newPreset, savePreset, presetDisplay, previousPreset, nextPreset });

    if (has.undo)
        ids.addArray ({ undo, redo });

    ids.add (settings);

    if (has.zoom)
        ids.add (zoom);
}

void PSToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    const auto& has = PSPrefs::get()->identity.features;
    AddLeadingItems (ids);

    if (has.midiLearn)
        ids.add (midiLearn);

    if (has.noteItems)
        ids.add (midiPanic);

    if (core->IsStandalone() && has.tempo)
        ids.add (tempo);

    if (has.cables)
        ids.addArray ({ transparency, cableColor, showHideCables });

    // The default set wants both features here, while the full list asks for the keyboard feature
    // alone.
    if (has.noteItems && has.qwertyKeyboard)
        ids.add (qwertyKeyboard);

    if (has.oversampling)
        ids.add (oversampling);

    // The flexible spacer comes last and takes up the spare width, which keeps the items before it
    // together at the start.
    ids.addArray ({ help, flexibleSpacer });
}

void PSToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    const auto& has = PSPrefs::get()->identity.features;
    AddLeadingItems (ids);

    ids.addArray ({ midiLearn, midiPanic, mpe });

    if (core->IsStandalone() && has.tempo)
        ids.add (tempo);

    ids.addArray ({ transparency, cableColor, showHideCables });

    if (has.qwertyKeyboard)
        ids.add (qwertyKeyboard);

    if (has.oversampling)
        ids.add (oversampling);

    ids.addArray ({ showCart, help, updateAvailable, separatorBar, spacer, flexibleSpacer });

    // Both ends belong to the range, as in createItem, which makes 501 ids from 10000 to 10500.
    for (int id = firstModuleItem; id <= lastModuleItem; ++id)
        ids.add (id);
}

// Each call makes a new component, which the caller owns. The separator and the spacers give null
// here, because the JUCE toolbar makes those itself before it asks the factory.
juce::ToolbarItemComponent* PSToolbarItemFactory::createItem (int itemId)
{
    // The item starts out as an empty holder for a control; 10501 is already past the range and
    // ends in null.
    if (itemId >= firstModuleItem && itemId <= lastModuleItem)
        return new CustomGenericToolbarItem (itemId);

    switch (itemId)
    {
        case presetDisplay: return new ToolbarPresetDisplay (core);
        case tempo: return new ToolbarTempoControl();
        case midiLearn: return new MIDIButton (core);
        case transparency: return new CustomTransparencyButton (core);
        case showHideCables: return new CustomToolbarToggle();
        case cableColor: return new CustomToolbarColorPicker();
        case showCart: return new ShoppingCartButton();
        default: break;
    }

    if (const auto* label = LabelOf (itemId))
        return new CustomToolbarButton (itemId, juce::translate (label));

    return nullptr;
}
