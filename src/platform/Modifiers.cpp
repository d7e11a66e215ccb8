/*
 * Turns JUCE's key and mouse state into plain answers: flag bits for modules, yes or no for a
 * gesture, and one key code for both cases of a letter.
 */
#include "platform/Modifiers.h"

#include <ModuleTypes.h>

int ToModuleModifiers (juce::ModifierKeys modifiers)
{
    return (modifiers.isShiftDown() ? ModuleModifiers::shift : 0) | (modifiers.isAltDown() ? ModuleModifiers::alt : 0)
           | (modifiers.isCommandDown() ? ModuleModifiers::command : 0)
           | (modifiers.isLeftButtonDown() ? ModuleModifiers::leftButton : 0)
           | (modifiers.isRightButtonDown() ? ModuleModifiers::rightButton : 0)
           | (modifiers.isMiddleButtonDown() ? ModuleModifiers::middleButton : 0);
}

bool IsPopupClick (juce::ModifierKeys modifiers)
{
    return modifiers.isRightButtonDown();
}

bool HasMovedSincePress (const juce::MouseEvent& event)
{
    return event.source.hasMovedSignificantlySincePressed();
}

int FoldKeyCode (int keyCode)
{
    // Only a to z change: 'q' is 113, and 113 - 97 + 65 gives 81, which is 'Q'.
    return keyCode >= 'a' && keyCode <= 'z' ? keyCode - 'a' + 'A' : keyCode;
}
