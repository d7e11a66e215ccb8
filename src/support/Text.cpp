#include "support/Text.h"

#include <cstring>

juce::String FromLatin1 (const char* text, size_t maxBytes)
{
    std::vector<juce::juce_wchar> wide;

    for (size_t i = 0; text != nullptr && i < maxBytes && text[i] != 0; ++i)
        wide.push_back ((juce::uint8) text[i]);

    wide.push_back (0);
    return juce::CharPointer_UTF32 (wide.data());
}

std::string ToLatin1 (const juce::String& text)
{
    std::string narrow;

    for (const auto character : text)
        narrow += character <= 0xff ? (char) character : '?';

    return narrow;
}

namespace
{
/** The framework's check lets a character through that is spelt with more bytes than it needs, which its comparisons
    then take for the shorter spelling, and a surrogate. */
bool IsShortestUtf8 (const char* text, int length)
{
    for (juce::CharPointer_UTF8 next (text); next.getAddress() < text + length;)
    {
        const auto* start = next.getAddress();
        const auto character = next.getAndAdvance();

        if ((size_t) (next.getAddress() - start) != juce::CharPointer_UTF8::getBytesRequiredFor (character)
            || (character >= 0xd800 && character <= 0xdfff) || character > 0x10ffff)
            return false;
    }

    return true;
}
}

juce::String FromUtf8 (const char* text, size_t maxBytes)
{
    if (text == nullptr || maxBytes == 0)
        return {};

    const auto length = (int) strnlen (text, maxBytes);

    // A lead byte of C0 can spell a second NUL, which the framework's own check lets through.
    if (juce::CharPointer_UTF8::isValidString (text, length) && std::memchr (text, 0xc0, (size_t) length) == nullptr
        && IsShortestUtf8 (text, length))
        if (auto result = juce::String::fromUTF8 (text, length); result.isNotEmpty())
            return result;

    return FromLatin1 (text, (size_t) length);
}

void CopyUtf8 (const juce::String& text, char* buffer, int capacity)
{
    if (buffer != nullptr && capacity > 0)
        text.copyToUTF8 (buffer, (size_t) capacity);
}

juce::String LimitLength (const juce::String& text, int mostCharacters)
{
    auto cut = text.getCharPointer();

    for (int i = 0; i < mostCharacters; ++i)
        if (cut.getAndAdvance() == 0)
            return text;

    return cut.isEmpty() ? text : juce::String (text.getCharPointer(), cut);
}
