#include "platform/HeldModifiers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

namespace
{
constexpr int keyboardModifiers =
    juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier;

// Often enough that a key typed after letting go of the modifier is read plainly.
constexpr int heldIntervalMs = 20;

// While none is thought held there is nothing to let go, and the window manager's shortcut is followed by more than
// this before a key comes that needs reading plainly: the idle application wakes for it no more than it must.
constexpr int idleIntervalMs = 250;
}

HeldModifiers::HeldModifiers() : display (XOpenDisplay (nullptr))
{
    if (display != nullptr)
        timer.Start (0, intervalMs = idleIntervalMs);
}

HeldModifiers::~HeldModifiers()
{
    timer.Stop (0);

    if (display != nullptr)
        XCloseDisplay (display);
}

void HeldModifiers::Check()
{
    auto& believed = juce::ModifierKeys::currentModifiers;

    const bool isAnyHeld = (believed.getRawFlags() & keyboardModifiers) != 0;

    if (const int interval = isAnyHeld ? heldIntervalMs : idleIntervalMs; intervalMs != interval)
        timer.Start (0, intervalMs = interval);

    // Asking the display costs a round trip, which only a key that is thought held needs.
    if (! isAnyHeld)
        return;

    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;

    if (! XQueryPointer (display, DefaultRootWindow (display), &root, &child, &rootX, &rootY, &x, &y, &mask))
        return;

    int released = 0;

    if ((mask & ShiftMask) == 0)
        released |= juce::ModifierKeys::shiftModifier;

    if ((mask & ControlMask) == 0)
        released |= juce::ModifierKeys::ctrlModifier;

    if ((mask & Mod1Mask) == 0)
        released |= juce::ModifierKeys::altModifier;

    believed = believed.withoutFlags (released);
}
