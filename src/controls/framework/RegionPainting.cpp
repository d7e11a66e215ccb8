/*
 * Paints a component, its children and its overlay in the framework's order, working on the
 * caller's graphics context. The component's own paint gets a clip without the areas that opaque
 * children cover; each child then gets a clip cut to its bounds, less the opaque siblings above
 * it. Saved states undo these cuts between the steps, so every child starts from the same region.
 */
#include "controls/framework/RegionPainting.h"

#include "controls/framework/RendererState.h"

void RegionPainting::On (juce::Component& component)
{
    component.setCachedComponentImage (new RegionPainting (component));
}

void RegionPainting::PaintChild (juce::Graphics& g, juce::Component& child)
{
    // Moves the origin for good, so callers that go on using the context must have saved its
    // state.
    g.setOrigin (child.getPosition());

    if (auto* cached = child.getCachedComponentImage())
        cached->paint (g);
    else
        child.paintEntireComponent (g, false);
}

// Bounds are in the parent's coordinates, and offset takes these to the coordinates of the
// component being painted. With a child at (10, 20), an area at (15, 25) becomes (5, 5) in the
// recursive call, whose offset (10, 20) brings it back to (15, 25) for the clip.
bool RegionPainting::LeaveOutWhatIsHidden (const juce::Component& parent, juce::Graphics& g,
                                           const RendererState::ClipQuestions& clip, juce::Rectangle<int> bounds,
                                           juce::Point<int> offset)
{
    bool leftOut = false;
    const auto& children = parent.getChildren();

    // From the topmost child down. The clip question reads the current state, so areas already
    // left out no longer count for the children below.
    for (int i = children.size(); --i >= 0;)
    {
        const auto& child = *children.getUnchecked (i);
        const auto within = bounds.getIntersection (child.getBounds());

        if (within.isEmpty() || ! child.isVisible() || child.isTransformed())
            continue;

        const bool hides = child.isOpaque() && child.getAlpha() == 1.0f;

        // What lies outside the region changes nothing there, however the child paints; and a child that neither
        // hides what is below it nor has children of its own leaves nothing out. Asking the clip costs more than that.
        if ((! hides && child.getNumChildComponents() == 0) || ! clip.Meets (within + offset))
            continue;

        if (hides)
        {
            g.excludeClipRegion (within + offset);
            leftOut = true;
        }
        else if (LeaveOutWhatIsHidden (child, g, clip, within - child.getPosition(), offset + child.getPosition()))
        {
            leftOut = true;
        }
    }

    return leftOut;
}

void RegionPainting::paint (juce::Graphics& g)
{
    // The framework's own paint handles these, and the panel has none of them.
    if (component.getComponentEffect() != nullptr || component.getAlpha() < 1.0f)
        return component.paintEntireComponent (g, false);

    const auto clipBounds = g.getClipBounds();
    const RendererState::ClipQuestions clip (g);

    {
        // Ends before the children are painted; otherwise the areas they cover would stay cut out
        // of their own clip.
        const juce::Graphics::ScopedSaveState own (g);

        // An empty clip skips the paint only when opaque children emptied it.
        if (! (LeaveOutWhatIsHidden (component, g, clip, clipBounds, {}) && g.isClipEmpty()))
            component.paint (g);
    }

    const auto& children = component.getChildren();

    for (int i = 0; i < children.size(); ++i)
    {
        auto& child = *children.getUnchecked (i);

        if (! child.isVisible())
            continue;

        if (child.isTransformed())
        {
            // The bounds of a transformed child are in its own untransformed space, so the
            // transform must be added before they are used for clipping. The tests further down
            // compare plain bounds and would be wrong for it.
            const juce::Graphics::ScopedSaveState turned (g);
            g.addTransform (child.getTransform());

            if ((child.isPaintingUnclipped() && ! g.isClipEmpty()) || g.reduceClipRegion (child.getBounds()))
                PaintChild (g, child);

            continue;
        }

        if (! clipBounds.intersects (child.getBounds()))
            continue;

        if (child.isPaintingUnclipped())
        {
            const juce::Graphics::ScopedSaveState unclipped (g);
            PaintChild (g, child);
            continue;
        }

        // The one step added: the framework would copy the state here and clip it to the child, to find it empty.
        if (! clip.Meets (child.getBounds()))
            continue;

        const juce::Graphics::ScopedSaveState clipped (g);

        if (! g.reduceClipRegion (child.getBounds()))
            continue;

        bool nothingClipped = true;

        // Later children paint over earlier ones, so only those after this one can hide it.
        for (int j = i + 1; j < children.size(); ++j)
        {
            const auto& above = *children.getUnchecked (j);

            if (above.isOpaque() && above.isVisible() && ! above.isTransformed())
            {
                nothingClipped = false;
                g.excludeClipRegion (above.getBounds());
            }
        }

        // The clip needs another look only if a sibling was cut out, since the reduction above has
        // already found it not empty.
        if (nothingClipped || ! g.isClipEmpty())
            PaintChild (g, child);
    }

    const juce::Graphics::ScopedSaveState over (g);
    component.paintOverChildren (g);
}
