/*
 * Builds the same tree of controls twice, once with RegionPainting::On applied to its parent and
 * once without, paints both over the same region into cleared pictures and requires equal pixels.
 * The first test uses a fixed tree with chosen regions and compares how often each control
 * painted. The second draws trees and regions from 500 seeds and compares the order of the paints.
 * The tree without On is the standard, so no expected picture is stored. Each tree is built afresh
 * and painted once, because its counters and log are not reset.
 */
#include "Pictures.h"

#include "controls/framework/RegionPainting.h"

#include <gtest/gtest.h>

namespace
{
/** As the window paints a region of its top component: one picture, cleared where it paints. */
juce::Image PaintAsTheWindowDoes (juce::Component& top, const juce::RectangleList<int>& region)
{
    juce::Image picture (juce::Image::ARGB, top.getWidth(), top.getHeight(), true);
    // The region becomes the context's initial clip, so paints outside it leave no pixels. Pixels
    // alone would therefore miss a needless paint, which is why the tests also compare counts or
    // logs.
    const auto context = top.getLookAndFeel().createGraphicsContext (picture, {}, region);
    juce::Graphics g (*context);
    top.paintEntireComponent (g, true);
    return picture;
}

/** Fills itself with its colour and counts its paints. */
struct Swatch : juce::Component
{
    explicit Swatch (juce::Colour fill) : colour (fill) {}

    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.setColour (colour);
        // The ellipse reaches 3 pixels past each side, which shows only where clipping is off. It
        // still leaves the corners of the bounds bare: on a 40 by 40 control the radius is 23,
        // while a corner lies about 28 from the centre. On an opaque control those corners reveal
        // whether something was painted behind it.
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

        // Later children lie in front, so opaque covers part of plain: x 50 to 70 and y 20 to 50
        // in the parent's coordinates.
        for (auto* child : { &plain, &opaque, &turned, &unclipped, &cached, &hidden, &faded })
            parent.addAndMakeVisible (child);

        plain.setBounds (10, 10, 60, 40);
        plain.addAndMakeVisible (grandchild);
        grandchild.setBounds (5, 5, 20, 20);
        grandchild.setOpaque (true);
        opaque.setBounds (50, 20, 40, 40);
        opaque.setOpaque (true);
        turned.setBounds (100, 10, 30, 30);
        // The pivot is the centre of the bounds, 100 + 15 and 10 + 15, so the control turns in
        // place.
        turned.setTransform (juce::AffineTransform::rotation (0.4f, 115.0f, 25.0f));
        unclipped.setBounds (140, 60, 30, 30);
        unclipped.setPaintingIsUnclipped (true);
        cached.setBounds (20, 70, 40, 30);
        cached.setBufferedToImage (true);
        // It is as large as the parent, so painting it by mistake would change the picture almost
        // everywhere.
        hidden.setBounds (0, 0, 190, 110);
        hidden.setVisible (false);
        faded.setBounds (90, 50, 40, 40);
        // Opaque by its flag but half transparent as a whole, so the parent's colour still has to
        // be painted behind it.
        faded.setOpaque (true);
        faded.setAlpha (0.5f);

        // This comes after the children are in place and is the only difference between the two
        // trees.
        if (throughRegion)
            RegionPainting::On (parent);
    }

    juce::Image Paint (const juce::RectangleList<int>& region) { return PaintAsTheWindowDoes (top, region); }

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

    // The areas are in the window's coordinates, 5 pixels off the parent's. The opaque control
    // thus covers x 55 to 95 and y 25 to 65, which contains the area { 60, 30, 10, 10 }. The
    // unclipped one ends at x 175 and y 95: the area at x 177 meets only its overhang, and the one
    // at y 100 misses it, though a box around both areas meets its bounds.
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

namespace
{
/** Fills past its bounds, crosses itself with a line, and logs its paints in the order in which they come. */
struct Logged : juce::Component
{
    Logged (std::vector<int>& paintLog, int id, juce::Colour fill) : log (paintLog), number (id), colour (fill) {}

    void paint (juce::Graphics& g) override
    {
        log.push_back (number);
        g.setColour (colour);
        // Unlike the ellipse of Swatch, this covers the whole of the bounds and 2 pixels around
        // them.
        g.fillRect (getLocalBounds().expanded (2));
        g.setColour (colour.contrasting());
        g.drawLine (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 1.3f);
    }

