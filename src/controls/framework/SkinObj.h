#pragma once

#include "controls/framework/ResourceUse.h"

#include <juce_data_structures/juce_data_structures.h>

#include <set>

/** A loaded skin: properties, and named sections of named items that have properties of their own. Message thread. */
class SkinObj
{
public:
    /** Holds a use of every resource that the items name. A failure leaves no skin. */
    bool LoadSkin (const juce::Uuid& skinID);
    void UnloadSkin();

    /** Null while no skin is loaded. */
    juce::Uuid GetID() const { return id; }

    int GetNumSections() const { return sections.getNumChildren(); }

    /** Negative when there is no such section. */
    int GetSectionIndex (const juce::String& section) const;

    /** Void when absent. */
    juce::var GetSkinProperty (const juce::String& property) const;
    juce::var GetItemProp (const juce::String& section, const juce::String& item, const juce::String& property) const;
    bool HasItemProp (const juce::String& section, const juce::String& item, const juce::String& property) const;

    /** The resource that an item names, at full or at low quality, or the null id. */
    juce::Uuid GetItemResource (const juce::String& section, const juce::String& item, bool fullQuality = true) const;

    void GetResourcesUsed (juce::Array<PanelResource*>& resources) const;

    /** The sections that nobody has looked up since the skin was loaded: after a control has taken what it draws
        from the skin, those are the ones its family does not know. */
    juce::StringArray GetSectionsNotAskedFor() const;

    /** "section/item" for each item that names a picture the resources do not have. */
    const juce::StringArray& GetMissingPictures() const { return missingPictures; }

    juce::ValueTree tree;
    juce::ValueTree sections;

    /** The hover picture is drawn over the normal one instead of in its place. */
    bool hoverIsOverlay = false;

private:
    juce::Uuid id = juce::Uuid::null();
    std::vector<ResourceUse> uses;
    juce::StringArray missingPictures;
    mutable std::set<juce::String> sectionsAskedFor;

    juce::ValueTree Section (const juce::String& name) const;
};
