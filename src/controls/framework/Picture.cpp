#include "controls/framework/Picture.h"

#include "controls/display/GifDecoder.h"
#include "controls/framework/Assets.h"
#include "controls/framework/RendererState.h"
#include "controls/framework/SVNCache.h"
#include "settings/UtilityFunctions.h"
#include "support/SafeImage.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace
{
constexpr int largestRendering = 8192;

/** By the address of the encoded bytes, which a living picture keeps from being freed. */
std::unordered_map<const void*, std::weak_ptr<const Picture>> decoded;

/** Reads what the framework keeps for a drawing's own painting. */
struct DrawableParts : juce::DrawableShape
{
    static constexpr auto origin = &DrawableParts::originRelativeToComponent;
    static constexpr auto clip = &DrawableParts::drawableClipPath;
    static constexpr auto fillPath = &DrawableParts::path;
    static constexpr auto outlinePath = &DrawableParts::strokePath;
};

/** True for a part of a drawing that its parent paints at its place only, as it is. The whole drawing's own
    transform and transparency are the drawing's business. */
bool PaintsPlainly (const juce::Drawable& part, bool isWhole)
{
    return part.getComponentEffect() == nullptr && part.*DrawableParts::clip == nullptr
           && (isWhole
               || (! part.isTransformed() && part.getAlpha() == 1.0f && part.isPaintingUnclipped()
                   && part.getCachedComponentImage() == nullptr));
}

/** The drawing skips a part whose bounds miss what is being painted; bounds that whole pixels cannot hold are
    meaningless there, and only the drawing itself can paint such a part as it does. */
bool HasWholePixelBounds (const juce::Drawable& part)
{
    constexpr auto reach = (float) (1 << 29);
    return juce::Rectangle<float> (-reach, -reach, 2.0f * reach, 2.0f * reach).contains (part.getDrawableBounds());
}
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
        picture->fills = Flatten (*composite);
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

std::optional<std::vector<Picture::Fill>> Picture::Flatten (const juce::Drawable& drawing)
{
    std::vector<Fill> fills;
    std::vector<juce::Point<int>> origins;

    // In the order in which the drawing paints its parts, each at the origins that painting moves to.
    const std::function<bool (const juce::Component&)> gather = [&] (const juce::Component& part)
    {
        const auto* piece = dynamic_cast<const juce::Drawable*> (&part);

        if (piece == nullptr || ! PaintsPlainly (*piece, false) || ! HasWholePixelBounds (*piece))
            return false;

        if (! part.isVisible())
            return true;

        origins.push_back (part.getPosition());

        if (const auto* shape = dynamic_cast<const juce::DrawableShape*> (piece))
        {
            if (part.getNumChildComponents() > 0)
                return false;

            origins.push_back (shape->*DrawableParts::origin);

            if (! shape->getFill().isInvisible())
                fills.push_back ({ origins, &(shape->*DrawableParts::fillPath), shape->getFill() });

            if (shape->getStrokeType().getStrokeThickness() > 0.0f && ! shape->getStrokeFill().isInvisible())
                fills.push_back ({ origins, &(shape->*DrawableParts::outlinePath), shape->getStrokeFill() });

            origins.pop_back();
        }
        else if (dynamic_cast<const juce::DrawableComposite*> (piece) != nullptr)
        {
            for (const auto* child : part.getChildren())
                if (! gather (*child))
                    return false;
        }
        else
        {
            return false;
        }

        origins.pop_back();
        return true;
    };

    if (! PaintsPlainly (drawing, true) || dynamic_cast<const juce::DrawableComposite*> (&drawing) == nullptr)
        return std::nullopt;

    for (const auto* child : drawing.getChildren())
        if (! gather (*child))
            return std::nullopt;

    return fills;
}

void Picture::Draw (juce::Graphics& g, const juce::AffineTransform& transform) const
{
    const juce::Graphics::ScopedSaveState saved (g);

    if (! fills.has_value())
    {
        g.setOpacity (1.0f);

        if (! IsVector())
            return RendererState::DrawImage (g, raster, transform);

        return drawable->draw (g, 1.0f, transform);
    }

    // The steps that the drawable's own painting takes for each of its visible fills, and no more: shapes without a
    // fill or stroke are common in vector art, and a turning picture is painted at every frame. Each fill sets the
    // whole fill type, its opacity with it, so the context's opacity is never read. A saved state that is then changed
    // costs the renderer a copy of all of it on the heap: fills at the same origins, as a shape's fill and its stroke
    // are, share one, and the last of them change the drawing's own copy, which goes at its end anyway.
    const auto origin = (*drawable).*DrawableParts::origin;
    g.addTransform (juce::AffineTransform::translation ((float) -origin.x, (float) -origin.y)
                        .followedBy (drawable->getTransform())
                        .followedBy (transform));

    for (auto fill = fills->begin(); fill != fills->end();)
    {
        const auto& origins = fill->origins;
        const auto end = std::find_if (fill, fills->end(), [&] (const Fill& next) { return next.origins != origins; });
        std::optional<juce::Graphics::ScopedSaveState> group;

        if (end != fills->end())
            group.emplace (g);

        for (const auto offset : origins)
            g.setOrigin (offset);

        for (; fill != end; ++fill)
        {
            g.setFillType (fill->fill);
            g.fillPath (*fill->path);
        }
    }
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
