#include "controls/framework/Picture.h"

#include "controls/display/GifDecoder.h"
#include "controls/framework/Assets.h"
#include "controls/framework/SVNCache.h"
#include "settings/UtilityFunctions.h"
#include "support/SafeImage.h"

#include <algorithm>
#include <unordered_map>

namespace
{
constexpr int largestRendering = 8192;

/** By the address of the encoded bytes, which a living picture keeps from being freed. */
std::unordered_map<const void*, std::weak_ptr<const Picture>> decoded;
}

std::shared_ptr<Picture> Picture::Decode (const void* data, int size, bool addressIsStable)
{
    if (data == nullptr || size <= 0)
        return nullptr;

    auto picture = std::make_shared<Picture>();

    if (IsSVG (static_cast<const char*> (data), size))
        picture->drawable = addressIsStable ? SVNCache::getFromMemory (data, size) : SVNCache::Parse (data, size);

    if (const auto* composite = dynamic_cast<const juce::DrawableComposite*> (picture->drawable.get()))
    {
        picture->bounds = composite->getContentArea().withZeroOrigin();
        return picture;
    }

    picture->raster = GifDecoder::IsGif (data, (size_t) size) ? GifDecoder::DecodeFirst (data, (size_t) size)
                                                              : DecodeImage (data, (size_t) size);
    picture->bounds = picture->raster.getBounds().toFloat();
    return picture->raster.isValid() ? picture : nullptr;
}

Picture::Ptr Picture::Share (const void* data, int size, ResourceUse use)
{
    if (auto known = decoded[data].lock())
        return known;

    const auto picture = Decode (data, size, true);

    if (picture != nullptr)
        picture->resource = std::move (use);

    std::erase_if (decoded, [] (const auto& entry) { return entry.second.expired(); });
    decoded[data] = picture;
    return picture;
}

Picture::Ptr Picture::FromResource (const juce::Uuid& id)
{
    ResourceUse use (id);

    if (! use)
        return nullptr;

    const auto& bytes = use->data;
    return Share (bytes.getData(), (int) bytes.getSize(), std::move (use));
}

Picture::Ptr Picture::FromPermanentData (const void* data, int size)
{
    return Share (data, size, {});
}

Picture::Ptr Picture::FromAsset (std::string_view path)
{
    const auto bytes = FindAsset (path);
    jassert (! bytes.empty());
    return FromPermanentData (bytes.data(), (int) bytes.size());
}

Picture::Ptr Picture::FromData (const void* data, int size)
{
    return Decode (data, size, false);
}

Picture::Ptr Picture::FromImage (const juce::Image& image)
{
    if (! image.isValid())
        return nullptr;

    auto picture = std::make_shared<Picture>();
    picture->raster = image;
    picture->bounds = image.getBounds().toFloat();
    return picture;
}

void Picture::Draw (juce::Graphics& g, const juce::AffineTransform& transform) const
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);

    if (IsVector())
        drawable->draw (g, 1.0f, transform);
    else
        g.drawImageTransformed (raster, transform);
}

juce::Image Picture::Render (int width, int height) const
{
    const juce::Rectangle area (width, height);

    if (area.isEmpty() || bounds.isEmpty() || std::max (width, height) > largestRendering)
        return {};

    if (raster.getBounds() == area)
        return raster;

    auto kept = std::find_if (renderings.begin(), renderings.end(),
                              [&] (const juce::Image& rendering) { return rendering.getBounds() == area; });

    if (kept == renderings.end())
    {
        kept = std::prev (renderings.end());
        *kept = juce::Image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (*kept);
        Draw (g, juce::AffineTransform::scale ((float) width / bounds.getWidth(), (float) height / bounds.getHeight()));
    }

    std::rotate (renderings.begin(), kept, std::next (kept));
    return renderings.front();
}
