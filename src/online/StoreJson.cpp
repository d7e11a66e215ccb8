#include "online/StoreJson.h"

namespace
{
constexpr int deepestNesting = 128;

bool IsNestedTooDeeply (const char* text)
{
    int depth = 0;
    char openQuote = 0;

    for (; *text != 0 && depth <= deepestNesting; ++text)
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
    }

    return depth > deepestNesting;
}
}

juce::var ParseStoreJson (const juce::String& text)
{
    juce::var value;
    return ! IsNestedTooDeeply (text.toRawUTF8()) && juce::JSON::parse (text, value).wasOk() ? value : juce::var();
}

std::span<const juce::var> ElementsOf (const juce::var& value)
{
    if (const auto* array = value.getArray())
        return { array->begin(), array->end() };

    return {};
}

juce::var JsonObject (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    const juce::var object (new juce::DynamicObject());

    for (const auto& [key, value] : members)
        object.getDynamicObject()->setProperty (key, value);

    return object;
}
