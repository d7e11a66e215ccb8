#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Parsed SVG documents, shared by the address of their bytes. Message thread. */
class SVNCache
{
public:
    /** Null when the data does not parse. The data must stay where it is until it is forgotten. */
    static std::shared_ptr<const juce::Drawable> getFromMemory (const void* data, int size);

    /** Built-in artwork, named as for FindAsset. */
    static std::shared_ptr<const juce::Drawable> getFromAsset (std::string_view path);

    /** Parses without the cache. One unit of the drawing is one unit of its view box. */
    static std::unique_ptr<juce::Drawable> Parse (const void* data, int size);

    /** Any thread, for data that is about to be freed. */
    static void Forget (const void* data);

    static void Clear();
};
