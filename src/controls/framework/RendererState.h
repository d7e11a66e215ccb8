#pragma once

#include <juce_graphics/juce_graphics.h>

/** What the framework's software renderer keeps for what it draws next, read where asking the context itself costs
    more than the drawing it decides. Message thread.
*/
namespace RendererState
{
using State = juce::RenderingHelpers::SoftwareRendererSavedState;
using Stack = juce::RenderingHelpers::SavedStateStack<State>;
using Rectangles = juce::RenderingHelpers::ClipRegions<State>::RectangleListRegion;

/** The states of the software renderer behind the context, the current one first; null for another renderer. */
const Stack* Of (juce::Graphics& g);

/** True when the software renderer draws a picture at full opacity now, as after setOpacity (1.0f); false for another
    renderer. */
bool AtFullOpacity (juce::Graphics& g);

/** Draws a picture as the context's drawImageTransformed does, to the same pixels. Where the renderer would copy it
    unturned through a clip of rectangles, it copies it into those rectangles directly: the renderer first makes an
    edge table of the picture's area and cuts the clip's gaps out of it line by line, and a meter draws its face again
    under every move of its needle. */
void DrawImage (juce::Graphics& g, const juce::Image& picture, const juce::AffineTransform& transform);

/** Whether the clip meets an area, in the context's coordinates, as the context itself answers. The context asks with
    a list of rectangles made from the area, and so allocates at every question; a panel asks about each of its controls
    at every frame. */
class ClipQuestions
{
public:
    explicit ClipQuestions (juce::Graphics& context) : g (context), states (Of (context)) {}

    bool Meets (juce::Rectangle<int> area) const;

private:
    juce::Graphics& g;
    const Stack* states;
};
}
