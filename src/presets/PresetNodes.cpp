/*
 * Writes, hides, removes and lists the preset nodes in a collection's ValueTree. The nodes are
 * handles to shared data, so a change made through one shows in the collection's tree at once, and
 * as no UndoManager is passed, none of it can be undone.
 */
#include "presets/PresetNodes.h"

void SetNodeHeader (juce::ValueTree& node, const PresetHeader& header)
{
    node.setProperty (PresetNodeIds::type, header.type, nullptr);
    node.setProperty (PresetNodeIds::keywords, header.keywords, nullptr);
    node.setProperty (PresetNodeIds::displayName, header.name, nullptr);
    node.setProperty (PresetNodeIds::version, header.version, nullptr);
}

void SetNodeFile (juce::ValueTree& node, const juce::String& location, juce::Time modified)
{
    node.setProperty (PresetNodeIds::location, location, nullptr);
    // ISO 8601 text without divider characters; code that compares dates as text must use the same
    // form.
    node.setProperty (PresetNodeIds::fileDate, modified.toISO8601 (false), nullptr);
}

void HideNode (juce::ValueTree& node, const juce::String& factoryLocation)
{
    node.setProperty (PresetNodeIds::fakeDeleted, true, nullptr);
    node.setProperty (PresetNodeIds::location, factoryLocation, nullptr);
}

void RemoveNode (const juce::ValueTree& node)
{
    // A node without a parent yields an invalid tree here, on which removeChild does nothing.
    node.getParent().removeChild (node, nullptr);
}

std::vector<juce::ValueTree> GetPresetNodes (const juce::ValueTree& presetTree)
{
    std::vector<juce::ValueTree> nodes;

    for (const auto& category : presetTree)
        for (const auto& node : category)
            nodes.push_back (node);

    return nodes;
}

bool RemoveEmptyCategories (juce::ValueTree& presetTree)
{
    const int numBefore = presetTree.getNumChildren();

    // Runs backwards, because a removal shifts only the later indices, which have been visited
    // already.
    for (int i = numBefore; --i >= 0;)
        if (presetTree.getChild (i).getNumChildren() == 0)
            presetTree.removeChild (i, nullptr);

    return presetTree.getNumChildren() != numBefore;
}

juce::ValueTree FindChildNode (const juce::ValueTree& parent, const juce::String& name)
{
    // An Identifier must not be made from an empty string, so an empty name gives an invalid tree
    // without a lookup.
    return name.isNotEmpty() ? parent.getChildWithName (name) : juce::ValueTree();
}
