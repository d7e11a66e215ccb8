/*
 * Reads the modifiers of clicks on jacks, and builds and answers the cable menu. The colour picker
 * sits in the menu as a custom item and is handed to the callback with the choice, so the caller
 * reads the colour from it.
 */
#include "cables/JackMenu.h"

#include "cables/CableMgr.h"
#include "gui/GuiManager.h"
#include "gui/widgets/PopupColorPicker.h"
#include "platform/Modifiers.h"
#include "settings/CableSettings.h"

#include <ModuleTypes.h>

namespace JackMenu
{
// The mask leaves out other flags such as Shift, but Ctrl or the right button held together with
// Command makes this false.
bool IsCommandClick (const juce::MouseEvent& event)
{
    using namespace ModuleModifiers;
    return (ToModuleModifiers (event.mods) & (ctrl | command | rightButton)) == command;
}

bool HasButton (const juce::MouseEvent& event)
{
    using namespace ModuleModifiers;
    return (ToModuleModifiers (event.mods) & (leftButton | rightButton | middleButton)) != 0;
}

void Show (GuiManager& gui, juce::Point<int> at, bool connected, std::optional<juce::Colour> pluggedColour,
           const juce::String& disconnectText,
           std::function<void (int chosen, const PopupColorPicker& picker)> onChosen)
{
    auto picker = std::make_unique<PopupColorPicker>();
    // The menu takes over the picker below. This second reference, captured by the callback, keeps
    // it alive until the answer has been read, even if the menu is gone by then.
    const juce::ReferenceCountedObjectPtr<PopupColorPicker> kept (picker.get());

    if (pluggedColour.has_value())
        picker->picker.colour = *pluggedColour;

    juce::PopupMenu colours;
    // PopupMenu reserves 0 for a menu closed without a choice, so the choices start at 1.
    colours.addCustomItem (setColour, std::move (picker), nullptr, juce::translate ("Set Cable Color"));

    juce::PopupMenu menu;
    menu.addSubMenu (juce::translate (connected ? "Set Cable Color" : "Set Global Cable Color"), colours);
    menu.addItem (disconnect, juce::translate (disconnectText), connected);

    gui.ShowMenuAt (menu, at, [kept, onChosen = std::move (onChosen)] (int chosen) { onChosen (chosen, *kept); });
}

void SetColourOfNewCables (CableMgr& manager, const PopupColorPicker& picker, bool isStandalone)
{
    manager.cableColour = picker.picker.colour;
    manager.randomCableColour = picker.picker.bRandom;

    if (isStandalone)
    {
        manager.Prefs().cableColour = picker.picker.colour.getARGB();
        manager.Prefs().randomCableColour = picker.picker.bRandom;
    }
}
}
