#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** The properties of a preset file's root. */
namespace PresetFileIds
{
inline const juce::Identifier version { "preset_File_Version" };
inline const juce::Identifier name { "presetName" };
inline const juce::Identifier type { "presetType" };
inline const juce::Identifier keywords { "optionalKeywords" };
}

inline constexpr int PRESET_FILE_VERSION = 1;

/** The longest name and keyword text that a preset may give the lists, the toolbar, the settings and the log, in
    characters. File names are cut at 128 characters, so a longer name was never typed for a file of ours. */
inline constexpr int mostPresetNameCharacters = 256;
inline constexpr int mostPresetKeywordCharacters = 2048;

/** What the database keeps of a preset file. */
struct PresetHeader
{
    juce::String name; ///< The file's stem when it names itself nothing.
    juce::String keywords;
    int type = 0;
    int version = 0;
};

/** Nothing for a file that is missing, cut off or no value tree, or when the stop request answered true while it was
    read. Texts are cut to the limits above. */
std::optional<PresetHeader> ReadPresetHeader (const juce::File& file, const std::function<bool()>& shouldStop = {});

/** A preset's path taken apart: root, collection folder, category folder and file. Missing levels are empty. */
struct PresetPath
{
    explicit PresetPath (const juce::String& path);

    /** The same preset's path below another root, which ends in a separator. */
    juce::String Below (const juce::String& otherRoot) const;

    juce::String Stem() const;
    bool HasRootNamed (juce::StringRef name) const;

    juce::String root, collection, category, fileName;
};

struct PresetFileEntry
{
    juce::File file;
    juce::String stem;
    juce::Time modified;
};

/** The files of one folder whose names end in the suffix, for one status call each. */
std::vector<PresetFileEntry> ListPresetFiles (const juce::File& folder, const juce::String& suffix);

/** False for a folder, and for any text that is no absolute path. */
bool IsExistingFile (const juce::String& path);

/** To the millisecond, where the framework's file times are whole seconds. Time 0 for a missing file. */
juce::Time GetModificationTime (const juce::String& path);
