#pragma once

#include <juce_core/juce_core.h>

/** Value trees in the framework's binary format, written byte by byte: the framework itself takes minutes to build
    the large ones, as each property it adds is compared with all before it. */
namespace HostileTrees
{
inline void WriteCount (juce::MemoryOutputStream& out, size_t count)
{
    out.writeCompressedInt ((int) count);
}

/** A tree with that many int properties, each named by its prefix and number, and the children given. */
inline void WriteTree (juce::MemoryOutputStream& out, const juce::String& type, size_t numProperties,
                       const juce::String& prefix = "p",
                       const std::function<void (juce::MemoryOutputStream&)>& children = {}, size_t numChildren = 0)
{
    out.writeString (type);
    WriteCount (out, numProperties);

    for (size_t i = 0; i < numProperties; ++i)
    {
        out.writeString (prefix + juce::String ((juce::int64) i));
        WriteCount (out, 5);
        out.writeByte (1);
        out.writeInt ((int) i);
    }

    WriteCount (out, numChildren);

    if (children)
        children (out);
}

/** "main" holding one child "pd" with that many properties of different names. */
inline juce::MemoryBlock FlatPreset (size_t numProperties)
{
    juce::MemoryOutputStream out;
    WriteTree (
        out, "main", 0, "p", [&] (auto& stream) { WriteTree (stream, "pd", numProperties); }, 1);
    return out.getMemoryBlock();
}

/** "main" holding that many empty children, the i-th of the type that typeOf (i) names. */
template <typename TypeOf>
juce::MemoryBlock ManyChildren (size_t numChildren, TypeOf typeOf)
{
    juce::MemoryOutputStream out;
    WriteTree (
        out, "main", 0, "p",
        [&] (auto& stream)
        {
            for (size_t i = 0; i < numChildren; ++i)
                WriteTree (stream, typeOf (i), 0);
        },
        numChildren);
    return out.getMemoryBlock();
}

/** "main" holding that many empty children, each with a type of its own. */
inline juce::MemoryBlock ManyNames (size_t numChildren)
{
    return ManyChildren (numChildren, [] (size_t i) { return "n" + juce::String ((juce::int64) i); });
}

/** "main" holding that many empty children of one type. */
inline juce::MemoryBlock ManyTrees (size_t numChildren)
{
    return ManyChildren (numChildren, [] (size_t) { return juce::String ("a"); });
}

/** "main" with one property, an array of that many empty values. */
inline juce::MemoryBlock LongArray (size_t numItems)
{
    juce::MemoryOutputStream out;
    out.writeString ("main");
    WriteCount (out, 1);
    out.writeString ("list");
    juce::MemoryOutputStream array;
    WriteCount (array, numItems);

    for (size_t i = 0; i < numItems; ++i)
        WriteCount (array, 0);

    WriteCount (out, array.getDataSize() + 1);
    out.writeByte (7);
    out << array.getMemoryBlock();
    WriteCount (out, 0);
    return out.getMemoryBlock();
}
}
