#include "ModulePacker.h"

#include "app/ModuleDataFile.h"
#include "support/BoundedValueTree.h"
#include "support/SafeFile.h"

#include <juce_cryptography/juce_cryptography.h>

namespace Keys = ModuleDataKeys;

namespace
{
/** Two builds can be loaded at once and share one registry, so an id must never stand for two contents. */
juce::Uuid IDOf (const juce::MemoryBlock& data)
{
    return juce::Uuid (juce::MD5 (data).getChecksumDataArray());
}
}

juce::Uuid ModulePacker::AddResource (const juce::String& section, const juce::String& name,
                                      const juce::MemoryBlock& data)
{
    const auto id = IDOf (data);
    auto resources = description.getOrCreateChildWithName (Keys::resources, nullptr);

    if (! resources.getChildWithProperty (Keys::id, id.toString()).isValid())
        resources.appendChild (
            { Keys::resource, { { Keys::id, id.toString() }, { Keys::type, section }, { Keys::data, data } } },
            nullptr);

    description.getOrCreateChildWithName (Keys::lookup, nullptr)
        .getOrCreateChildWithName (section, nullptr)
        .appendChild ({ Keys::entry, { { Keys::name, name }, { Keys::id, id.toString() } } }, nullptr);

    return id;
}

void ModulePacker::AddFont (const juce::String& name, const juce::MemoryBlock& data)
{
    const juce::ValueTree font (Keys::fontTree, { { Keys::fontName, name }, { Keys::fontData, data } });
    description.getOrCreateChildWithName (Keys::resources, nullptr)
        .appendChild ({ Keys::resource, { { Keys::type, "font" } }, { font } }, nullptr);
}

juce::Uuid ModulePacker::GetID (const juce::String& name) const
{
    // Pictures first: a skin often has the name of its main picture.
    const auto lookup = description.getChildWithName (Keys::lookup);
    auto entry = lookup.getChildWithName ("image").getChildWithProperty (Keys::name, name);

    for (const auto& section : lookup)
        if (! entry.isValid())
            entry = section.getChildWithProperty (Keys::name, name);

    return entry[Keys::id].toString();
}

juce::Result ModulePacker::ResolveImages (juce::ValueTree& item) const
{
    for (const auto& [nameKey, idKey] :
         { std::pair ("image", Keys::resource), { "imageLow", Keys::lowQualityResource } })
    {
        if (! item.hasProperty (nameKey))
            continue;

        const auto id = GetID (item[nameKey]);

        if (id.isNull())
            return juce::Result::fail ("there is no picture named " + item[nameKey].toString());

        item.setProperty (idKey, id.toString(), nullptr);
        item.removeProperty (nameKey, nullptr);
    }

    return juce::Result::ok();
}

juce::Result ModulePacker::AddSkin (const juce::String& type, const juce::String& name, const juce::String& xml)
{
    const auto source = juce::ValueTree::fromXml (xml);

    if (! source.hasType (Keys::skin))
        return juce::Result::fail ("The skin " + name + " is not a <skin> document");

    juce::ValueTree skin (Keys::skin), sections (Keys::sections);
    skin.copyPropertiesFrom (source, nullptr);
    skin.appendChild (sections, nullptr);

    for (const auto& section : source)
    {
        for (auto item : section)
            if (const auto resolved = ResolveImages (item); resolved.failed())
                return juce::Result::fail ("In the skin " + name + ", " + resolved.getErrorMessage());

        sections.appendChild (section.createCopy(), nullptr);
    }

    AddResource (type, name, ValueTreeToBytes (skin));
    return juce::Result::ok();
}

juce::Result ModulePacker::AddFolder (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true);
    files.sort();
    std::stable_partition (files.begin(), files.end(),
                           [] (const juce::File& file) { return ! file.hasFileExtension ("skin"); });

    for (const auto& file : files)
    {
        const auto section = file.getParentDirectory().getFileName();
        const auto name = file.getFileNameWithoutExtension();
        juce::MemoryBlock data;

        if (! file.loadFileAsData (data))
            return juce::Result::fail ("Could not read " + file.getFullPathName());

        if (section == "font")
            AddFont (name, data);
        else if (! file.hasFileExtension ("skin"))
            AddResource (section, name, data);
        else if (auto added = AddSkin (section, name, data.toString()); added.failed())
            return added;
    }

    return juce::Result::ok();
}

juce::Result ModulePacker::Write (const juce::MemoryBlock& code, const juce::File& file) const
{
    return ReplaceFile (
        file, ValueTreeToBytes (juce::ValueTree (Keys::root, { { Keys::code, code } }, { description.createCopy() })));
}
