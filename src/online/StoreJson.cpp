#include "online/StoreJson.h"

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

juce::var JsonObject (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    juce::var object (new juce::DynamicObject());

    for (const auto& [key, value] : members)
        object.getDynamicObject()->setProperty (key, value);

    return object;
}
