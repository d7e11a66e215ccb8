#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <span>

/** Void for a text that is not JSON, is nested so deeply that parsing it would overflow the stack, or has a number with
    more leading digits than 64 bits hold. */
juce::var ParseStoreJson (const juce::String& text);

/** Unlike var::isObject, false for an array. */
inline bool IsJsonObject (const juce::var& value)
{
    return value.getDynamicObject() != nullptr;
}

/** Empty for anything but an array. Valid for as long as the value. */
std::span<const juce::var> ElementsOf (const juce::var& value);

/** The most characters of a text from the store that is kept: names, addresses, ids and the like. */
inline constexpr int mostStoreTextCharacters = 4096;

/** The most for a description, which may hold a page of formatted text. */
inline constexpr int mostStoreDescriptionCharacters = 1 << 16;

/** The most elements of a list from the store that are looked at, beyond the pages' own. */
inline constexpr size_t mostStoreListElements = 1000;

/** Every number that comes from the store is converted through these, so that no value it sends can be out of the
    range of the field it lands in.

    A whole number from lowest to highest: an integral number, or a text of decimal digits with an optional sign.
    Nothing for a fraction, a value out of range, infinity or anything else. */
std::optional<juce::int64> JsonInteger (const juce::var& value, juce::int64 lowest, juce::int64 highest);

template <typename Integer>
std::optional<Integer> JsonInteger (const juce::var& value)
{
    using Limits = std::numeric_limits<Integer>;
    const auto number = JsonInteger (value, (juce::int64) Limits::lowest(), (juce::int64) Limits::max());
    return number ? std::optional ((Integer) *number) : std::nullopt;
}

/** A finite number from lowest to highest, given as a number or as the text of one. */
std::optional<double> JsonNumber (const juce::var& value, double lowest, double highest);

/** A bool, a number that is 0 or not, or a text that is one of these or "true", "yes", "false" or "no". */
std::optional<bool> JsonBool (const juce::var& value);

/** A text, or the text of a number or a bool, when it has at most that many characters. Nothing for an object, an
    array, a void value or a longer text. */
std::optional<juce::String> JsonText (const juce::var& value, int mostCharacters = mostStoreTextCharacters);

/** ElementsOf, but no more than the limit. */
std::span<const juce::var> FirstElementsOf (const juce::var& value, size_t limit = mostStoreListElements);

juce::var JsonObject (std::initializer_list<std::pair<const char*, juce::var>> members);

/** On one line. */
inline juce::String ToJsonText (const juce::var& value)
{
    return juce::JSON::toString (value, true);
}