    std::vector<int>& log;
    int number;
    juce::Colour colour;
};

/** A panel zoomed as the window zooms the interface, with controls of every kind at random, and a region of a few
    areas at random within the window. */
struct ZoomedTree
{
    ZoomedTree (int seed, bool throughRegion)
    {
        // Both trees of a pair replay the same sequence from the seed, so every draw must happen
        // whether or not throughRegion is set. The order in which function arguments are evaluated
        // is left to the compiler, so a seed may give another layout with another compiler, but
        // still the same one for both trees.
        juce::Random random (seed);
        top.setBounds (0, 0, 160, 120);
        top.addAndMakeVisible (parent);
        parent.setBounds (3, 4, 150, 110);
        parent.setOpaque (true);
        constexpr float zooms[] = { 1.1f, 0.9f, 1.25f, 0.75f, 1.5f, 1.3f, 0.8f, 1.7f, 1.15f, 1.0f };
        parent.setTransform (juce::AffineTransform::scale (zooms[random.nextInt ((int) std::size (zooms))])
                                 .translated (random.nextFloat() * 3.0f, random.nextFloat() * 3.0f));

        for (int i = 1; i <= 14; ++i)
        {
            // The alpha is drawn apart from the opaque flag below, so some controls are flagged
            // opaque and yet let what is behind them show.
            const auto alpha = (juce::uint8) (random.nextBool() ? 255 : 140);
            auto& child = Add (parent, i, juce::Colour ((juce::uint32) random.nextInt()).withAlpha (alpha));
            // Controls may start up to 5 pixels outside the parent, and a width or height of 0 is
            // possible.
            child.setBounds (random.nextInt (140) - 5, random.nextInt (100) - 5, random.nextInt (40),
                             random.nextInt (40));
            child.setOpaque (random.nextInt (3) != 0);
            child.setVisible (random.nextInt (8) != 0);
            child.setPaintingIsUnclipped (random.nextInt (8) == 0);

            if (random.nextInt (8) == 0)
                child.setAlpha (0.5f);

            if (random.nextInt (10) == 0)
                child.setTransform (juce::AffineTransform::rotation (0.3f, (float) child.getX(), (float) child.getY()));

            if (random.nextInt (4) == 0)
            {
                // The id tells the parent: 103 in the log is the grandchild within control 3.
                auto& grandchild = Add (child, 100 + i, juce::Colour ((juce::uint32) random.nextInt()));
                grandchild.setBounds (random.nextInt (20), random.nextInt (20), random.nextInt (25),
                                      random.nextInt (25));
                grandchild.setOpaque (random.nextBool());
            }
        }

        if (throughRegion)
            RegionPainting::On (parent);

        // Adds one to four areas, each at least one pixel in size.
        for (int i = random.nextInt (4) + 1; --i >= 0;)
            region.add (
                { random.nextInt (160), random.nextInt (120), random.nextInt (30) + 1, random.nextInt (30) + 1 });

        // The window's region never reaches past the picture, which the renderer takes on trust.
        region.clipTo (top.getLocalBounds());
    }

    Logged& Add (juce::Component& to, int id, juce::Colour colour)
    {
        // Each control has its own allocation, so the reference returned here stays valid when the
        // vector grows.
        auto& added = *controls.emplace_back (std::make_unique<Logged> (log, id, colour));
        to.addAndMakeVisible (added);
        return added;
    }

    juce::Image Paint() { return PaintAsTheWindowDoes (top, region); }

    // The log is declared first because each Logged keeps a reference to it, so it must be there
    // before them and outlast them.
    std::vector<int> log;
    juce::Component top;
    Logged parent { log, 0, juce::Colours::darkblue };
    std::vector<std::unique_ptr<Logged>> controls;
    juce::RectangleList<int> region;
};
}

// Zoomed, the panel is asked about the region in its own coordinates, which the renderer works out from the window's
// by rounding outwards, where the framework clips in the window's.
TEST (RegionPainting, AZoomedPanelPaintsTheSamePixelsInTheSameOrderAsTheFrameworkWould)
{
    for (int seed = 1; seed <= 500; ++seed)
    {
        ZoomedTree framework (seed, false), throughRegion (seed, true);
        // The first seed that differs ends the test, and its number is enough to build the same
        // pair again.
        ASSERT_TRUE (SamePixels (throughRegion.Paint(), framework.Paint())) << "seed " << seed;
        ASSERT_EQ (throughRegion.log, framework.log) << "seed " << seed;
    }
}
