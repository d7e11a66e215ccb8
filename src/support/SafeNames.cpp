/*
 * Checks and joins file names and relative paths. The work is on the text alone, except in
 * ResolveInside, which also asks the disk about each level it adds until one is missing.
 * LiteralChild checks nothing, so its caller must pass a name that is already known to be plain.
 */
#include "support/SafeNames.h"

#include <string_view>
#include <sys/stat.h>

bool IsPlainFileName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf ("/\\");
}

juce::String SafeFileName (const juce::String& name)
{
    const auto legal = juce::File::createLegalFileName (name);
    // Checked after the cleaning, which can itself make a forbidden name: "../" loses its slash
    // and becomes "..".
    return IsPlainFileName (legal) ? legal : juce::String();
}

juce::File LiteralChild (const juce::File& folder, const juce::String& name)
{
    return juce::File::createFileWithoutCheckingPath (juce::File::addTrailingSeparator (folder.getFullPathName())
                                                      + name);
}

std::optional<juce::File> ResolveInside (const juce::File& folder, const juce::String& relativePath)
{
    const auto relative = relativePath.replaceCharacter ('\\', '/').toStdString();

    if (relative.starts_with ('/'))
        return {};

    // Put together once, name after name: a path of thousands of levels must not be copied again at each of them.
    auto path = juce::File::addTrailingSeparator (folder.getFullPathName()).toStdString();
    const auto folderLength = path.size();
    bool mayExist = true;

    // "a//./b" yields a, an empty name, "." and b, so a/b is added; after the last name start is
    // size + 1, which ends the loop.
    for (size_t start = 0; start <= relative.size();)
    {
        const auto end = std::min (relative.find ('/', start), relative.size());
        const std::string_view name (relative.data() + start, end - start);
        start = end + 1;

        if (name.empty() || name == ".")
            continue;

        // Refused even where it would stay inside, as in a/../b.
        if (name == "..")
            return {};

        if (path.size() > folderLength)
            path += '/';

        path += name;

        // Below the first name that is not there, nothing is there to be a link.
        if (struct stat status; mayExist && lstat (path.c_str(), &status) != 0)
            mayExist = false;
        else if (mayExist && S_ISLNK (status.st_mode))
            return {};
    }

    if (path.size() == folderLength)
        return std::nullopt;

    return juce::File::createFileWithoutCheckingPath (juce::String::fromUTF8 (path.data(), (int) path.size()));
}
