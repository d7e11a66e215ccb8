#pragma once

/** The codes of Module::OnMessage. Arguments that are not named are zero; pointers live only during the call. */
namespace ModuleNotifications
{
inline constexpr int fileDropped = 22;        ///< data: the file's path, UTF-8.
inline constexpr int presetLoadStarting = 23; ///< a: 1 when the state comes from a plug-in host's session.
inline constexpr int presetLoadFinished = 24;
inline constexpr int keyPressed = 37; ///< value: 1 while down; data: key code, modifiers and character. Non-zero: used.
inline constexpr int keyboardNoteOn = 39;       ///< a: the note that the user played.
inline constexpr int keyboardNoteOff = 40;      ///< a: the note.
inline constexpr int keyboardShowsNoteOn = 41;  ///< a: note; b: velocity; c: channel.
inline constexpr int keyboardShowsNoteOff = 42; ///< a: note; b: velocity; c: channel.
inline constexpr int reset = 43;                ///< MIDI panic.
inline constexpr int mpeMode = 44;              ///< value: 1 on, 0 off.
inline constexpr int pitchBendRange = 45;       ///< value: semitones, or 0 when pitch bend is off.
inline constexpr int applyMPESettings = 46;
inline constexpr int themeChanged = 47;     ///< a: the theme's index; data: its name, Latin-1.
inline constexpr int questionAnswered = 48; ///< value: 1 for Yes; data: the question's id, UTF-8.
inline constexpr int textEntered = 52;      ///< data: two UTF-8 pointers, the request's id and the text.
inline constexpr int adsrEdited = 53;       ///< data: the four values, and whether the gesture has ended.
inline constexpr int editorResized = 54;    ///< a, b: the editor's width and height; value: its zoom.
inline constexpr int transportJumped = 55;  ///< On the audio thread. a: the new position in samples; value: in beats.

inline constexpr int rangeChanged = 59;
inline constexpr int rangeHovered = 60; ///< Over a handle or the bar, a and value are 1 and b is the TRangeMouseSpot.
inline constexpr int rangeDragged = 61; ///< data: two 32-bit integers, the start and the end that a release would set.
inline constexpr int rangeLeftHandlePressed = 62;
inline constexpr int rangeRightHandlePressed = 63;
}
