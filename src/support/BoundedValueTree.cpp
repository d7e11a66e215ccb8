#include "support/BoundedValueTree.h"

#include "support/Log.h"
#include "support/OutsideFile.h"
#include "support/Text.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace
{
/** How many items go by between two looks at the stop request. */
constexpr size_t itemsPerStopCheck = 4096;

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

/** What all the readers of one tree have used so far of its limits. */
class Budget
{
public:
    Budget (const ValueTreeLimits& limitsToKeep, const std::function<bool()>& stopRequest)
        : limits (limitsToKeep), shouldStop (stopRequest)
    {
    }

    bool TakeItems (size_t count)
    {
        if (count > limits.mostItems - items)
            return Refuse ("more than " + juce::String ((juce::int64) limits.mostItems) + " items");

        items += count;
        return true;
    }

    /** For each value and tree read: false once the stop request has answered true. */
    bool Tick()
    {
        if (! shouldStop || ++ticks % itemsPerStopCheck != 0)
            return true;

        return ! shouldStop() || Refuse ({});
    }

    /** Before a tree's properties are read, from the count it declares. */
    bool TakeProperties (size_t count)
    {
        if (count > limits.mostItems)
            return TakeItems (count);

        // Repeated names are counted too, so that this does not depend on whether the tree is built.
        const auto comparisons = count > 0 ? count * (count - 1) / 2 : 0;

        if (comparisons > limits.mostNameComparisons - nameComparisons)
            return Refuse (juce::String ((juce::int64) count) + " properties in one tree, beyond what the rest allows");

        nameComparisons += comparisons;
        return TakeItems (count);
    }

    bool TakeName (std::string_view name)
    {
        if (names.size() < limits.mostNames || names.contains (name))
        {
            names.insert (name);
            return true;
        }

        return Refuse ("more than " + juce::String ((juce::int64) limits.mostNames) + " different names");
    }

    bool IsTooDeep (int depth) const { return depth > limits.mostDepth; }

private:
    bool Refuse (const juce::String& reason)
    {
        if (reason.isNotEmpty())
            Log ("Refused a value tree with " + reason);

        // Once over, every later question fails too, and nothing is logged twice.
        items = limits.mostItems;
        nameComparisons = limits.mostNameComparisons;
        return false;
    }

    const ValueTreeLimits limits;
    const std::function<bool()>& shouldStop;
    size_t items = 0, ticks = 0, nameComparisons = 0;
    std::unordered_set<std::string_view> names;
};

using BinaryPlaces = std::map<juce::Identifier, BinaryPlace>;

class Reader
{
public:
    Reader (const char* data, size_t size, Budget& budgetToUse, size_t mostBinaryBytes = SIZE_MAX,
            BinaryPlaces* rootBinaryPlaces = nullptr)
        : start (data), next (data), end (data + size), binaryLimit (mostBinaryBytes), budget (budgetToUse),
          rootBinaries (rootBinaryPlaces)
    {
    }

    juce::ValueTree ReadTree (int depth, Children children = Children::keep)
    {
        const auto type = ReadName();
        const auto numProperties = ReadCount();

        if (budget.IsTooDeep (depth) || ! type || ! numProperties || ! budget.Tick() || ! budget.TakeItems (1)
            || ! budget.TakeProperties (*numProperties))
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

            if (rootBinaries != nullptr && depth == 0)
            {
                if (value->isBinaryData())
                    (*rootBinaries)[*name] = { (size_t) (lastBinary - start), lastBinarySize };
                else
                    rootBinaries->erase (*name);
            }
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
        if (budget.IsTooDeep (depth) || ! SkipName())
            return false;

        const auto numProperties = ReadCount();

        if (! numProperties || ! budget.Tick() || ! budget.TakeItems (1) || ! budget.TakeProperties (*numProperties))
            return false;

        for (size_t i = 0; i < *numProperties; ++i)
            if (! SkipName() || ! ReadValue (depth))
                return false;

        return SkipChildren (depth);
    }

    bool SkipChildren (int depth)
    {
        const auto numChildren = ReadCount();

        for (size_t i = 0; i < numChildren.value_or (0); ++i)
            if (! SkipTree (depth + 1))
                return false;

        return numChildren.has_value();
    }

    /** The name's bytes, without its NUL, once it has passed the limits. */
    std::optional<std::string_view> TakeName()
    {
        const auto length = Left() > 0 ? strnlen (next, Left()) : 0;

        if (length == 0 || length == Left())
            return std::nullopt;

        const std::string_view name (next, length);
        next += length + 1;
        return budget.TakeName (name) ? std::optional (name) : std::nullopt;
    }

    bool SkipName() { return TakeName().has_value(); }

    std::optional<juce::Identifier> ReadName()
    {
        const auto name = TakeName();

        if (! name)
            return std::nullopt;

        return juce::Identifier (FromUtf8 (name->data(), name->size()));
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

        if (! size || budget.IsTooDeep (depth) || ! budget.Tick())
            return {};

        if (*size == 0)
            return juce::var();

        const auto marker = (Marker) *next;
        Reader body (next + 1, *size - 1, budget, binaryLimit);
        next += *size;

        switch (marker)
        {
            case Marker::int32: return body.ReadNumber<int>();
            case Marker::int64: return body.ReadNumber<juce::int64>();
            case Marker::float64: return body.ReadNumber<double>();
            case Marker::boolTrue: return juce::var (true);
            case Marker::boolFalse: return juce::var (false);
            case Marker::text: return juce::var (FromUtf8 (body.next, body.Left()));
            case Marker::binary:
                lastBinary = body.next;
                lastBinarySize = body.Left();
                return juce::var (body.next, std::min (body.Left(), binaryLimit));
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

        if (! count || ! budget.TakeItems (*count))
            return {};

        juce::Array<juce::var> items;
        items.ensureStorageAllocated ((int) *count);

        for (size_t i = 0; i < *count; ++i)
        {
            const auto item = ReadValue (depth);

            if (! item)
                return {};

            items.add (*item);
        }

        return juce::var (items);
    }

    const char* const start;
    const char* next;
    const char* end;
    size_t binaryLimit;
    Budget& budget;
    BinaryPlaces* const rootBinaries;

    /** The bytes of the binary value read last. */
    const char* lastBinary = nullptr;
    size_t lastBinarySize = 0;
};

juce::ValueTree Read (const char* data, size_t size, const ValueTreeLimits& limits, Children children,
                      size_t mostBinaryBytes = SIZE_MAX, const std::function<bool()>& shouldStop = {},
                      BinaryPlaces* rootBinaries = nullptr)
{
    if (data == nullptr)
        return {};

    Budget budget (limits, shouldStop);
    return Reader (data, size, budget, mostBinaryBytes, rootBinaries).ReadTree (0, children);
}

std::optional<juce::MemoryBlock> LoadBounded (const juce::File& file, const ValueTreeLimits& limits)
{
    auto bytes = ReadOutsideFile (file, limits.mostFileBytes);

    if (! bytes && RegularFileSize (file).value_or (0) > limits.mostFileBytes)
        Log ("Refused a value tree longer than " + juce::String ((juce::int64) limits.mostFileBytes)
             + " bytes: " + file.getFullPathName());

    return bytes;
}
}

ValueTreeLimits ModuleDataLimits()
{
    ValueTreeLimits limits;
    limits.mostFileBytes = size_t { 2 } << 30;
    return limits;
}

ValueTreeLimits IndexLimits()
{
    ValueTreeLimits limits;
    limits.mostItems = 8'000'000;
    limits.mostNames = limits.mostItems;
    return limits;
}

juce::ValueTree ReadValueTree (const void* data, size_t size, const ValueTreeLimits& limits)
{
    return Read (static_cast<const char*> (data), size, limits, Children::keep);
}

juce::ValueTree ReadValueTree (const juce::MemoryBlock& bytes, const ValueTreeLimits& limits)
{
    return ReadValueTree (bytes.getData(), bytes.getSize(), limits);
}

juce::ValueTree ReadValueTree (const juce::File& file, const ValueTreeLimits& limits)
{
    const auto bytes = LoadBounded (file, limits);
    return bytes ? ReadValueTree (*bytes, limits) : juce::ValueTree();
}

juce::ValueTree ReadValueTreeRoot (const juce::File& file, const std::function<bool()>& shouldStop)
{
    const ValueTreeLimits limits;
    const auto bytes = LoadBounded (file, limits);

    if (! bytes || bytes->isEmpty())
        return {};

    return Read (static_cast<const char*> (bytes->getData()), bytes->getSize(), limits, Children::checkOnly, SIZE_MAX,
                 shouldStop);
}

namespace
{
juce::ValueTree ReadOutline (const juce::File& file, const ValueTreeLimits& limits, BinaryPlaces* rootBinaries)
{
    if (RegularFileSize (file).value_or (SIZE_MAX) > limits.mostFileBytes)
        return {};

    const juce::MemoryMappedFile mapped (file, juce::MemoryMappedFile::readOnly);
    return Read (static_cast<const char*> (mapped.getData()), mapped.getSize(), limits, Children::checkOnly, 1, {},
                 rootBinaries);
}
}

juce::ValueTree ReadValueTreeOutline (const juce::File& file, const ValueTreeLimits& limits)
{
    return ReadOutline (file, limits, nullptr);
}

juce::ValueTree ReadValueTreeOutline (const juce::File& file, const ValueTreeLimits& limits, BinaryPlaces& rootBinaries)
{
    rootBinaries.clear();
    auto tree = ReadOutline (file, limits, &rootBinaries);

    if (! tree.isValid())
        rootBinaries.clear();

    return tree;
}

juce::MemoryBlock ValueTreeToBytes (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    return stream.getMemoryBlock();
}
