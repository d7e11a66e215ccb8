/*
 * Draws a layered retro scene and moves it one step per timer tick. Init loads the four drawables,
 * and paint draws nothing until all of them are there. timerCallback advances gridTick, phase,
 * starRadians and starOpacity as bRotating and bFading ask, and paint turns that state into pixels
 * without changing it.
 */
#include "gui/widgets/EightiesAnimation.h"

#include "controls/framework/SVNCache.h"

namespace
{
constexpr float phaseStep = 0.03f;
constexpr float faintestStars = 0.2f;
constexpr int gridCycleTicks = 6;
constexpr float gridOffsetStep = 0.05f, gridGapGrowth = 1.5f;
constexpr float centrePieceWidth = 288.0f, centrePieceHeight = 207.0f, centrePieceAboveHorizon = 187.0f;

// The absolute sine of the phase, from a quotient of two polynomials, held between 0.2 and 1. The
// absolute value halves the period to pi, so at 0.03 a step one pulse lasts about 105 ticks.
float Pulse (float phase)
{
    // The approximation only holds for one period around zero.
    const float wrapped = std::remainder (phase, juce::MathConstants<float>::twoPi);
    const float x2 = wrapped * wrapped;
    const float numerator = 11511340032.0f - x2 * (1640635904.0f - x2 * (52785432.0f - 479249.0f * x2));
    const float denominator = 11511340032.0f + x2 * (277920704.0f + x2 * (3177720.0f + 18361.0f * x2));
    return juce::jlimit (faintestStars, 1.0f, std::abs (wrapped * numerator / denominator));
}

void Stretch (juce::Graphics& g, const juce::Drawable& layer, juce::Rectangle<float> area)
{
    if (! area.isEmpty())
        layer.drawWithin (g, area, juce::RectanglePlacement::stretchToFit, 1.0f);
}
}

EightiesAnimation::EightiesAnimation()
{
    setInterceptsMouseClicks (false, false);
}

bool EightiesAnimation::Init()
{
    backgroundLayer = SVNCache::getFromAsset ("gui/retro-background.svg");
    groundLayer = SVNCache::getFromAsset ("gui/retro-ground.svg");
    starLayer = SVNCache::getFromAsset ("gui/retro-stars.svg");
    centrePieceLayer = SVNCache::getFromAsset ("gui/retro-sun.svg");
    return HasLayers();
}

void EightiesAnimation::timerCallback (int id)
{
    if (id != timerId)
        return;

    if (bRotating)
        gridTick = (gridTick + 1) % gridCycleTicks;

    if (bRotating || bFading)
        phase += phaseStep;

    // Without rotation the stars snap back upright, whereas starOpacity keeps its last value when
    // fading stops.
    starRadians = bRotating ? phase * 0.5f : 0.0f;

    if (bFading)
        starOpacity = Pulse (phase);

    repaint();
}

void EightiesAnimation::paint (juce::Graphics& g)
{
    if (! HasLayers())
        return;

    const auto area = getLocalBounds().toFloat();
    const float horizon = area.getCentreY();

    Stretch (g, *backgroundLayer, area);
    Stretch (g, *groundLayer, area.withTop (horizon));
    PaintStars (g, horizon);
    PaintGridRows (g, horizon);
    // Drawn last, because it reaches 20 pixels (207 - 187) below the horizon and has to cover the
    // grid rows there.
    Stretch (g, *centrePieceLayer,
             { area.getCentreX() - centrePieceWidth / 2, horizon - centrePieceAboveHorizon, centrePieceWidth,
               centrePieceHeight });
}

void EightiesAnimation::PaintStars (juce::Graphics& g, float horizon) const
{
    const auto size = starLayer->getDrawableBounds();
    const juce::Graphics::ScopedSaveState saved (g);

    // Keeps the turning stars off the ground. The saved state lifts this clip again before the
    // grid rows are drawn.
    g.reduceClipRegion (0, 0, getWidth(), juce::roundToInt (horizon));
    starLayer->draw (g, starOpacity,
                     juce::AffineTransform::rotation (starRadians, size.getWidth() / 2, size.getHeight() / 2)
                         .scaled ((float) getWidth() / size.getWidth(), 1.0f));
}

void EightiesAnimation::PaintGridRows (juce::Graphics& g, float horizon) const
{
    const auto bottom = (float) getHeight();
    // Ticks 0 to 5 give factors from 1.0 to 1.25. The first lines lie 0, 1.5, 4.5 and 9 pixels
    // below the horizon at tick 0, and 0, 1.875, 5.625 and 11.25 at tick 5.
    const float gridOffset = 1.0f + gridOffsetStep * (float) gridTick;
    float y = horizon;

    for (int row = 1; y < bottom; ++row)
    {
        g.setColour (juce::Colours::darkred.interpolatedWith (juce::Colours::red, (y - horizon) / (bottom - horizon)));
        g.drawHorizontalLine ((int) y, 0.0f, (float) getWidth());
        y += gridGapGrowth * (float) row * gridOffset;
    }
}
