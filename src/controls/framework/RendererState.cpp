#include "controls/framework/RendererState.h"

#include <typeinfo>

namespace
{
struct RendererParts : juce::LowLevelGraphicsSoftwareRenderer
{
    static constexpr auto states = &RendererParts::stack;
};
}

const RendererState::Stack* RendererState::Of (juce::Graphics& g)
{
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
    return renderer != nullptr ? &(renderer->*RendererParts::states) : nullptr;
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
