/*
 * Registers a module's resources and fonts in the shared ResourceManager on construction and gives
 * them back on destruction. Names are resolved to ids through listings that are filled once and
 * then only read; ids are resolved to bytes through the shared registry.
 */
#include "controls/framework/ResourceDescription.h"

#include "app/ModuleDataFile.h"
#include "controls/framework/ResourceManager.h"
#include "platform/Fonts.h"
#include "support/Log.h"
#include "support/Text.h"

namespace Keys = ModuleDataKeys;

ResourceDescription::ResourceDescription (const juce::ValueTree& description)
{
    for (const auto& item : description.getChildWithName (Keys::resources))
    {
        const juce::Uuid id (item[Keys::id].toString());

        // An id that occurs twice is registered twice and noted twice, so the destructor gives
        // back as many uses as were taken.
        if (const auto* data = item[Keys::data].getBinaryData(); data != nullptr && ! id.isNull())
            registered.push_back (ResourceManager::AddResource (id, item[Keys::type], *data)->id);

        LoadFont (item.getChildWithName (Keys::fontTree));
    }

    // Listings of one name keep the order of the sections. If two sections list it, an empty
    // section name in GetID picks the entry from the earlier one.
    for (const auto& section : description.getChildWithName (Keys::lookup))
        for (const auto& entry : section)
            listings[entry[Keys::name]].push_back ({ section.getType().toString(), entry[Keys::id].toString() });
}

ResourceDescription::~ResourceDescription()
{
    for (const auto& typeface : fonts)
        ResourceManager::RemoveFont (typeface);

    for (const auto& id : registered)
        ResourceManager::UnloadResource (id);
}

void ResourceDescription::LoadFont (const juce::ValueTree& fontTree)
{
    const auto* data = fontTree[Keys::fontData].getBinaryData();

    // Reached for every item without a font, as a missing child reads as an empty tree.
    if (data == nullptr)
        return;

    const auto name = fontTree[Keys::fontName].toString();

    if (auto typeface = LoadTypeface (*data))
    {
        ResourceManager::AddFont (name, typeface);
        fonts.push_back (typeface);
    }
    else
    {
        Log ("The module's font " + name.quoted() + " could not be read.");
    }
}

juce::Uuid ResourceDescription::GetID (const juce::String& name, const juce::String& section) const
{
    if (const auto found = listings.find (name); found != listings.end())
        for (const auto& listing : found->second)
            if (section.isEmpty() || listing.section == section)
                return listing.id;

    return juce::Uuid::null();
}

// Adds no use, so the bytes last only while some description or user holds the resource. An
// unknown or null id gives null and a size of 0.
const void* ResourceDescription::GetResource (const std::uint8_t* id, int* size)
{
    const auto* resource = id != nullptr ? ResourceManager::FindResource (juce::Uuid (id), false) : nullptr;

    if (size != nullptr)
        *size = resource != nullptr ? (int) resource->data.getSize() : 0;

    return resource != nullptr ? resource->data.getData() : nullptr;
}

void ResourceDescription::WriteLog (const char* line)
{
    Log (FromLatin1 (line));
}

// The id buffer must have room for the 16 bytes of a Uuid. They are written even when the name is
// not found, then as the null id.
bool ResourceDescription::GetResourceID (const char* name, const char* section, std::uint8_t* id)
{
    const auto found = GetID (FromLatin1 (name), FromLatin1 (section));

    if (id != nullptr)
        std::copy_n (found.getRawData(), sizeof (juce::Uuid), id);

    return ! found.isNull();
}
