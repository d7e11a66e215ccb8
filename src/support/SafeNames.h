#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** True for a text that names one entry of a folder: not empty, ".", ".." and without a separator. */
bool IsPlainFileName (const juce::String& name);

/** File::createLegalFileName, but empty where that leaves nothing, "." or "..". */
juce::String SafeFileName (const juce::String& name);

/** The folder's path, a separator and the name, literally: File::getChildFile would follow "..", "/" and "~". */
juce::File LiteralChild (const juce::File& folder, const juce::String& name);

/** Where a relative path from outside leads below the folder. Nothing when it is absolute, empty, climbs with ".." or
    passes through a symbolic link. Backslashes count as separators, as they do in archives.
*/
std::optional<juce::File> ResolveInside (const juce::File& folder, const juce::String& relativePath);
