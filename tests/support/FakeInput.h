#pragma once

/** Moves the real pointer and presses real keys of the test's own display. Gestures.h is the way to use it. */
namespace FakeInput
{
/** Gives a fresh display what a window manager would have, and the framework takes for granted. */
void PrepareDisplay();

void MovePointer (int x, int y);

/** 1 left, 2 middle, 3 right, 4 and 5 the wheel. */
void SetButton (unsigned button, bool down);

/** The window system's name of a key, or one printable character. */
void SetKey (const char* name, bool down);
bool NeedsShift (char character);

/** Returns once the application's connection has been sent all of the above. */
void Flush();
}
