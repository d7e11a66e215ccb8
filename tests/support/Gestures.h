#pragma once

// Real input: each gesture goes through the test's display, and returns once the application has handled it.

#include <juce_gui_basics/juce_gui_basics.h>

/** A point of a component that is on screen: its centre, or one in its own coordinates. */
struct Spot
{
    Spot (const juce::Component& on) : Spot (on, on.getLocalBounds().getCentre()) {}
    Spot (const juce::Component& on, juce::Point<int> local)
        : screen (on.localPointToGlobal (local.toFloat()).roundToInt())
    {
    }

    juce::Point<int> screen;
};

enum class MouseButton
{
    left = 1,
    middle,
    right
};

void MoveTo (Spot spot);

/** In screen pixels. */
void MoveBy (juce::Point<int> offset);
void Press (Spot spot, MouseButton button = MouseButton::left);
void Release (MouseButton button = MouseButton::left);

/** Two clicks are never taken for a double click. */
void Click (Spot spot, MouseButton button = MouseButton::left);
void DoubleClick (Spot spot);
void Drag (Spot from, juce::Point<int> offset);

/** Upward for a positive count. */
void Wheel (Spot spot, int notches);

/** Keys have the window system's names: "a", "Return", "Escape", "Tab", "Left", "Control_L", "Shift_L", "Alt_L". */
void KeyDown (const juce::String& key);
void KeyUp (const juce::String& key);

/** One key with its modifiers, such as "Return" or "ctrl+shift+n". */
void PressKey (const juce::String& combination);
void Type (const juce::String& text);

/** Holds a key down while it lives. */
struct HeldKey
{
    explicit HeldKey (const juce::String& name) : key (name) { KeyDown (key); }
    ~HeldKey() { KeyUp (key); }

    const juce::String key;
};

/** The texts of the items of the topmost open menu. */
juce::StringArray MenuItems();

/** Chooses an item of the topmost open menu, or opens its sub-menu. False when there is none with that text. */
[[nodiscard]] bool ChooseMenuItem (const juce::String& text);

/** The first visible descendant of that class for which the test holds, or null. */
template <typename Widget>
Widget* FindWidget (const juce::Component& parent, const std::function<bool (Widget&)>& matches = {})
{
    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible())
            continue;

        if (auto* widget = dynamic_cast<Widget*> (child); widget != nullptr && (! matches || matches (*widget)))
            return widget;

        if (auto* below = FindWidget<Widget> (*child, matches))
            return below;
    }

    return nullptr;
}

/** Clicks the visible, enabled button with that text. False when there is none. */
[[nodiscard]] bool ClickButton (const juce::Component& parent, const juce::String& text);
