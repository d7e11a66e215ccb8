#include "store/Catalog.h"

#include "online/StoreMessages.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"
#include "support/OutsideFile.h"
#include "support/SafeFile.h"

#include <unordered_map>

namespace
{
/** Calls visit (key, field) for what every item's node holds, in the file's order. */
template <typename Item, typename Visitor>
void VisitStoredFields (Item& item, const Visitor& visit)
{
    visit ("productID", item.productID);
    visit ("name", item.name);
    visit ("productType", item.productType);
    visit ("description", item.description);
    visit ("shortDescription", item.shortDescription);
    visit ("manufacturer", item.manufacturer);
    visit ("priceInUSCents", item.priceInUSCents);
    visit ("localizedDisplayPrice", item.localizedDisplayPrice);
    visit ("publishedDate", item.publishedDate);
    visit ("price", item.price);
    visit ("marketingPrice", item.marketingPrice);
    visit ("basePrice", item.basePrice);
    visit ("bIsOnSale", item.bIsOnSale);
    visit ("saleName", item.saleName);
    visit ("bIsUpgradeForUser", item.bIsUpgradeForUser);
    visit ("saleEndDate", item.saleEndDate);
    visit ("ratings", item.ratings);
    visit ("num_reviews", item.num_reviews);
    visit ("bOwnedByUser", item.bOwnedByUser);
    visit ("bIsUnderDevelopment", item.bIsUnderDevelopment);
    visit ("bIsInBeta", item.bIsInBeta);
    visit ("bNeedsApproval", item.bNeedsApproval);
    visit ("revisionNumber", item.revisionNumber);
    visit ("compatibleBuild", item.compatibleBuild);
    visit ("apiLevel", item.apiLevel);
    visit ("revisionNumberOnServer", item.revisionNumberOnServer);
    visit ("localProduct", item.localProduct);
    visit ("not_sold_individually", item.not_sold_individually);
    visit ("category", item.category);
    visit ("serverCategory", item.serverCategory);
    visit ("ecosystemID", item.ecosystemID);
    visit ("url", item.url);
    visit ("help_url", item.help_url);
    visit ("filePath", item.filePath);
    visit ("relatedProducts", item.relatedProducts);
    visit ("keywords", item.keywords);
    visit ("imageID", item.imageID);
    visit ("sounds", item.sounds);
    visit ("placeholder_id", item.placeholder_id);
    visit ("manufacturerID", item.manufacturerID);
    visit ("isNewProduct", item.isNewProduct);
    visit ("release_build", item.release_build);
    visit ("bHideProduct", item.bHideProduct);
    visit ("downloadDate", item.downloadDate);
    visit ("downloadURL", item.downloadURL);
    visit ("download_size", item.download_size);
    visit ("download_partial_bytes", item.download_partial_bytes);
}

template <typename Value>
juce::var ToVar (const Value& field)
{
    if constexpr (std::is_same_v<Value, juce::Time>)
        return field.toISO8601 (true);
    else if constexpr (std::is_same_v<Value, juce::StringArray>)
        return field.joinIntoString (",");
    else
        return field;
}

template <typename Value>
void FromVar (const juce::var& value, Value& field)
{
    if constexpr (std::is_same_v<Value, juce::Time>)
        field = juce::Time::fromISO8601 (value.toString());
    else if constexpr (std::is_same_v<Value, juce::StringArray>)
        field = juce::StringArray::fromTokens (value.toString(), ",", {});
    else
        field = value;
}

/** The framework's binary value-tree form, written node by node. Building the tree first would pool every item's own
    node name, which costs time in the number of names already pooled, and hold the whole catalog twice. */
class TreeWriter
{
public:
    explicit TreeWriter (juce::OutputStream& stream) : out (stream) {}

    void Node (const juce::String& type, int numProperties)
    {
        out.writeString (type);
        out.writeCompressedInt (numProperties);
    }

    void Property (const char* name, const juce::var& value)
    {
        out.writeString (name);
        value.writeToStream (out);
    }

