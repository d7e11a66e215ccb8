#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** What a user types into a value editor, read the way the panel writes its values: a number, perhaps a prefix of k
    (a thousand) or m (a thousandth), and perhaps a unit, as in "2k", "2 kHz", "500 ms", "-6 dB", "40 %" or "4x".
*/
struct TypedValue
{
    double number = 0.0; ///< As typed, before the prefix.
    double prefix = 1.0;
    juce::String unit; ///< Without its prefix, as the units below spell it; empty when none was typed.

    /** Empty for text that is not a number with at most a prefix and one of the units. */
    static std::optional<TypedValue> Read (const juce::String& typed)
    {
        auto text = typed.trim();
        TypedValue value;
        int length = 0;
        bool negative = false;

        if (text.startsWithChar ('+') || text.startsWithChar ('-'))
        {
            negative = ! text.startsWithChar ('+');
            text = text.substring (1).trimStart();
        }

        const auto digitsFrom = [&] (int start)
        {
            int end = start;

            while (end < text.length() && juce::CharacterFunctions::isDigit (text[end]))
                ++end;

            return end;
        };

        length = digitsFrom (0);
        const int whole = length;

        if (length < text.length() && (text[length] == '.' || text[length] == ','))
            length = digitsFrom (length + 1);

        if (whole == 0 && length <= 1)
            return {};

        value.number = text.substring (0, length).replaceCharacter (',', '.').getDoubleValue() * (negative ? -1 : 1);
        const auto rest = text.substring (length).trim();

        if (rest.isEmpty())
            return value;

        if (const auto unit = UnitNamed (rest))
        {
            value.unit = *unit;
            return value;
        }

        // A prefix alone stands before the unit that the value shows.
        const auto first = rest[0];
        const auto after = rest.substring (1).trimStart();
        const auto unit = after.isEmpty() ? std::optional<juce::String> (juce::String()) : UnitNamed (after);

        if ((first != 'k' && first != 'K' && first != 'm') || ! unit || *unit == decibels)
            return {};

        value.prefix = first == 'm' ? 0.001 : 1000.0;
        value.unit = *unit;
        return value;
    }

    /** A unit as it is spelled here, whatever case or variant was typed, or empty for no known one. */
    static std::optional<juce::String> UnitNamed (const juce::String& text)
    {
        static const std::pair<const char*, const char*> spellings[] = {
            { "hz", "Hz" }, { "s", "s" },         { "sec", "s" },      { "%", "%" },      { "x", "x" },
            { "db", "dB" }, { "cents", "cents" }, { "cent", "cents" }, { "ct", "cents" }, { "oct", "oct" },
        };

        for (const auto& [spelling, unit] : spellings)
            if (text.equalsIgnoreCase (spelling))
                return juce::String (unit);

        return {};
    }

    static constexpr auto decibels = "dB";
};
