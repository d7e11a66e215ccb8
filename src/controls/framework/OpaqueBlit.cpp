#include "controls/framework/OpaqueBlit.h"

#include <bit>
#include <cstring>

namespace
{
using State = juce::RenderingHelpers::SoftwareRendererSavedState;
using Rectangles = juce::RenderingHelpers::ClipRegions<State>::RectangleListRegion;

/** Reads the state that the renderer keeps for what it draws next. */
struct RendererParts : juce::LowLevelGraphicsSoftwareRenderer
{
    static constexpr auto states = &RendererParts::stack;
};

/** Each pixel as the renderer sets one without alpha over one with it: the same colour, wholly opaque. */
void CopyRow (juce::PixelARGB* to, const juce::PixelRGB* from, int width) noexcept
{
    static_assert (std::endian::native == std::endian::little && sizeof (juce::PixelRGB) == 3
                   && juce::PixelARGB::indexA == 3 && (int) juce::PixelRGB::indexR == (int) juce::PixelARGB::indexR
                   && (int) juce::PixelRGB::indexG == (int) juce::PixelARGB::indexG
                   && (int) juce::PixelRGB::indexB == (int) juce::PixelARGB::indexB);

    const auto* bytes = reinterpret_cast<const juce::uint8*> (from);
    auto* words = reinterpret_cast<juce::uint8*> (to);

    // Four bytes at a time, of which the fourth is the next pixel's, and so not past the row but at its last pixel.
    int i = 0;

    for (; i + 1 < width; ++i)
    {
        juce::uint32 word;
        std::memcpy (&word, bytes + 3 * i, 4);
        word |= 0xff000000u;
        std::memcpy (words + 4 * i, &word, 4);
    }

    for (; i < width; ++i)
        to[i].set (from[i]);
}
}

bool OpaqueBlit::Draw (juce::Graphics& g, const juce::Image& picture, juce::Point<int> place)
{
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());

    if (renderer == nullptr || ! picture.isValid() || picture.getFormat() != juce::Image::RGB)
        return false;

    auto& state = *(renderer->*RendererParts::states);

    // Nothing is drawn where nothing may be, as the renderer's own drawing does.
    if (state.clip == nullptr)
        return true;

    const auto* clip = dynamic_cast<const Rectangles*> (state.clip.get());

    // At any opacity short of the whole, the renderer blends; through an edge table, a clip has edges of parts of a
    // pixel.
    if (clip == nullptr || ! state.transform.isOnlyTranslated || state.fillType.colour.getAlpha() != 0xff
        || state.image.getFormat() != juce::Image::ARGB)
        return false;

    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target (state.image, juce::Image::BitmapData::readWrite);

    if (source.pixelStride != (int) sizeof (juce::PixelRGB) || target.pixelStride != (int) sizeof (juce::PixelARGB))
        return false;

    const auto corner = place + state.transform.offset;
    const auto area = juce::Rectangle<int> (corner.x, corner.y, picture.getWidth(), picture.getHeight())
                          .getIntersection (state.image.getBounds());

    for (const auto& rectangle : clip->clip)
    {
        const auto part = rectangle.getIntersection (area);

        for (int y = part.getY(); y < part.getBottom(); ++y)
            CopyRow (
                reinterpret_cast<juce::PixelARGB*> (target.getPixelPointer (part.getX(), y)),
                reinterpret_cast<const juce::PixelRGB*> (source.getPixelPointer (part.getX() - corner.x, y - corner.y)),
                part.getWidth());
    }

    return true;
}
