#include "presets/PresetFiles.h"

#include "support/BoundedValueTree.h"
#include "support/SafeNames.h"
#include "support/Text.h"

#include <chrono>
#include <filesystem>
#include <string_view>

namespace
{
juce::String TakeLastName (std::string_view& path)
{
    const auto separator = path.rfind ('/');
    const bool isOnlyName = separator == std::string_view::npos;
    const auto name = isOnlyName ? path : path.substr (separator + 1);
    path = path.substr (0, isOnlyName ? 0 : separator);
    return juce::String::fromUTF8 (name.data(), (int) name.size());
}

juce::String WithoutExtension (const juce::String& fileName)
{
    const int dot = fileName.lastIndexOfChar ('.');
    return dot > 0 ? fileName.substring (0, dot) : fileName;
}
}

std::optional<PresetHeader> ReadPresetHeader (const juce::File& file, const std::function<bool()>& shouldStop)
{
    const auto root = ReadValueTreeRoot (file, shouldStop);

    if (! root.isValid())
        return {};

    const auto* name = root.getPropertyPointer (PresetFileIds::name);

    return PresetHeader { LimitLength (name != nullptr ? name->toString() : file.getFileNameWithoutExtension(),
                                       mostPresetNameCharacters),
                          LimitLength (root[PresetFileIds::keywords].toString(), mostPresetKeywordCharacters),
                          root[PresetFileIds::type], root[PresetFileIds::version] };
}

PresetPath::PresetPath (const juce::String& path)
{
    std::string_view rest (path.toRawUTF8());
    fileName = TakeLastName (rest);
    category = TakeLastName (rest);
    collection = TakeLastName (rest);
    root = juce::String::fromUTF8 (rest.data(), (int) rest.size());
}

juce::String PresetPath::Below (const juce::String& otherRoot) const
{
    return otherRoot + collection + "/" + category + "/" + fileName;
}

juce::String PresetPath::Stem() const
{
    return WithoutExtension (fileName);
}

bool PresetPath::HasRootNamed (juce::StringRef name) const
{
    std::string_view rest (root.toRawUTF8());
    return TakeLastName (rest) == name;
}

std::vector<PresetFileEntry> ListPresetFiles (const juce::File& folder, const juce::String& suffix)
{
    std::vector<PresetFileEntry> files;
    std::error_code error;

    for (std::filesystem::directory_iterator entry (folder.getFullPathName().toRawUTF8(), error), end; entry != end;
         entry.increment (error))
    {
        const auto name = FromUtf8 (entry->path().filename().c_str());

        if (name.endsWithIgnoreCase (suffix) && entry->is_regular_file (error))
        {
            const auto file = LiteralChild (folder, name);
            files.push_back ({ file, WithoutExtension (name), GetModificationTime (file.getFullPathName()) });
        }
    }

    return files;
}

bool IsExistingFile (const juce::String& path)
{
    std::error_code error;
    return path.startsWithChar ('/') && std::filesystem::is_regular_file (path.toRawUTF8(), error);
}

juce::Time GetModificationTime (const juce::String& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time (path.toRawUTF8(), error);

    if (error)
        return {};

    const auto sinceEpoch = std::chrono::file_clock::to_sys (time).time_since_epoch();
    return juce::Time (std::chrono::duration_cast<std::chrono::milliseconds> (sinceEpoch).count());
}
