/*
 * Parses SVG bytes into drawables and keeps the results in a process-wide map whose key is the
 * address of the bytes. Look-ups by asset path end in the look-up by address, while Parse works
 * without the map. One lock guards the map, but parsing runs outside it.
 */
#include "controls/framework/SVNCache.h"

#include "controls/framework/Assets.h"
#include "support/Text.h"
#include "support/UntrustedXml.h"

#include <unordered_map>

namespace
{
struct Cache : juce::DeletedAtShutdown
{
    ~Cache() override { clearSingletonInstance(); }

    juce::CriticalSection lock;
    std::unordered_map<const void*, std::shared_ptr<const juce::Drawable>> drawables;

    JUCE_DECLARE_SINGLETON (Cache, false)
};

JUCE_IMPLEMENT_SINGLETON (Cache)
}

std::unique_ptr<juce::Drawable> SVNCache::Parse (const void* data, int size)
{
    const auto xml =
        size > 0 ? ParseUntrustedXml (FromUtf8 (static_cast<const char*> (data), (size_t) size), "svg") : nullptr;

    if (xml == nullptr)
        return nullptr;

    // The framework scales the drawing to the document's width and height, but reports the view box as its area.
    auto viewBox = juce::StringArray::fromTokens (xml->getStringAttribute ("viewBox"), " ,", {});
    // "0, 0, 64, 32" splits at commas and blanks with empty strings between, which must go before
    // the count of four is tested; the width then becomes 64 and the height 32.
    viewBox.removeEmptyStrings();

    if (viewBox.size() == 4)
    {
        xml->setAttribute ("width", viewBox[2]);
        xml->setAttribute ("height", viewBox[3]);
    }

    return juce::Drawable::createFromSVG (*xml);
}

std::shared_ptr<const juce::Drawable> SVNCache::getFromMemory (const void* data, int size)
{
    auto& cache = *Cache::getInstance();
    {
        const juce::ScopedLock scope (cache.lock);

        if (const auto found = cache.drawables.find (data); found != cache.drawables.end())
            return found->second;
    }

    std::shared_ptr<const juce::Drawable> drawable = Parse (data, size);

    const juce::ScopedLock scope (cache.lock);
    // A failed parse is stored too, as null, so that the same address is not parsed again until
    // Forget or Clear.
    return cache.drawables[data] = drawable;
}

std::shared_ptr<const juce::Drawable> SVNCache::getFromAsset (std::string_view path)
{
    const auto bytes = FindAsset (path);
    return getFromMemory (bytes.data(), (int) bytes.size());
}

void SVNCache::Forget (const void* data)
{
    if (auto* cache = Cache::getInstanceWithoutCreating())
    {
        const juce::ScopedLock scope (cache->lock);
        cache->drawables.erase (data);
    }
}

void SVNCache::Clear()
{
    Cache::deleteInstance();
}
