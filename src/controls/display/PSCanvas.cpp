#include "controls/display/PSCanvas.h"

#include "controls/framework/OpaqueBlit.h"
#include "controls/framework/RegionPainting.h"

#include <controls/ModuleCanvas.h>

/** Tells the canvas when its parent paints it in turn with the controls around it, rather than alone. */
class PSCanvas::AmongControls final : public juce::CachedComponentImage
{
public:
    explicit AmongControls (PSCanvas& owner) : canvas (owner) {}

    void paint (juce::Graphics& g) override
    {
        const juce::ScopedValueSetter among (canvas.isAmongControls, true);
        canvas.paintEntireComponent (g, false);
    }

    /** The change of the canvas's opacity that its own paint makes needs no repaint: that paint is right already. */
    bool invalidateAll() override { return ! canvas.isClaiming; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

private:
    PSCanvas& canvas;
};

PSCanvas::PSCanvas (PSCore* instance, int width, int height) : DisplayControl (instance)
{
    wantsMouseNotifications = true;
    SetSize (width, height);
    setCachedComponentImage (new AmongControls (*this));
}

PSCanvas::~PSCanvas()
{
    setCachedComponentImage (nullptr);
}

void PSCanvas::SetHighDensity (bool on)
{
    density = on ? 2 : 1;
    setTransform (juce::AffineTransform::scale (1.0f / (float) density));
}

void PSCanvas::SetPosition (int x, int y)
{
    DisplayControl::SetPosition (x * density, y * density);
}

void PSCanvas::SetSize (int width, int height)
{
    DisplayControl::SetSize (width * density, height * density);
}

void PSCanvas::paint (juce::Graphics& g)
{
    // Claimed at the last paint: the parent and the controls below then left this area out.
    const bool belowIsLeftOut = isAmongControls && isOpaque() && ! isTransformed();
    const auto clip = g.getClipBounds();
    const auto object = GetObject<ModuleCanvas>();
    const auto* image = object ? object->GetImage (0, 0, clip.getRight(), clip.getBottom()) : nullptr;
    const bool covers = Covers (image);

    if (belowIsLeftOut && ! covers)
        PaintWhatLiesBelow (g);

    if (image != nullptr && ! OpaqueBlit::Draw (g, *image, {}))
        g.drawImageAt (*image, 0, 0);

    // Most modules give a picture of the same kind at every paint, and a trace is painted many times a second: what
    // lies below a picture that hides it need not be painted again each time.
    const juce::ScopedValueSetter claiming (isClaiming, true);
    setOpaque (isAmongControls && covers);
}

bool PSCanvas::Covers (const juce::Image* picture) const
{
    // What the parent leaves out below an opaque child is only its own paint and its earlier children's, when
    // nothing above it paints there: an opaque parent.
    const auto* parent = getParentComponent();

    return picture != nullptr && picture->isValid() && picture->getFormat() == juce::Image::RGB
           && picture->getWidth() >= getWidth() && picture->getHeight() >= getHeight() && ! isTransformed()
           && getAlpha() == 1.0f && parent != nullptr && parent->isOpaque();
}

void PSCanvas::PaintWhatLiesBelow (juce::Graphics& g)
{
    auto& parent = *getParentComponent();
    const auto& controls = parent.getChildren();
    const auto self = controls.indexOf (this);

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin (-getPosition());

    // As the parent paints itself and each earlier child, in that order, each clipped to what the later opaque
    // children leave. Its own paint it left out here only when this canvas had no transparency of its own either.
    if (getAlpha() == 1.0f)
    {
        const juce::Graphics::ScopedSaveState ownPaint (g);
        parent.paint (g);
    }

    for (int i = 0; i < self; ++i)
    {
        auto& below = *controls.getUnchecked (i);

        if (! below.isVisible())
            continue;

        const juce::Graphics::ScopedSaveState one (g);

        // Transformed or unclipped children the parent paints whole, this area included, so the parent's own paint
        // above covered them here: they are painted again over it, as the parent paints them.
        if (below.isTransformed())
        {
            g.addTransform (below.getTransform());

            if ((below.isPaintingUnclipped() && ! g.isClipEmpty()) || g.reduceClipRegion (below.getBounds()))
                RegionPainting::PaintChild (g, below);

            continue;
        }

        if (below.isPaintingUnclipped())
        {
            RegionPainting::PaintChild (g, below);
            continue;
        }

        if (! g.reduceClipRegion (below.getBounds()))
            continue;

        bool nothingClipped = true;

        for (int j = i + 1; j < self; ++j)
        {
            const auto& above = *controls.getUnchecked (j);

            if (above.isOpaque() && above.isVisible() && ! above.isTransformed())
            {
                nothingClipped = false;
                g.excludeClipRegion (above.getBounds());
            }
        }

        if (! nothingClipped && g.isClipEmpty())
            continue;

        RegionPainting::PaintChild (g, below);
    }
}
