#pragma once

#include <juce_core/juce_core.h>

/** Parses XML that cannot be trusted, or answers null, as the framework's parser does for a damaged document.

    That parser never returns from a processing instruction inside an element when text follows it, so a document with
    a "<?" after the start of its first element is refused. With a tag, the root must have that name.
*/
std::unique_ptr<juce::XmlElement> ParseUntrustedXml (const juce::String& text, juce::StringRef requiredTag = {});
