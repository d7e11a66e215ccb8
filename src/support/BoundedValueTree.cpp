#include "support/BoundedValueTree.h"

#include "support/Text.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace
{
constexpr int maxDepth = 64;

enum class Marker
{
    int32 = 1,
    boolTrue,
    boolFalse,
    float64,
    text,
    int64,
    array,
    binary,
    undefined
};

enum class Children
{
    keep,
    checkOnly
};

class Reader
{
public:
    Reader (const char* data, size_t size, size_t mostBinaryBytes = SIZE_MAX)
        : next (data), end (data + size), binaryLimit (mostBinaryBytes)
    {
    }

    juce::ValueTree ReadTree (int depth, Children children = Children::keep)
    {
        const auto type = ReadName();
        const auto numProperties = ReadCount();

        if (depth > maxDepth || ! type || ! numProperties)
            return {};

        juce::ValueTree tree (*type);

        for (size_t i = 0; i < *numProperties; ++i)
        {
            const auto name = ReadName();
            const auto value = ReadValue (depth);

            if (! name || ! value)
                return {};

            // The last of a repeated name counts, as in the framework's reader, but without comparing the two
            // values, which it does for empty binary ones by handing a null pointer to memcmp.
            tree.removeProperty (*name, nullptr);
            tree.setProperty (*name, *value, nullptr);
        }

        if (children == Children::checkOnly)
            return SkipChildren (depth) ? tree : juce::ValueTree();

        const auto numChildren = ReadCount();

        if (! numChildren)
            return {};

        for (size_t i = 0; i < *numChildren; ++i)
        {
            const auto child = ReadTree (depth + 1);

            if (! child.isValid())
                return {};

            tree.appendChild (child, nullptr);
        }

        return tree;
    }

private:
    size_t Left() const { return (size_t) (end - next); }

    bool SkipTree (int depth)
    {
        if (depth > maxDepth || ! SkipName())
            return false;

        const auto numProperties = ReadCount();

        for (size_t i = 0; i < numProperties.value_or (0); ++i)
            if (! SkipName() || ! ReadValue (depth))
                return false;

        return numProperties && SkipChildren (depth);
    }

    bool SkipChildren (int depth)
    {
        const auto numChildren = ReadCount();

        for (size_t i = 0; i < numChildren.value_or (0); ++i)
            if (! SkipTree (depth + 1))
                return false;

        return numChildren.has_value();
    }

    bool SkipName()
    {
        const auto length = Left() > 0 ? strnlen (next, Left()) : 0;

        if (length == 0 || length == Left())
            return false;

        next += length + 1;
        return true;
    }

    std::optional<juce::Identifier> ReadName()
    {
        const auto* start = next;

        if (! SkipName())
            return {};

        return juce::Identifier (FromUtf8 (start, (size_t) (next - start) - 1));
    }

    /** Whatever is counted takes at least a byte, so no true count exceeds the bytes that are left. */
    std::optional<size_t> ReadCount()
    {
        if (Left() == 0)
            return {};

        const auto numBytes = (size_t) (juce::uint8) *next++;

        if (numBytes > 4 || numBytes > Left())
            return {};

        size_t count = 0;

        for (size_t i = 0; i < numBytes; ++i)
            count |= (size_t) (juce::uint8) *next++ << (8 * i);

        return count <= Left() ? std::optional (count) : std::nullopt;
    }

    std::optional<juce::var> ReadValue (int depth)
    {
        const auto size = ReadCount();

        if (! size || depth > maxDepth)
            return {};

        if (*size == 0)
            return juce::var();

        const auto marker = (Marker) *next;
        Reader body (next + 1, *size - 1, binaryLimit);
        next += *size;

        switch (marker)
        {
            case Marker::int32: return body.ReadNumber<int>();
            case Marker::int64: return body.ReadNumber<juce::int64>();
            case Marker::float64: return body.ReadNumber<double>();
            case Marker::boolTrue: return juce::var (true);
            case Marker::boolFalse: return juce::var (false);
            case Marker::text: return juce::var (FromUtf8 (body.next, body.Left()));
            case Marker::binary: return juce::var (body.next, std::min (body.Left(), binaryLimit));
            case Marker::array: return body.ReadArray (depth + 1);
            case Marker::undefined: return juce::var();
        }

        return {};
    }

    template <typename Number>
    std::optional<juce::var> ReadNumber() const
    {
        if (Left() != sizeof (Number))
            return {};

        const auto number = juce::readUnaligned<Number> (next);

        // No control, level or setting means infinity or not-a-number, and either would spread to the sound.
        if constexpr (std::is_floating_point_v<Number>)
            if (! std::isfinite (number))
                return {};

        return juce::var (number);
    }

    std::optional<juce::var> ReadArray (int depth)
    {
        const auto count = ReadCount();

        if (! count)
            return {};

        juce::Array<juce::var> items;

        for (size_t i = 0; i < *count; ++i)
        {
            const auto item = ReadValue (depth);

            if (! item)
                return {};

            items.add (*item);
        }

        return juce::var (items);
    }

    const char* next;
    const char* end;
    size_t binaryLimit;
};
}

juce::ValueTree ReadValueTree (const void* data, size_t size)
{
    return data != nullptr ? Reader (static_cast<const char*> (data), size).ReadTree (0) : juce::ValueTree();
}

juce::ValueTree ReadValueTree (const juce::MemoryBlock& bytes)
{
    return ReadValueTree (bytes.getData(), bytes.getSize());
}

juce::ValueTree ReadValueTree (const juce::File& file)
{
    juce::MemoryBlock bytes;
    return file.loadFileAsData (bytes) ? ReadValueTree (bytes) : juce::ValueTree();
}

juce::ValueTree ReadValueTreeRoot (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes) || bytes.isEmpty())
        return {};

    return Reader (bytes.begin(), bytes.getSize()).ReadTree (0, Children::checkOnly);
}

juce::ValueTree ReadValueTreeOutline (const juce::File& file)
{
    const juce::MemoryMappedFile mapped (file, juce::MemoryMappedFile::readOnly);
    const auto* data = static_cast<const char*> (mapped.getData());
    return data != nullptr ? Reader (data, mapped.getSize(), 1).ReadTree (0, Children::checkOnly) : juce::ValueTree();
}

juce::MemoryBlock ValueTreeToBytes (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    return stream.getMemoryBlock();
}
