#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The ModuleModifiers bits for these keys and buttons. The Ctrl key is reported as Command. */
int ToModuleModifiers (juce::ModifierKeys modifiers);

/** Only the right button: the Ctrl key is Command here, so a Ctrl-click is an ordinary gesture. */
bool IsPopupClick (juce::ModifierKeys modifiers);

/** Unlike the event's own test, this does not take a slow click for a drag. */
bool HasMovedSincePress (const juce::MouseEvent& event);

/** A key code that does not depend on Shift or Caps Lock, since the window system reports the typed character. */
int FoldKeyCode (int keyCode);
