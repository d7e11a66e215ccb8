#include "settings/UtilityFunctions.h"

#include "platform/Folders.h"
#include "support/Text.h"

#include <juce_cryptography/juce_cryptography.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
juce::BlowFish CipherFor (const juce::String& key)
{
    // Blowfish reads 72 bytes of key at most, and at least one: the empty key counts as its terminator.
    return { key.toRawUTF8(), juce::jlimit (1, 72, (int) key.getNumBytesAsUTF8()) };
}
}

bool IsSVG (const char* data, int size)
{
    return size > 0 && FromLatin1 (data, (size_t) std::min (size, 128)).containsIgnoreCase ("svg");
}

juce::String EncryptTextToBase64String (const juce::String& text, const juce::String& key)
{
    if (text.isEmpty())
        return {};

    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    CipherFor (key).encrypt (bytes);
    return bytes.toBase64Encoding();
}

juce::String DecryptTextFromBase64String (const juce::String& text, const juce::String& key)
{
    // The text starts with its byte count, which the framework would allocate unseen.
    const auto count = text.upToFirstOccurrenceOf (".", false, false);
    const int size = count.length() < 9 && count.containsOnly ("0123456789") ? count.getIntValue() : 0;
    juce::MemoryBlock bytes;

    if (size == 0 || size % 8 != 0 || size > text.length() || ! bytes.fromBase64Encoding (text))
        return {};

    const int length = CipherFor (key).decrypt (bytes.getData(), bytes.getSize());
    return length > 0 ? FromUtf8 (bytes.begin(), (size_t) length) : juce::String();
}

juce::String ReplaceWithNiceMenuChars (const juce::String& keyDescription)
{
    // The key symbols have no glyphs in this system's fonts, so keys keep their names.
    return keyDescription;
}

juce::String GetUserFolder (bool common, bool withMakerFolder)
{
    const auto root = common ? GetMachineDataRoot() : GetUserDataRoot();
    return (withMakerFolder ? root.getChildFile ("TamselAudio") : root).getFullPathName();
}

juce::Rectangle<int> GetUserAreaBoundsOfLargestMonitor()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* primary = displays.getPrimaryDisplay();
    auto largest = primary != nullptr ? primary->userArea : juce::Rectangle<int>();

    for (const auto& display : displays.displays)
        if (std::pair (display.userArea.getWidth(), display.userArea.getHeight())
            > std::pair (largest.getWidth(), largest.getHeight()))
            largest = display.userArea;

    return largest.withZeroOrigin();
}
