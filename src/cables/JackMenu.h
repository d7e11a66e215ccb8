#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

class CableMgr;
class GuiManager;
class PopupColorPicker;

/** What a jack and a multi-jack share of the pointer and of their menu. Message thread. */
namespace JackMenu
{
/** Command without Ctrl's popup meaning or the right button: what turns quick-connect on. */
bool IsCommandClick (const juce::MouseEvent& event);

/** Any mouse button is held. */
bool HasButton (const juce::MouseEvent& event);

enum Choice
{
    setColour = 1,
    disconnect
};

/** The menu of cable colour and disconnection at the point on the screen. The picker starts from the colour of
    the plugged cable, when there is one; the answer comes with the picker, once the menu has closed.
*/
void Show (GuiManager& gui, juce::Point<int> at, bool connected, std::optional<juce::Colour> pluggedColour,
           const juce::String& disconnectText,
           std::function<void (int chosen, const PopupColorPicker& picker)> onChosen);

/** The colour of the cables to come, from a picker of a jack without a cable; the standalone application keeps it. */
void SetColourOfNewCables (CableMgr& manager, const PopupColorPicker& picker, bool isStandalone);
}
