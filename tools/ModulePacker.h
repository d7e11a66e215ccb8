#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Puts a code image and resources together into a module data file. */
class ModulePacker
{
public:
    /** Lists the bytes under a name in a section such as "image", "overlay" or "audio". The id follows from the bytes.
     */
    juce::Uuid AddResource (const juce::String& section, const juce::String& name, const juce::MemoryBlock& data);

    void AddFont (const juce::String& name, const juce::MemoryBlock& data);

    /** Adds a skin of a type such as "knob", written as <skin property="..."><section><item
       property="..."/></section></skin>. An item's "image" and "imageLow" name resources that were added before.
    */
    juce::Result AddSkin (const juce::String& type, const juce::String& name, const juce::String& xml);

    /** Adds every <section>/<name>.<extension> below the folder. Files in "font" are fonts, and ".skin" files skins. */
    juce::Result AddFolder (const juce::File& folder);

    /** The null id for a name that no section lists. */
    juce::Uuid GetID (const juce::String& name) const;

    juce::Result Write (const juce::MemoryBlock& code, const juce::File& file) const;

    /** What was packed, but will not work as its author may think: a skin's picture that the resources lack (the item
        is packed with an id that names nothing, which the host logs), or skins in a folder that no control reads. */
    juce::StringArray warnings;

private:
    void ResolveImages (const juce::String& skinName, juce::ValueTree& item);

    juce::ValueTree description { "description" };
};
