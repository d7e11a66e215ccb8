/*
 * Sends synthetic input to the X server through the XTest extension. All calls share one
 * connection, opened on first use and separate from the application's, so Flush is needed before
 * the application can be expected to have the events.
 */
#include "FakeInput.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <initializer_list>

namespace
{
Display* Connection()
{
    static auto* const display = []
    {
        auto* opened = XOpenDisplay (nullptr);
        // Otherwise a key held down would send repeated presses.
        XAutoRepeatOff (opened);
        return opened;
    }();

    return display;
}
}

void FakeInput::PrepareDisplay()
{
    // False makes the server create atoms that do not exist yet.
    for (const auto* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                              "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_WINDOW_TYPE" })
        XInternAtom (Connection(), atom, False);
}

void FakeInput::MovePointer (int x, int y)
{
    XTestFakeMotionEvent (Connection(), 0, x, y, CurrentTime);
}

void FakeInput::SetButton (unsigned button, bool down)
{
    XTestFakeButtonEvent (Connection(), button, down, CurrentTime);
}

void FakeInput::SetKey (const char* name, bool down)
{
    // Printable ASCII characters are their own key symbols, so only longer names need a lookup.
    const auto symbol = name[1] == 0 ? (KeySym) name[0] : XStringToKeysym (name);
    XTestFakeKeyEvent (Connection(), XKeysymToKeycode (Connection(), symbol), down, CurrentTime);
}

bool FakeInput::NeedsShift (char character)
{
    const auto symbol = (KeySym) character;
    // Compares with the key's unshifted symbol: on a US layout, 'A' shares a key with 'a', so it
    // needs shift.
    return XkbKeycodeToKeysym (Connection(), XKeysymToKeycode (Connection(), symbol), 0, 0) != symbol;
}

void FakeInput::Flush()
{
    // The server may answer the first before it has written to its other clients, but not the second.
    XSync (Connection(), False);
    XSync (Connection(), False);
}
