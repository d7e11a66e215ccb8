/*
 * Reads a skin's value tree from a registered resource and answers look-ups by section, item and
 * property. LoadSkin fills the tree and takes a use of the pictures named in it; UnloadSkin gives
 * those uses back and empties the object. Section and item look-ups go through Section, which
 * records the name, so that GetSectionsNotAskedFor can later list the rest.
 */
#include "controls/framework/SkinObj.h"

#include "app/ModuleDataFile.h"
#include "support/BoundedValueTree.h"

namespace Keys = ModuleDataKeys;

namespace
{
juce::ValueTree ChildOf (const juce::ValueTree& parent, const juce::String& type)
{
    // JUCE does not allow an Identifier made from an empty string, so an empty name is answered
    // here with an invalid tree.
    return type.isNotEmpty() ? parent.getChildWithName (type) : juce::ValueTree();
}

juce::var PropertyOf (const juce::ValueTree& tree, const juce::String& name)
{
    return name.isNotEmpty() ? tree[juce::Identifier (name)] : juce::var();
}
}

bool SkinObj::LoadSkin (const juce::Uuid& skinID)
{
    const ResourceUse resource (skinID);
    const auto loaded = resource ? ReadValueTree (resource->data) : juce::ValueTree();
    // Done before the type check, so that a resource that is absent or no skin leaves the object
    // empty instead of with the old skin.
    UnloadSkin();

    if (! loaded.hasType (Keys::skin))
        return false;

    id = skinID;
    tree = loaded;
    sections = tree.getChildWithName (Keys::sections);
    // The comparison is by text: the string "1" and the integer 1 both count, "true" does not.
    hoverIsOverlay = GetSkinProperty ("hoverIsOverlay").toString() == "1";

    for (const auto& section : sections)
        for (const auto& item : section)
            for (const auto* key : { Keys::resource, Keys::lowQualityResource })
                if (item.hasProperty (key))
                {
                    // A missing picture is listed once, as in "state0/normal", even when both its
                    // qualities are missing.
                    if (ResourceUse use (item[key].toString()); use)
                        uses.push_back (std::move (use));
                    else
                        missingPictures.addIfNotAlreadyThere (section.getType().toString() + "/"
                                                              + item.getType().toString());
                }

    return true;
}

void SkinObj::UnloadSkin()
{
    uses.clear();
    missingPictures.clear();
    sectionsAskedFor.clear();
    id = juce::Uuid::null();
    tree = {};
    sections = {};
    hoverIsOverlay = false;
}

juce::ValueTree SkinObj::Section (const juce::String& name) const
{
    // Recorded even when the skin has no such section.
    sectionsAskedFor.insert (name);
    return ChildOf (sections, name);
}

juce::StringArray SkinObj::GetSectionsNotAskedFor() const
{
    juce::StringArray unknown;

    for (const auto& section : sections)
        if (const auto name = section.getType().toString(); ! sectionsAskedFor.contains (name))
            unknown.add (name);

    return unknown;
}

int SkinObj::GetSectionIndex (const juce::String& section) const
{
    const auto child = Section (section);
    return child.isValid() ? sections.indexOf (child) : -1;
}

juce::var SkinObj::GetSkinProperty (const juce::String& property) const
{
    return PropertyOf (tree, property);
}

juce::var SkinObj::GetItemProp (const juce::String& section, const juce::String& item,
                                const juce::String& property) const
{
    return PropertyOf (ChildOf (Section (section), item), property);
}

bool SkinObj::HasItemProp (const juce::String& section, const juce::String& item, const juce::String& property) const
{
    return ! GetItemProp (section, item, property).isVoid();
}

juce::Uuid SkinObj::GetItemResource (const juce::String& section, const juce::String& item, bool fullQuality) const
{
    return GetItemProp (section, item, fullQuality ? Keys::resource : Keys::lowQualityResource).toString();
}

void SkinObj::GetResourcesUsed (juce::Array<PanelResource*>& resources) const
{
    // Two items may name one resource: uses then holds two uses of it, but the list gets one
    // pointer, which is borrowed and adds no use.
    for (const auto& use : uses)
        resources.addIfNotAlreadyThere (use.get());
}
