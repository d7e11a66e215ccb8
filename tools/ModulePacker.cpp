#include "ModulePacker.h"

#include "app/ModuleDataFile.h"
#include "controls/framework/SkinTypes.h"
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

void ModulePacker::ResolveImages (const juce::String& skinName, juce::ValueTree& item)
{
    for (const auto& [nameKey, idKey] :
         { std::pair ("image", Keys::resource), { "imageLow", Keys::lowQualityResource } })
    {
        if (! item.hasProperty (nameKey))
            continue;

        const auto pictureName = item[nameKey].toString();
        auto id = GetID (pictureName);

        if (id.isNull())
        {
            warnings.add ("The skin " + skinName + " names a picture \"" + pictureName + "\" for "
                          + item.getParent().getType().toString() + "/" + item.getType().toString()
                          + ", which is not in the resources: it will not be drawn");
            // An id that no bytes can have, so that the host can say which picture is missing.
            const auto label = "missing picture " + pictureName;
            id = IDOf ({ label.toRawUTF8(), label.getNumBytesAsUTF8() });
        }

        item.setProperty (idKey, id.toString(), nullptr);
        item.removeProperty (nameKey, nullptr);
    }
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
        auto copy = section.createCopy();

        for (auto item : copy)
            ResolveImages (name, item);

        sections.appendChild (copy, nullptr);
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

    juce::StringArray foldersWarnedOf;

    for (const auto& file : files)
    {
        const auto section = file.getParentDirectory().getFileName();
        const auto isSkinType = std::ranges::find (skinTypes, section.toStdString()) != skinTypes.end();

        if (file.hasFileExtension ("skin") && ! isSkinType && ! foldersWarnedOf.contains (section))
        {
            foldersWarnedOf.add (section);
            warnings.add ("The folder " + section + " is no skin type, so no control finds the skins in it");
        }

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
