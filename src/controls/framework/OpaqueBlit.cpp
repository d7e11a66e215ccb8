#include "controls/framework/OpaqueBlit.h"

#include "controls/framework/RendererState.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
static_assert (std::endian::native == std::endian::little && sizeof (juce::PixelRGB) == 3
               && juce::PixelARGB::indexA == 3 && (int) juce::PixelRGB::indexR == (int) juce::PixelARGB::indexR
               && (int) juce::PixelRGB::indexG == (int) juce::PixelARGB::indexG
               && (int) juce::PixelRGB::indexB == (int) juce::PixelARGB::indexB);

/** Four bytes at a time, of which the fourth is the next pixel's, and so never past the row. Returns the pixels done.
 */
int CopyPlainly (juce::uint8* to, const juce::uint8* from, int first, int width) noexcept
{
    int i = first;

    for (; i + 1 < width; ++i)
    {
        juce::uint32 word;
        std::memcpy (&word, from + 3 * i, 4);
        word |= 0xff000000u;
        std::memcpy (to + 4 * i, &word, 4);
    }

    return i;
}

#if defined(__x86_64__)
/** Four pixels from each sixteen bytes, while the sixteen lie within the row. */
__attribute__ ((target ("ssse3"))) int CopyFourAtATime (juce::uint8* to, const juce::uint8* from, int width) noexcept
{
    const auto spread = _mm_setr_epi8 (0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const auto opaque = _mm_set1_epi32 ((int) 0xff000000u);

    // Each load of sixteen bytes ends within the row.
    const int last = width - 6;
    int i = 0;

    for (; i + 12 <= last; i += 16)
    {
        for (int j = 0; j < 16; j += 4)
        {
            const auto bytes = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from + 3 * (i + j)));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (to + 4 * (i + j)),
                              _mm_or_si128 (_mm_shuffle_epi8 (bytes, spread), opaque));
        }
    }

    for (; i <= last; i += 4)
    {
        const auto bytes = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from + 3 * i));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (to + 4 * i),
                          _mm_or_si128 (_mm_shuffle_epi8 (bytes, spread), opaque));
    }

    return i;
}

bool HasShuffles() noexcept
{
    // Asked before the runtime's own start-up code may have looked.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("ssse3");
}

const bool hasShuffles = HasShuffles();
#endif

/** Each pixel as the renderer sets one without alpha over one with it: the same colour, wholly opaque. */
void CopyRow (juce::PixelARGB* to, const juce::PixelRGB* from, int width) noexcept
{
    auto* words = reinterpret_cast<juce::uint8*> (to);
    const auto* bytes = reinterpret_cast<const juce::uint8*> (from);
    int done = 0;

#if defined(__x86_64__)
    if (hasShuffles)
        done = CopyFourAtATime (words, bytes, width);
#endif

    for (int i = CopyPlainly (words, bytes, done, width); i < width; ++i)
        to[i].set (from[i]);
}
}

bool OpaqueBlit::Draw (juce::Graphics& g, const juce::Image& picture, juce::Point<int> place)
{
    const auto* states = RendererState::Of (g);

    if (states == nullptr || ! picture.isValid() || picture.getFormat() != juce::Image::RGB)
        return false;

    const auto& state = **states;

    // Nothing is drawn where nothing may be, as the renderer's own drawing does.
    if (state.clip == nullptr)
        return true;

    const auto* clip = dynamic_cast<const RendererState::Rectangles*> (state.clip.get());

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