    void Children (int count) { out.writeCompressedInt (count); }

private:
    juce::OutputStream& out;
};

int CountStoredFields()
{
    int count = 0;
    TCatItem item;
    VisitStoredFields (item, [&] (const char*, auto&) { ++count; });
    return count;
}

/** Most items share their dates, unset ones above all, and writing a date's text asks for the time zone each time. */
class DateWriter
{
public:
    juce::var operator() (juce::Time time)
    {
        if (! lastTime || time != *lastTime)
        {
            lastText = ToVar (time);
            lastTime = time;
        }

        return lastText;
    }

private:
    std::optional<juce::Time> lastTime;
    juce::var lastText;
};

void WriteItem (TreeWriter& writer, const TCatItem& item, int index, DateWriter& writeDate)
{
    static const int numStoredFields = CountStoredFields();
    writer.Node ("i" + juce::String (index), numStoredFields + (item.bOwnedByUser ? 1 : 0));

    VisitStoredFields (item,
                       [&] (const char* key, auto& field)
                       {
                           if constexpr (std::is_same_v<std::decay_t<decltype (field)>, juce::Time>)
                               writer.Property (key, writeDate (field));
                           else
                               writer.Property (key, ToVar (field));
                       });

    if (item.bOwnedByUser)
        writer.Property ("acquiredDate", writeDate (item.acquiredDate));

    writer.Children (0);
}

/** The largest cache file that is read. A full catalog of long descriptions stays well below it. */
constexpr juce::int64 largestFileBytes = 512 << 20;

/** Reads the same form from bytes that may be damaged, in one pass, into plain values. Every count and length is
    checked against the bytes that are left; values of a kind that the catalog never writes are read as void. */
class TreeReader
{
public:
    TreeReader (const char* data, size_t size) : next (data), end (data + size) {}

    bool IsOK() const { return ok; }

    std::string_view Text()
    {
        const auto* terminator = ok ? static_cast<const char*> (std::memchr (next, 0, (size_t) (end - next))) : nullptr;

        if (terminator == nullptr)
            return Fail(), std::string_view();

        const std::string_view text (next, (size_t) (terminator - next));
        next = terminator + 1;
        return text;
    }

    /** A count, which must be possible in the bytes that are left, as each thing counted takes one at least. */
    int Count()
    {
        const auto count = CompressedInt();

        if (count < 0 || count > end - next)
            Fail();

        return ok ? count : 0;
    }

    juce::var Value()
    {
        const auto size = CompressedInt();

        if (! ok || size == 0)
            return {};

        if (size < 0 || size > end - next)
            return Fail(), juce::var();

        const auto* payload = next + 1;
        const auto payloadSize = (size_t) size - 1;
        const auto marker = *next;
        next += size;

        switch (marker)
        {
            case 1: return payloadSize == 4 ? juce::var ((int) LittleEndian<juce::uint32> (payload)) : juce::var();
            case 2: return true;
            case 3: return false;
            case 4: return payloadSize == 8 ? juce::var (AsDouble (LittleEndian<juce::uint64> (payload))) : juce::var();
            case 5:
                return juce::String::fromUTF8 (
                    payload, (int) (payloadSize > 0 && payload[payloadSize - 1] == 0 ? payloadSize - 1 : payloadSize));
            case 6:
                return payloadSize == 8 ? juce::var ((juce::int64) LittleEndian<juce::uint64> (payload)) : juce::var();
            default: return {};
        }
    }

private:
    void Fail() { ok = false; }

    int CompressedInt()
    {
        if (! ok || next == end)
            return Fail(), 0;

        const auto sizeByte = (juce::uint8) *next++;
        const int numBytes = sizeByte & 0x7f;

        if (numBytes > 4 || numBytes > end - next)
            return Fail(), 0;

        juce::uint32 magnitude = 0;

        for (int i = 0; i < numBytes; ++i)
            magnitude |= (juce::uint32) (juce::uint8) next[i] << (8 * i);

        next += numBytes;

        if (magnitude > (juce::uint32) std::numeric_limits<int>::max())
            return Fail(), 0;

        return (sizeByte & 0x80) != 0 ? -(int) magnitude : (int) magnitude;
    }

    template <typename Number>
    static Number LittleEndian (const char* bytes)
    {
        Number number = 0;

        for (size_t i = 0; i < sizeof (Number); ++i)
            number |= (Number) (juce::uint8) bytes[i] << (8 * i);

        return number;
    }

