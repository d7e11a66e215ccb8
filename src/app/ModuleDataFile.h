#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

/** The names in a module data file and in its skins. docs/module-api.md draws the tree. */
namespace ModuleDataKeys
{
inline constexpr auto root = "plugindata";
inline constexpr auto code = "code";
inline constexpr auto description = "description";
inline constexpr auto resources = "resources";
inline constexpr auto resource = "resource";
inline constexpr auto lookup = "lookup";
inline constexpr auto entry = "entry";
inline constexpr auto id = "id";
inline constexpr auto name = "name";
inline constexpr auto type = "type";
inline constexpr auto data = "data";
inline constexpr auto fontTree = "fontTree";
inline constexpr auto fontData = "extra font.windowsBuffer";
inline constexpr auto fontName = "extra font.fileName";
inline constexpr auto skin = "skin";
inline constexpr auto sections = "sections";
inline constexpr auto lowQualityResource = "resourceLow";
}

/** An instrument as it is delivered: its code image and the description of its resources. */
struct ModuleDataFile
{
    /** Nothing when the file is missing, cut off or of another kind. */
    static std::optional<ModuleDataFile> Read (const juce::File& file);

    /** True when Read would accept it. Takes next to no memory, however big the file is. */
    static bool IsValid (const juce::File& file);

    /** Where the code's bytes lie in the file, when Read would accept it. Takes next to no memory either. */
    static std::optional<juce::Range<juce::int64>> FindCode (const juce::File& file);

    juce::MemoryBlock code;
    juce::ValueTree description;
};
