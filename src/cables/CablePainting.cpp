/*
 * Draws a cable's body and its plugs. The body is built from the back to the front: shadow, darker
 * rim, then the coloured core. Plugs are painted apart from it, either in the manager's
 * coordinates or in those of the jack that holds them, so a jack can draw its own plug over its
 * socket.
 */
#include "cables/Cable.h"

#include "cables/CableMgr.h"
#include "cables/PSJack.h"

namespace
{
// Clamps before the cast, as a byte would wrap: 1.2 gives 306, which would end as 50. An opacity
// of 0.5 gives 128.
juce::uint8 AlphaOf (float opacity)
{
    if (opacity <= 0.0f)
        return 0;

    if (opacity >= 1.0f)
        return 255;

    return (juce::uint8) juce::roundToInt (opacity * 255.0f);
}

juce::PathStrokeType StrokeOf (float width)
{
    return { width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}

// A level or upright straight cable has bounds without height or width, which count as empty, so
// the length decides for those.
bool HasSegment (const juce::Path& path)
{
    return ! path.getBounds().isEmpty() || path.getLength() > 0.0f;
}
}

void Cable::mypaint (juce::Graphics& g, float opacity)
{
    if (g.getClipBounds().isEmpty() || ! lastBounds.intersects (g.getClipBounds()) || ! HasSegment (mainPath))
        return;

    const auto& settings = manager.Prefs();
    const auto alpha = AlphaOf (opacity);
    float bodyWidth = thickness;

    if (settings.cableShadows)
    {
        g.setColour (juce::Colours::black.withAlpha (0.15f * opacity));
        g.strokePath (shadowPath, StrokeOf (thickness));
    }

    // The rim is stroked at full thickness and the core above it narrower by rimWidthLoss, which
    // leaves the darker colour showing along both sides.
    if (settings.threeDCables)
    {
        g.setColour (baseColour.darker (0.4f).withAlpha (alpha));
        g.strokePath (rimPath, StrokeOf (thickness));
        bodyWidth = thickness - rimWidthLoss;
    }

    g.setColour (displayColour.withAlpha (alpha));
    g.strokePath (mainPath, StrokeOf (bodyWidth));
}

void Cable::paintPlugEnds (juce::Graphics& g, bool end1, bool end2, bool inJackSpace)
{
    auto* plug = manager.PlugImageFor (cableType);

    if (g.getClipBounds().isEmpty() || ! HasSegment (mainPath) || plug == nullptr)
        return;

    auto* first = getJack1();
    auto* second = getJack2();
    const float pictureWidth = (float) plug->getWidth();

    // Paints one plug: the picture, then the disc in the cable's colour, then the disc's outline.
    // The point comes in the manager's coordinates and is converted only for an end that has a
    // jack.
    const auto paintEnd = [&] (juce::Point<float> point, PSJack* jack, bool isFirst)
    {
        float size, disc;

        if (jack != nullptr)
        {
            if (inJackSpace)
                point = jack->getLocalPoint (&manager, isFirst ? point + juce::Point (0.5f, 0.5f) : point);

            size = (float) jack->getWidth();
            disc = (float) jack->plugInset;
        }
        else if (first != nullptr)
        {
            // Reached only for the second end: a loose plug takes the size of the plug at the
            // other end.
            size = (float) first->getWidth();
            disc = (float) first->plugInset;
        }
        else
        {
            // No jack to measure by: a picture 60 wide gives a plug of 27 and a disc of 8.1.
            size = pictureWidth * 0.5f - 3.0f;
            disc = 0.3f * size;
        }

        plug->drawWithin (g, juce::Rectangle (size, size).withCentre (point), juce::RectanglePlacement::stretchToFit,
                          1.0f);

        const auto circle = juce::Rectangle (disc, disc).withCentre (point);
        g.setColour (displayColour);
        g.fillEllipse (circle);
        // Two thirds of each channel, so 255 becomes 170. The product is computed as int and
        // cannot overflow the byte.
        g.setColour (juce::Colour ((juce::uint8) (baseColour.getRed() * 2 / 3),
                                   (juce::uint8) (baseColour.getGreen() * 2 / 3),
                                   (juce::uint8) (baseColour.getBlue() * 2 / 3), baseColour.getAlpha()));
        g.drawEllipse (circle, manager.Prefs().threeDCables ? 0.25f * disc : 1.0f);
    };

    if (end1)
        paintEnd (plug1, first, true);

    if (end2)
        paintEnd (plug2, second, false);
}
