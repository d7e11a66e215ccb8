#include "controls/framework/RendererState.h"

#include <typeinfo>

namespace
{
struct RendererParts : juce::LowLevelGraphicsSoftwareRenderer
{
    static constexpr auto states = &RendererParts::stack;
};

/** The clip's rectangles within an area, gone through as the renderer's fillers go through an edge table; the
    rectangles of a list never overlap, so each pixel is filled once, fully, as through the table. */
struct RectanglesWithin
{
    const juce::RectangleList<int>& rectangles;
    juce::Rectangle<int> area;

    template <class Filler>
    void iterate (Filler& filler) const noexcept
    {
        for (const auto& each : rectangles)
            if (const auto part = each.getIntersection (area); ! part.isEmpty())
                filler.handleEdgeTableRectangleFull (part.getX(), part.getY(), part.getWidth(), part.getHeight());
    }
};
}

const RendererState::Stack* RendererState::Of (juce::Graphics& g)
{
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
    return renderer != nullptr ? &(renderer->*RendererParts::states) : nullptr;
}

bool RendererState::AtFullOpacity (juce::Graphics& g)
{
    const auto* states = Of (g);
    return states != nullptr && (**states).fillType.colour.getAlpha() == 255;
}

void RendererState::DrawImage (juce::Graphics& g, const juce::Image& picture, const juce::AffineTransform& transform)
{
    const auto* states = Of (g);
    const auto* state = states != nullptr ? &**states : nullptr;

    // A faded picture the renderer blends differently at the first pixel of each run of its table than at the rest.
    if (state == nullptr || ! picture.isValid() || state->clip == nullptr || state->fillType.colour.getAlpha() != 255)
        return g.drawImageTransformed (picture, transform);

    if (const auto& region = *state->clip; typeid (region) != typeid (Rectangles))
        return g.drawImageTransformed (picture, transform);

    // The renderer's own test for a copy without resampling, and its rounding of the place.
    const auto whole = state->transform.getTransformWith (transform);

    if (! State::isOnlyTranslationAllowingError (whole, 0.002f))
        return g.drawImageTransformed (picture, transform);

    auto x = (int) (whole.getTranslationX() * 256.0f);
    auto y = (int) (whole.getTranslationY() * 256.0f);

    if (state->interpolationQuality != juce::Graphics::lowResamplingQuality && ((x | y) & 224) != 0)
        return g.drawImageTransformed (picture, transform);

    x = (x + 128) >> 8;
    y = (y + 128) >> 8;
    const auto area =
        juce::Rectangle (x, y, picture.getWidth(), picture.getHeight()).getIntersection (state->getMaximumBounds());

    if (area.isEmpty())
        return;

    const RectanglesWithin within { static_cast<const Rectangles&> (*state->clip).clip, area };
    state->renderImageUntransformed (within, picture, 255, x, y, false);
}

bool RendererState::ClipQuestions::Meets (juce::Rectangle<int> area) const
{
    if (states == nullptr)
        return g.clipRegionIntersects (area);

    const auto& state = **states;

    if (state.clip == nullptr)
        return false;

    const auto& region = *state.clip;

    if (! state.transform.isOnlyTranslated || typeid (region) != typeid (Rectangles))
        return g.clipRegionIntersects (area);

    return static_cast<const Rectangles&> (region).clip.intersectsRectangle (area + state.transform.offset);
}
