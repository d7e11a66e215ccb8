#include "Pictures.h"

#include "controls/framework/RegionPainting.h"

#include <gtest/gtest.h>

namespace
{
/** Fills itself with its colour and counts its paints. */
struct Swatch : juce::Component
{
    explicit Swatch (juce::Colour fill) : colour (fill) {}

    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.setColour (colour);
        g.fillEllipse (getLocalBounds().toFloat().expanded (3.0f));
    }

    juce::Colour colour;
    int paints = 0;
};

/** A parent with children of every kind that the framework paints in its own way, within a window's top component. */
struct Tree
{
    explicit Tree (bool throughRegion)
    {
        top.setBounds (0, 0, 200, 120);
        top.addAndMakeVisible (parent);
        parent.setBounds (5, 5, 190, 110);
        parent.setOpaque (true);

        for (auto* child : { &plain, &opaque, &turned, &unclipped, &cached, &hidden, &faded })
            parent.addAndMakeVisible (child);

        plain.setBounds (10, 10, 60, 40);
        plain.addAndMakeVisible (grandchild);
        grandchild.setBounds (5, 5, 20, 20);
        grandchild.setOpaque (true);
        opaque.setBounds (50, 20, 40, 40);
        opaque.setOpaque (true);
        turned.setBounds (100, 10, 30, 30);
        turned.setTransform (juce::AffineTransform::rotation (0.4f, 115.0f, 25.0f));
        unclipped.setBounds (140, 60, 30, 30);
        unclipped.setPaintingIsUnclipped (true);
        cached.setBounds (20, 70, 40, 30);
        cached.setBufferedToImage (true);
        hidden.setBounds (0, 0, 190, 110);
        hidden.setVisible (false);
        faded.setBounds (90, 50, 40, 40);
        faded.setOpaque (true);
        faded.setAlpha (0.5f);

        if (throughRegion)
            RegionPainting::On (parent);
    }

    /** As the window paints the region: one picture, cleared where it paints. */
    juce::Image Paint (const juce::RectangleList<int>& region)
    {
        juce::Image picture (juce::Image::ARGB, top.getWidth(), top.getHeight(), true);
        const auto context = top.getLookAndFeel().createGraphicsContext (picture, {}, region);
        juce::Graphics g (*context);
        top.paintEntireComponent (g, true);
        return picture;
    }

    std::vector<int> Paints() const
    {
        return { parent.paints,    plain.paints,  grandchild.paints, opaque.paints, turned.paints,
                 unclipped.paints, cached.paints, hidden.paints,     faded.paints };
    }

    juce::Component top;
    Swatch parent { juce::Colours::darkblue }, plain { juce::Colours::red.withAlpha (0.6f) },
        grandchild { juce::Colours::yellow }, opaque { juce::Colours::green }, turned { juce::Colours::orange },
        unclipped { juce::Colours::cyan }, cached { juce::Colours::pink.withAlpha (0.7f) },
        hidden { juce::Colours::white }, faded { juce::Colours::purple };
};
}

TEST (RegionPainting, APanelPaintsTheSamePixelsWithTheSameControlsAsTheFrameworkWouldForAnyRegion)
{
    struct Case
    {
        const char* what;
        std::vector<juce::Rectangle<int>> areas;
    };

    for (const auto& [what, areas] :
         { Case { "the whole window", { { 0, 0, 200, 120 } } },
           Case { "small areas far apart", { { 12, 12, 4, 4 }, { 160, 90, 6, 6 }, { 70, 40, 3, 30 } } },
           Case { "only what an opaque control hides", { { 60, 30, 10, 10 } } },
           Case { "beside every control", { { 196, 2, 3, 3 }, { 1, 116, 3, 3 } } },
           Case { "across the turned, the unclipped and the faded", { { 95, 5, 90, 80 } } },
           Case { "beside the unclipped, where it paints past its bounds", { { 177, 70, 2, 10 }, { 150, 100, 2, 2 } } },
           Case { "one row", { { 0, 44, 200, 1 } } } })
    {
        juce::RectangleList<int> region;

        for (const auto& area : areas)
            region.add (area);

        Tree framework (false), throughRegion (true);

        EXPECT_TRUE (SamePixels (throughRegion.Paint (region), framework.Paint (region))) << what;
        EXPECT_EQ (throughRegion.Paints(), framework.Paints()) << what;
    }
}
