#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Widens each byte to its code point, up to a NUL or maxBytes. A null pointer is the empty text. */
juce::String FromLatin1 (const char* text, size_t maxBytes = std::numeric_limits<size_t>::max());

/** Characters that Latin-1 lacks become question marks. */
std::string ToLatin1 (const juce::String& text);

/** Reads up to a NUL or maxBytes. Bytes that are not valid UTF-8 are read as Latin-1; null is the empty text. */
juce::String FromUtf8 (const char* text, size_t maxBytes = std::numeric_limits<int>::max());

/** Copies as many whole characters as fit, as UTF-8, and terminates. Does nothing without room for the NUL. */
void CopyUtf8 (const juce::String& text, char* buffer, int capacity);

/** The longest name that a module gives for something the user reads in a list, a menu, a tooltip or the settings: a
    theme, a layout, an undo step, an effect chain or a file extension, in bytes. */
inline constexpr size_t mostModuleNameBytes = 256;

/** The text cut to at most this many characters, for texts from files, modules or the store that the user reads in
    one line: a name, a keyword list, a title. */
juce::String LimitLength (const juce::String& text, int mostCharacters);