    static double AsDouble (juce::uint64 bits)
    {
        double number = 0.0;
        std::memcpy (&number, &bits, sizeof (number));
        return number;
    }

    const char* next;
    const char* end;
    bool ok = true;
};

/** Where each key of an item's node goes among the values that FromValues takes. */
const std::unordered_map<std::string_view, int>& KeyIndices()
{
    static const auto indices = []
    {
        std::unordered_map<std::string_view, int> map;
        TCatItem item;
        VisitStoredFields (item, [&] (const char* key, auto&) { map.emplace (key, (int) map.size()); });
        map.emplace ("acquiredDate", (int) map.size());
        map.emplace ("metaTags", (int) map.size());
        return map;
    }();

    return indices;
}

/** Most items share their dates, unset ones above all, and reading a date's text is slow. */
class DateReader
{
public:
    juce::Time operator() (const juce::var& value)
    {
        if (const auto text = value.toString(); text != lastText)
        {
            lastTime = juce::Time::fromISO8601 (text);
            lastText = text;
        }

        return lastTime;
    }

private:
    juce::String lastText;
    juce::Time lastTime;
};

TCatItem FromValues (const std::vector<juce::var>& values, DateReader& readDate)
{
    TCatItem item;
    size_t index = 0;

    const auto read = [&] (const juce::var& value, auto& field)
    {
        if constexpr (std::is_same_v<std::decay_t<decltype (field)>, juce::Time>)
            field = readDate (value);
        else
            FromVar (value, field);
    };

    VisitStoredFields (item, [&] (const char*, auto& field) { read (values[index++], field); });
    read (values[index++], item.acquiredDate);
    read (values[index], item.metaTags);

    // A number that is no number of the field's kind reads as nothing.
    if (! std::isfinite (item.ratings))
        item.ratings = 0.0f;

    if (! item.GetFile().exists())
        item.filePath.clear();

    return item;
}

struct CatalogFile
{
    bool isValid = false;
    bool hasData = false;
    juce::String updateDate, email;
    std::vector<TCatItem> items;
};

/** Reads one node's properties into the values of an item, or only skips them. */
void ReadProperties (TreeReader& reader, int count, std::vector<juce::var>* values)
{
    const auto& indices = KeyIndices();

    for (int i = 0; i < count && reader.IsOK(); ++i)
    {
        const auto name = reader.Text();
        auto value = reader.Value();

        if (values == nullptr)
            continue;

        if (const auto found = indices.find (name); found != indices.end())
            (*values)[(size_t) found->second] = std::move (value);
    }
}

/** Skips a node and all below it, without recursion, so that no nesting can exhaust the stack. */
void SkipChildren (TreeReader& reader, int count)
{
    for (juce::int64 pending = count; pending > 0 && reader.IsOK(); --pending)
    {
        reader.Text();
        ReadProperties (reader, reader.Count(), nullptr);
        pending += reader.Count();
    }
}

CatalogFile ReadCatalogFile (const juce::File& file)
{
    CatalogFile result;
    const auto read = ReadOutsideFile (file, largestFileBytes);

    if (! read.has_value() || read->isEmpty())
        return result;

    const auto& bytes = *read;

    TreeReader reader (static_cast<const char*> (bytes.getData()), bytes.getSize());
    reader.Text();
    const int numRootProperties = reader.Count();
    std::vector<juce::var> rootValues;

    for (int i = 0; i < numRootProperties && reader.IsOK(); ++i)
    {
        const auto name = reader.Text();
        auto value = reader.Value();

        if (name == "catalog_update_date")
            result.updateDate = value.toString();
        else if (name == "catalog_email")
            result.email = value.toString();
    }

    const int numRootChildren = reader.Count();

    for (int child = 0; child < numRootChildren && reader.IsOK(); ++child)
    {
        const bool isData = reader.Text() == "data" && ! result.hasData;
        ReadProperties (reader, reader.Count(), nullptr);
        const int count = reader.Count();

        if (! isData)
        {
            SkipChildren (reader, count);
            continue;
        }

        result.hasData = true;

        if (count > Catalog::mostProducts)
            return Log ("Catalog::ReadCatalog() - the file holds more than " + juce::String (Catalog::mostProducts)
                        + " products"),
                   CatalogFile();

        result.items.reserve ((size_t) count);
        std::vector<juce::var> values (KeyIndices().size());
        DateReader readDate;

        for (int i = 0; i < count && reader.IsOK(); ++i)
        {
            std::fill (values.begin(), values.end(), juce::var());
            reader.Text();
            ReadProperties (reader, reader.Count(), &values);
            SkipChildren (reader, reader.Count());
            result.items.push_back (FromValues (values, readDate));
        }
    }

    result.isValid = reader.IsOK();
    return result;
}
}

