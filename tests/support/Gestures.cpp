/*
 * Builds whole user gestures from single fake events. Each step sends its events, waits until the
 * server has passed them on, then lets the application handle its messages, so a test can check
 * the result straight after a call. Menus are read and operated through their accessibility
 * handlers instead of the pointer.
 */
#include "Gestures.h"

#include "FakeInput.h"
#include "Waiting.h"

namespace
{
void Settle()
{
    // The flush must come first, or the messages could be delivered before the input has arrived.
    FakeInput::Flush();
    DeliverMessages();
}

// The release follows before anything is handled, or a busy machine would turn the click into a long press.
void ClickWithin (int doubleClickMs, MouseButton button)
{
    // The timeout has to stay in force until Settle has handled both events. It then returns to 0,
    // so that the next press is not joined to this one.
    juce::MouseEvent::setDoubleClickTimeout (doubleClickMs);
    FakeInput::SetButton ((unsigned) button, true);
    FakeInput::SetButton ((unsigned) button, false);
    Settle();
    juce::MouseEvent::setDoubleClickTimeout (0);
}

std::vector<juce::AccessibilityHandler*> GetMenuItemHandlers()
{
    std::vector<juce::AccessibilityHandler*> handlers;

    // Open menus are modal, so the current modal component is the topmost one. With none open the
    // list stays empty.
    if (auto* menu = juce::Component::getCurrentlyModalComponent())
        for (auto* child : menu->getChildren())
            if (auto* handler = child->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
                handlers.push_back (handler);

    return handlers;
}
}

void MoveTo (Spot spot)
{
    FakeInput::MovePointer (spot.screen.x, spot.screen.y);
    Settle();
}

void MoveBy (juce::Point<int> offset)
{
    const auto target = juce::Desktop::getMousePosition() + offset;
    FakeInput::MovePointer (target.x, target.y);
    Settle();
}

void Press (Spot spot, MouseButton button)
{
    MoveTo (spot);
    juce::MouseEvent::setDoubleClickTimeout (0);
    FakeInput::SetButton ((unsigned) button, true);
    Settle();
}

void Release (MouseButton button)
{
    FakeInput::SetButton ((unsigned) button, false);
    Settle();
}

void Click (Spot spot, MouseButton button)
{
    MoveTo (spot);
    ClickWithin (0, button);
}

void DoubleClick (Spot spot)
{
    Click (spot);
    // Only the second click gets the long timeout, since that is when the framework looks back at
    // the first. A minute leaves room for a slow machine.
    ClickWithin (60000, MouseButton::left);
}

void Drag (Spot from, juce::Point<int> offset)
{
    Press (from);
    MoveBy (offset / 2);
    // Subtracting the half already moved keeps the total exact for odd offsets: 5 goes as 2, then
    // 3.
    MoveBy (offset - offset / 2);
    Release();
}

void Wheel (Spot spot, int notches)
{
    MoveTo (spot);

    for (int i = 0; i < std::abs (notches); ++i)
    {
        // Events with one time stamp count as one.
        juce::Thread::sleep (2);
        // X reports a wheel notch as a press and release of button 4 or 5, values that MouseButton
        // does not name but can hold.
        ClickWithin (0, (MouseButton) (notches > 0 ? 4 : 5));
    }
}

void KeyDown (const juce::String& key)
{
    FakeInput::SetKey (key.toRawUTF8(), true);
    Settle();
}

void KeyUp (const juce::String& key)
{
    FakeInput::SetKey (key.toRawUTF8(), false);
    Settle();
}

void PressKey (const juce::String& combination)
{
    // "ctrl+shift+n" becomes Control_L, Shift_L, n. They go down in that order and up in reverse,
    // so the modifiers surround the key.
    const auto keys = juce::StringArray::fromTokens (
        combination.replace ("ctrl+", "Control_L+").replace ("shift+", "Shift_L+").replace ("alt+", "Alt_L+"), "+", {});

    for (const auto& key : keys)
        KeyDown (key);

    for (int i = keys.size(); --i >= 0;)
        KeyUp (keys[i]);
}

void Type (const juce::String& text)
{
    for (const auto character : text)
    {
        // Declared before the key so that it is destroyed after it: shift is still down when the
        // character's key comes up.
        std::optional<HeldKey> shift;

        if (FakeInput::NeedsShift ((char) character))
            shift.emplace ("Shift_L");

        const HeldKey key (juce::String::charToString (character));
    }
}

juce::StringArray MenuItems()
{
    juce::StringArray texts;

    for (const auto* handler : GetMenuItemHandlers())
        texts.add (handler->getTitle());

    return texts;
}

bool ChooseMenuItem (const juce::String& text)
{
    for (const auto* handler : GetMenuItemHandlers())
    {
        if (handler->getTitle() == text)
        {
            const auto actions = handler->getActions();
            // Opening a sub-menu is tried first; an item without that action falls through to
            // being pressed. Among items with equal texts, the first is used.
            const bool done = actions.invoke (juce::AccessibilityActionType::showMenu)
                              || actions.invoke (juce::AccessibilityActionType::press);
            DeliverMessages();
            return done;
        }
    }

    return false;
}

bool ClickButton (const juce::Component& parent, const juce::String& text)
{
    const auto* button = FindWidget<juce::Button> (
        parent, [&] (auto& candidate) { return candidate.isEnabled() && candidate.getButtonText() == text; });

    if (button != nullptr)
        Click (*button);

    // True means that a button was found and clicked, not that the click had an effect.
    return button != nullptr;
}
