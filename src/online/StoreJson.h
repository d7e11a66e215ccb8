#pragma once

#include <juce_core/juce_core.h>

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

juce::var JsonObject (std::initializer_list<std::pair<const char*, juce::var>> members);

/** On one line. */
inline juce::String ToJsonText (const juce::var& value)
{
    return juce::JSON::toString (value, true);
}