namespace
{
constexpr size_t itemsPerPart = 2000;
constexpr int mostPartedCopies = 3;
}

void Catalog::WriteCatalog()
{
    // Or a quit in the first moments would write the catalog without the file's products over the file.
    AwaitCache();

    std::vector<TCatItem> snapshot;
    juce::String updateDate, email;
    juce::File file;
    juce::uint64 generation = 0;

    // Only the copy is made under the lock, and a big catalog is copied a part at a time, so that the interface, which
    // reads the catalog, waits for one part at most. A change between two parts starts the copy again; after a few
    // such the rest is copied in one go.
    for (int attempt = 0;; ++attempt)
    {
        snapshot.clear();
        juce::uint64 changesAtStart = 0;
        bool changedMeanwhile = false;

        for (size_t next = 0;;)
        {
            const juce::ScopedLock lock (*this);

            if (next == 0)
            {
                changesAtStart = itemChanges;
                file = GetProductCatalogCacheFile (PSPrefs::get()->ShouldUseCommonMachineLevelArea());
                snapshot.reserve ((size_t) items.size());
            }
            else if (itemChanges != changesAtStart)
            {
                changedMeanwhile = true;
                break;
            }

            const bool inOneGo = attempt >= mostPartedCopies;
            const auto end = inOneGo ? (size_t) items.size() : std::min ((size_t) items.size(), next + itemsPerPart);

            for (; next < end; ++next)
                snapshot.push_back (*items.getUnchecked ((int) next));

            if (next < (size_t) items.size())
                continue;

            updateDate = catalogUpdateDate;
            email = catalogEmail;
            generation = ++writesAsked;
            break;
        }

        if (! changedMeanwhile)
            break;
    }

    Log ("Catalog::Write() " + file.getFullPathName() + " - Enter ");

    const std::scoped_lock fileScope (fileLock);

    // A later copy is on the disk already.
    if (generation < generationOnDisk)
        return;

    generationOnDisk = generation;

    const auto write = [&] (juce::OutputStream& stream)
    {
        TreeWriter writer (stream);
        writer.Node ("catalog", 2);
        writer.Property ("catalog_update_date", updateDate);
        writer.Property ("catalog_email", email);
        writer.Children (1);
        writer.Node ("data", 0);
        writer.Children ((int) snapshot.size());

        DateWriter writeDate;

        for (size_t i = 0; i < snapshot.size(); ++i)
            WriteItem (writer, snapshot[i], (int) i, writeDate);

        return true;
    };

    if (const auto result = ReplaceFile (file, write); result.failed())
        Log (result.getErrorMessage());
}

void Catalog::Initialize (bool saveOnDestroy)
{
    const juce::ScopedLock lock (*this);
    ChooseFolders();

    for (const auto& folder : { imagesFolder, soundsFolder, pluginFolder })
        folder.createDirectory();

    // What this changes in the module's record goes on top of the file that is read next.
    bPreparingStart = true;
    ReadyUpdatedPluginForLoadingIfAvailable();
    bPreparingStart = false;
    bSaveOnDestroy = saveOnDestroy;

    const std::scoped_lock asking (cacheLock);
    cacheFileToRead = juce::File (GetProductCatalogCacheFile (PSPrefs::get()->ShouldUseCommonMachineLevelArea()));

    // A read under way reads the same file.
    if (cacheRead != CacheRead::reading)
    {
        cacheContent.reset();
        cacheRead = CacheRead::asked;
    }
}

