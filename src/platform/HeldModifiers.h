#pragma once

#include "support/FrameTimers.h"

struct _XDisplay; // NOLINT(bugprone-reserved-identifier): the display's own name in the X11 headers

/** The framework learns that Shift, Ctrl or Alt is up from the release of that key. When the window manager takes the
    keyboard for a shortcut of its own, such as Alt+F4, the release goes to it instead, and the framework goes on
    taking every plain key for one pressed with Alt until the pointer next moves over a window of ours: a question's
    "y" is then Alt+Y, which it does not answer to. While it lives, the keys that the framework thinks are held are
    checked against the display's, and those that are up are let go. */
class HeldModifiers final
{
public:
    HeldModifiers();
    ~HeldModifiers();

    HeldModifiers (const HeldModifiers&) = delete;
    HeldModifiers& operator= (const HeldModifiers&) = delete;

    /** Message thread. The checks come with the frames of this window while it is on the screen. */
    void RideOn (juce::Component* window) { timer.RideOn (window); }

private:
    void Check();

    // A connection of its own: the framework's is not open to us.
    _XDisplay* const display;
    int intervalMs = 0;
    FrameTimers timer { [this] (int) { Check(); } };
};
