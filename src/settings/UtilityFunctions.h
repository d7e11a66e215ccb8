#pragma once

#include <juce_graphics/juce_graphics.h>

/** True when "svg", in any case, occurs in the first 128 bytes, before any NUL. */
bool IsSVG (const char* data, int size);

/** Blowfish, then the framework's base 64. The empty text stays empty. */
juce::String EncryptTextToBase64String (const juce::String& text, const juce::String& key);

/** With another key the result is empty or unreadable; the caller needs a check of its own. */
juce::String DecryptTextFromBase64String (const juce::String& text, const juce::String& key);

/** A key's description as menus and tooltips show it. */
juce::String ReplaceWithNiceMenuChars (const juce::String& keyDescription);

/** The user's or the machine's data folder, or the maker's folder in it, without a trailing separator. */
juce::String GetUserFolder (bool common, bool withMakerFolder);

/** The usable size of the widest display, or of the taller one of two equally wide. */
juce::Rectangle<int> GetUserAreaBoundsOfLargestMonitor();