void Catalog::AwaitCache()
{
    std::unique_lock guard (cacheLock);

    if (cacheRead == CacheRead::asked)
    {
        cacheRead = CacheRead::reading;
        const auto file = cacheFileToRead;
        guard.unlock();

        Log ("Catalog::ReadCatalog() " + file.getFullPathName() + " - Enter ");
        auto content = ReadCacheContent (file);

        guard.lock();
        cacheContent = std::move (content);
        cacheRead = CacheRead::read;
        cacheReadEnded.notify_all();
    }

    // The reader takes neither lock while it reads, so that this may wait with the catalog's lock held.
    cacheReadEnded.wait (guard, [this] { return cacheRead != CacheRead::reading; });

    if (cacheRead != CacheRead::read)
        return;

    guard.unlock();

    // Declared first, so that the records that it takes away are freed without the lock.
    std::unique_ptr<CacheContent> content;

    {
        const juce::ScopedLock lock (*this);

        {
            const std::scoped_lock taking (cacheLock);

            // Put in by another thread meanwhile.
            if (cacheRead != CacheRead::read)
                return;

            content = std::move (cacheContent);
            cacheRead = CacheRead::none;
        }

        PutCacheIn (*content);
    }

    WakeJobs();
}

std::unique_ptr<Catalog::CacheContent> Catalog::ReadCacheContent (const juce::File& path)
{
    auto content = std::make_unique<CacheContent>();
    auto file = ReadCatalogFile (path);
    content->isValid = file.isValid;
    content->hasData = file.isValid && file.hasData;

    if (file.isValid)
    {
        content->updateDate = file.updateDate;
        content->email = file.email;
    }

    if (content->hasData)
    {
        // Sorted once here, by ids read once: inserting each in its place would move the others as often as a file
        // out of order asks.
        std::vector<std::pair<juce::int64, size_t>> order;
        order.reserve (file.items.size());

        for (const auto& item : file.items)
            order.emplace_back (CatItemSortByIDNumericallyLowToHigh::ValueOf (item.productID), order.size());

        std::stable_sort (order.begin(), order.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

        content->items.ensureStorageAllocated ((int) file.items.size());

        for (const auto& [id, index] : order)
        {
            auto& item = file.items[index];
            NoteManufacturerAndCategory (item, content->manufacturers, content->manufacturersSeen, content->categories,
                                         content->categoriesSeen);
            content->items.add (std::make_unique<TCatItem> (std::move (item)));
        }
    }

    content->categories.sortNatural();
    return content;
}

void Catalog::PutCacheIn (CacheContent& content)
{
    Log ("Catalog::Clear()");

    // Swapped, so that the lock is held for no copy; the content takes the old records away.
    items.swapWith (content.items);
    ++itemChanges;
    manufacturers.swapWith (content.manufacturers);
    categories.swapWith (content.categories);
    std::swap (manufacturersSeen, content.manufacturersSeen);
    std::swap (categoriesSeen, content.categoriesSeen);
    catalogUpdateDate = content.updateDate;
    catalogEmail = content.email;

    if (content.hasData)
        sendActionMessage (CATALOG_READY);

    if (const auto revision = std::exchange (revisionAfterCache, std::nullopt))
        if (ChangeItem (PSPrefs::get()->identity.moduleProductID,
                        [&] (auto& item) { item.revisionNumber = *revision; }))
            AskToWrite();

    sendActionMessage (CATALOG_READ_FROM_DISK);
    Log ("Catalog::ReadCatalog() - Exit ");
}

void Catalog::ReadCatalog()
{
    AwaitCache();

    const juce::ScopedLock lock (*this);
    const juce::File file (GetProductCatalogCacheFile (PSPrefs::get()->ShouldUseCommonMachineLevelArea()));
    Log ("Catalog::ReadCatalog() " + file.getFullPathName() + " - Enter ");
    PutCacheIn (*ReadCacheContent (file));
}

void Catalog::DeleteCache (std::function<void()> onDeleted)
{
    Queue (JobThread::worker,
           [this]
           {
               {
                   const juce::ScopedLock lock (*this);
                   bCatalogReceived = bLibraryReceived = bUserViewReceived = false;
                   Log ("Catalog::DeleteCache()");
                   catalogUpdateDate.clear();
                   ratingsUpdateDate.clear();
               }

               // Without the lock, as the folder may hold a picture for every product.
               juce::File (GetProductCacheFolder ({})).deleteRecursively();
               WriteCatalog();
           });

    if (onDeleted)
        Queue (JobThread::message, std::move (onDeleted));
}
