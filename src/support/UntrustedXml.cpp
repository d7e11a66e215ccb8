#include "support/UntrustedXml.h"

namespace
{
/** Anything before it is the declaration, comments and the like, where the parser copes with processing instructions.
    A "<" that only looks like an element's start, as in a comment, makes the check start early and stricter. */
int StartOfFirstElement (const juce::String& text)
{
    for (auto at = text.indexOfChar ('<'); at >= 0; at = text.indexOfChar (at + 1, '<'))
        if (const auto next = text[at + 1]; juce::CharacterFunctions::isLetter (next) || next == '_' || next == ':')
            return at;

    return -1;
}
}

std::unique_ptr<juce::XmlElement> ParseUntrustedXml (const juce::String& text, juce::StringRef requiredTag)
{
    const auto start = StartOfFirstElement (text);

    if (start < 0 || text.indexOf (start, "<?") >= 0)
        return nullptr;

    auto root = juce::parseXML (text);

    if (root == nullptr || (requiredTag.isNotEmpty() && ! root->hasTagName (requiredTag)))
        return nullptr;

    return root;
}
