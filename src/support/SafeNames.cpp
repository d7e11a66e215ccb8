#include "support/SafeNames.h"

bool IsPlainFileName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf ("/\\");
}

juce::String SafeFileName (const juce::String& name)
{
    const auto legal = juce::File::createLegalFileName (name);
    return IsPlainFileName (legal) ? legal : juce::String();
}

juce::File LiteralChild (const juce::File& folder, const juce::String& name)
{
    return juce::File::createFileWithoutCheckingPath (juce::File::addTrailingSeparator (folder.getFullPathName())
                                                      + name);
}

std::optional<juce::File> ResolveInside (const juce::File& folder, const juce::String& relativePath)
{
    const auto path = relativePath.replaceCharacter ('\\', '/');

    if (path.startsWithChar ('/'))
        return {};

    auto file = folder;

    for (const auto& name : juce::StringArray::fromTokens (path, "/", {}))
    {
        if (name.isEmpty() || name == ".")
            continue;

        file = LiteralChild (file, name);

        if (name == ".." || file.isSymbolicLink())
            return {};
    }

    return file != folder ? std::optional (file) : std::nullopt;
}
