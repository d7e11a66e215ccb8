#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Whether the component is showing, as the framework's isShowing() tells, without asking the display whether its
    window is minimised at every call: the framework's answer costs a round trip to the display each time, which the
    controls that ask at every tick would pay tens of times a second. The display is asked again when the last answer
    is a second old (a fifth of a second while it was minimised), or the focus, the window's visibility, its place on
    the desktop or its place in front changed. The framework is told of no minimising, so for that long a window
    minimised while another had the focus may still be taken for showing, which costs needless repaints, and a
    restored one for minimised, which costs nothing: restoring repaints the whole window.

    Message thread.
*/
bool IsShowingOnScreen (const juce::Component& component);
