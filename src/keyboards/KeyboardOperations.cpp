/*
 * Forwards keyboard calls made with a handle to the PSKeyboard behind it. The first function
 * creates the keyboard and returns its handle; the others look the handle up on each call and do
 * nothing when no keyboard is found, or return false or 0 if they have a result. Some calls go to
 * the keyboard itself, others to its keyboardComponent or noteState. Where a function writes a
 * display field directly, it also asks for a repaint, since a plain store redraws nothing.
 */
#include "controls/framework/HostOperations.h"
#include "keyboards/PSKeyboard.h"

Handle PSHost::ModuleKeyboard_CreateKeyboardGUIObject (ModuleKeyboard* object, int orientation)
{
    // The orientation arrives as a number and is cast unchecked, so it has to be a value of the
    // enum.
    return HandleOf (Create<PSKeyboard> (object, (KeyboardOrientation) orientation));
}

void PSHost::ModuleKeyboard_SetKeyboardColors (Handle handle, juce::Colour white, juce::Colour black,
                                               juce::Colour separator, juce::Colour mouseOver, juce::Colour keyDown,
                                               juce::Colour text, juce::Colour blackKeyText,
                                               juce::Colour buttonBackground, juce::Colour arrow, juce::Colour shadow)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->SetColors (white, black, separator, mouseOver, keyDown, text, blackKeyText, buttonBackground, arrow,
                             shadow);
}

void PSHost::ModuleKeyboard_SetKeySizes (Handle handle, float keyWidth, float blackWidthRatio, float blackLengthRatio)
{
    // The braces fill the sizes by position: key width first, then the black keys' width ratio and
    // length ratio.
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->keyboardComponent.SetKeySizes ({ keyWidth, blackWidthRatio, blackLengthRatio });
}

void PSHost::ModuleKeyboard_SetKeyRange (Handle handle, int lowNote, int highNote)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->SetKeyRange (lowNote, highNote);
}

void PSHost::ModuleKeyboard_SetScrollButtonsVisible (Handle handle, bool visible)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->keyboardComponent.SetScrollButtonsVisible (visible);
}

void PSHost::ModuleKeyboard_SetScrollButtonWidth (Handle handle, int pixels)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->keyboardComponent.SetScrollButtonWidth (pixels);
}

void PSHost::ModuleKeyboard_SetVelocity (Handle handle, float velocity, bool useMousePosition)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->keyboardComponent.SetVelocity (velocity, useMousePosition);
}

void PSHost::ModuleKeyboard_SetMidiChannel (Handle handle, int channel)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->keyboardComponent.SetMidiChannel (channel);
}

bool PSHost::ModuleKeyboard_IsNoteOn (Handle handle, int channel, int note)
{
    const auto keyboard = Find<PSKeyboard> (handle);
    // False means either that the note is off or that the handle names no keyboard.
    return keyboard && keyboard->noteState.isNoteOn (channel, note);
}

void PSHost::ModuleKeyboard_SetNoteOn (Handle handle, int channel, int note, float velocity)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->SetVisualNoteOn (channel, note, velocity);
}

void PSHost::ModuleKeyboard_SetNoteOff (Handle handle, int channel, int note, float velocity)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->SetVisualNoteOff (channel, note, velocity);
}

void PSHost::ModuleKeyboard_SetAllNotesOff (Handle handle, int channel)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->SetAllNotesOff (channel);
}

void PSHost::ModuleKeyboard_SetNoteText (Handle handle, int note, const char* text)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
    {
        // Creates the note's entry or replaces the one it has. An empty text still leaves an
        // entry, whereas ModuleKeyboard_ClearNoteText removes it.
        keyboard->keyboardComponent.noteTexts[note] = FromLatin1 (text);
        keyboard->repaint();
    }
}

void PSHost::ModuleKeyboard_ClearNoteText (Handle handle, int note)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
    {
        // Erasing a note that has no text changes nothing, though the repaint still follows.
        keyboard->keyboardComponent.noteTexts.erase (note);
        keyboard->repaint();
    }
}

void PSHost::ModuleKeyboard_ClearAllNoteText (Handle handle)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
    {
        keyboard->keyboardComponent.noteTexts.clear();
        keyboard->repaint();
    }
}

void PSHost::ModuleKeyboard_SetKeyPressForNote (Handle handle, int keyCode, int offset)
{
    // The key press is built from the key code alone, so it carries no modifier keys.
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->keyboardComponent.setKeyPressForNote (juce::KeyPress (keyCode), offset);
}

void PSHost::ModuleKeyboard_RemoveKeyPressForNote (Handle handle, int offset)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->keyboardComponent.removeKeyPressForNote (offset);
}

void PSHost::ModuleKeyboard_SetKeyPressBaseOctave (Handle handle, int octave)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->keyboardComponent.SetKeyPressBaseOctave (octave);
}

void PSHost::ModuleKeyboard_SetShowKeyPressMappingsOnKeys (Handle handle, bool show)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
    {
        // This field is read when the keys are drawn, so the whole keyboard is repainted to show
        // or hide the mappings.
        keyboard->keyboardComponent.showKeyPressMappingsOnKeys = show;
        keyboard->repaint();
    }
}

void PSHost::ModuleKeyboard_SetOctaveForMiddleC (Handle handle, int octave)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
    {
        keyboard->keyboardComponent.octaveForMiddleC = octave;
        keyboard->repaint();
    }
}

int PSHost::ModuleKeyboard_GetOctaveForMiddleC (Handle handle)
{
    const auto keyboard = Find<PSKeyboard> (handle);
    // The octave is read with an atomic load. A result of 0 can be a real setting or an unknown
    // handle, and the caller cannot tell which.
    return keyboard ? keyboard->keyboardComponent.octaveForMiddleC.load() : 0;
}

void PSHost::ModuleKeyboard_ShowRangeOverlay (int handle, int lowNote, int highNote, int red, int green, int blue,
                                              int alpha)
{
    // The four colour parts are passed in the order red, green, blue, alpha and become one colour
    // before the keyboard sees them.
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->ShowRangeOverlay (lowNote, highNote, ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleKeyboard_HideRangeOverlay (int handle)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->HideRangeOverlay();
}

bool PSHost::ModuleKeyboard_ShowingRangeOverlay (int handle)
{
    const auto keyboard = Find<PSKeyboard> (handle);
    // An unknown handle counts as no overlay, so a caller need not check the handle first.
    return keyboard && keyboard->IsShowingRangeOverlay();
}

void PSHost::ModuleKeyboard_SetOrientation (Handle handle, KeyboardOrientation orientation)
{
    if (auto keyboard = Find<PSKeyboard> (handle))
        keyboard->keyboardComponent.SetOrientation (orientation);
}

void PSHost::ModuleKeyboard_ProcessMidiBuffer (Handle handle, const juce::MidiBuffer* midi)
{
    // Looks up the keyboard and tests both pointers in one condition, because the buffer is
    // dereferenced for the call. A null buffer is ignored just like an unknown handle.
    if (auto keyboard = Find<PSKeyboard> (handle); keyboard && midi != nullptr)
        keyboard->ShowNotesOf (*midi);
}
