#include "online/StoreJson.h"

#include <cmath>

namespace
{
constexpr int deepestNesting = 128;

/** The framework's parser gathers a number's leading digits in 64 bits before it looks for a point or an exponent, so
    that more digits than that holds overflow it. */
constexpr int mostLeadingDigits = 18;

bool IsDigit (char c)
{
    return c >= '0' && c <= '9';
}

/** Nesting too deep for the stack, or a number with more leading digits than the parser can gather. */
bool WouldBreakTheParser (const char* text)
{
    int depth = 0;
    char openQuote = 0;

    for (const auto* start = text; *text != 0 && depth <= deepestNesting; ++text)
    {
        if (openQuote != 0 && *text == '\\' && text[1] != 0)
            ++text;
        else if (openQuote != 0)
            openQuote = *text == openQuote ? 0 : openQuote;
        else if (*text == '"' || *text == '\'')
            openQuote = *text;
        else if (*text == '[' || *text == '{')
            ++depth;
        else if (*text == ']' || *text == '}')
            --depth;
        else if (IsDigit (*text) && (text == start || (! IsDigit (text[-1]) && text[-1] != '.')))
        {
            const auto* end = text;

            while (IsDigit (*end))
                ++end;

            const bool isExponent =
                text != start
                && (text[-1] == 'e' || text[-1] == 'E' || text[-1] == '+'
                    || (text[-1] == '-' && text - 1 != start && (text[-2] == 'e' || text[-2] == 'E')));

            if (! isExponent && end - text > mostLeadingDigits)
                return true;

            text = end - 1;
        }
    }

    return depth > deepestNesting;
}
}

juce::var ParseStoreJson (const juce::String& text)
{
    juce::var value;
    return ! WouldBreakTheParser (text.toRawUTF8()) && juce::JSON::parse (text, value).wasOk() ? value : juce::var();
}

std::span<const juce::var> ElementsOf (const juce::var& value)
{
    if (const auto* array = value.getArray())
        return { array->begin(), array->end() };

    return {};
}

std::optional<juce::int64> JsonInteger (const juce::var& value, juce::int64 lowest, juce::int64 highest)
{
    if (value.isInt() || value.isInt64() || value.isBool())
    {
        const auto number = (juce::int64) value;
        return number >= lowest && number <= highest ? std::optional (number) : std::nullopt;
    }

    if (value.isDouble())
    {
        // Compared as doubles first: converting one beyond the range of 64 bits is undefined.
        const auto number = (double) value;
        const bool fits = std::isfinite (number) && number == std::trunc (number) && number >= (double) lowest
                          && number <= (double) highest && std::abs (number) < 9.2e18;
        return fits ? std::optional ((juce::int64) number) : std::nullopt;
    }

    if (! value.isString())
        return {};

    const auto text = value.toString().trim();
    const auto* character = text.toRawUTF8();
    const bool negative = *character == '-';
    character += negative || *character == '+' ? 1 : 0;

    if (*character == 0)
        return {};

    juce::uint64 magnitude = 0;

    for (; *character != 0; ++character)
    {
        if (! IsDigit (*character) || magnitude > (std::numeric_limits<juce::uint64>::max() - 9) / 10)
            return {};

        magnitude = magnitude * 10 + (juce::uint64) (*character - '0');
    }

    if (negative ? magnitude > (juce::uint64) std::numeric_limits<juce::int64>::max() + 1
                 : magnitude > (juce::uint64) std::numeric_limits<juce::int64>::max())
        return {};

    const auto number = negative ? (juce::int64) (0 - magnitude) : (juce::int64) magnitude;
    return number >= lowest && number <= highest ? std::optional (number) : std::nullopt;
}

std::optional<double> JsonNumber (const juce::var& value, double lowest, double highest)
{
    double number = 0.0;

    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        number = (double) value;
    else if (value.isString() && value.toString().trim().containsOnly ("0123456789+-.eE")
             && value.toString().trim().isNotEmpty())
        number = value.toString().getDoubleValue();
    else
        return {};

    return std::isfinite (number) && number >= lowest && number <= highest ? std::optional (number) : std::nullopt;
}

std::optional<bool> JsonBool (const juce::var& value)
{
    if (value.isBool())
        return (bool) value;

    if (const auto number =
            JsonNumber (value, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()))
        return *number != 0.0;

    if (const auto word = value.isString() ? value.toString().trim() : juce::String(); word.isNotEmpty())
    {
        if (word.equalsIgnoreCase ("true") || word.equalsIgnoreCase ("yes"))
            return true;

        if (word.equalsIgnoreCase ("false") || word.equalsIgnoreCase ("no"))
            return false;
    }

    return {};
}

std::optional<juce::String> JsonText (const juce::var& value, int mostCharacters)
{
    if (! (value.isString() || value.isInt() || value.isInt64() || value.isDouble() || value.isBool()))
        return {};

    // A text's length is counted only as far as the limit.
    if (value.isString())
    {
        auto character = value.toString().getCharPointer();

        for (int count = 0; ! character.isEmpty(); ++character)
            if (++count > mostCharacters)
                return {};
    }

    return value.toString();
}

std::span<const juce::var> FirstElementsOf (const juce::var& value, size_t limit)
{
    const auto elements = ElementsOf (value);
    return elements.first (std::min (limit, elements.size()));
}

juce::var JsonObject (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    juce::var object (new juce::DynamicObject());

    for (const auto& [key, value] : members)
        object.getDynamicObject()->setProperty (key, value);

    return object;
}
