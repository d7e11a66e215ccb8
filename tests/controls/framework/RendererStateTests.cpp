/*
 * Compares drawing shortcuts with the juce::Graphics context that they stand beside, by running
 * both on equal inputs. OpaqueBlit::Draw and RendererState::DrawImage each draw a noise picture
 * onto one copy of a noise target while the context draws it onto another, and the pixels must
 * match. RendererState::ClipQuestions must give the context's own answers about its clip. In each
 * test a case supplies a prepare function that sets origin, clip, opacity or transform, and it is
 * applied before anything is drawn or asked. The context's result is always the expected one, so
 * the tests hold no reference pictures.
 */
#include "Pictures.h"

#include "controls/framework/OpaqueBlit.h"
#include "controls/framework/RendererState.h"

#include <gtest/gtest.h>

namespace
{
// The picture starts uninitialised, which is fine because the loops write each pixel. The same
// format, size and seed give the same pixels again. Noise makes a shift by a single pixel visible,
// which a plain colour would hide, and in an ARGB target it varies the alpha too.
juce::Image Noise (juce::Image::PixelFormat format, int width, int height, int seed)
{
    juce::Image picture (format, width, height, false);
    juce::Random random (seed);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));

    return picture;
}
}

TEST (OpaqueBlit, DrawsThePixelsOfTheRenderersOwnDrawingOrLeavesItToIt)
{
    struct Case
    {
        const char* what;
        // The answer expected from Draw: true where it deals with the picture itself, false where
        // the caller has to use the renderer.
        bool isCopied;
        std::function<void (juce::Graphics&)> prepare;
        juce::Point<int> place;
        juce::Image::PixelFormat pictureFormat = juce::Image::RGB, targetFormat = juce::Image::ARGB;
    };

    const auto none = [] (juce::Graphics&) {};

    // The picture is 41 by 29 and the target 80 by 60. At { 7, 5 } it fits whole, at { -9, -6 }
    // its last 32 columns and 23 rows remain, and at { 60, 40 } its first 20 of each. The cases
    // that expect false each change one thing: opacity, scale, the shape of the clip, or the
    // format of the picture or target.
    for (const auto& [what, isCopied, prepare, place, pictureFormat, targetFormat] :
         { Case { "within the target", true, none, { 7, 5 } }, Case { "past every edge", true, none, { -9, -6 } },
           Case { "past the far edges", true, none, { 60, 40 } },
           Case { "from a moved origin",
                  true,
                  [] (juce::Graphics& g) {
                      // The place counts from the moved origin, so { 4, 2 } lands at (1, 13) in
                      // the target.
                      g.setOrigin ({ -3, 11 });
                  },
                  { 4, 2 } },
           Case { "through rectangles with holes",
                  true,
                  [] (juce::Graphics& g)
                  {
                      // Two holes leave a clip of several rectangles. The picture covers x 2 to 43
                      // and y 1 to 30, so the clip also cuts its left and top edges, and the first
                      // hole runs on below it to y 38.
                      g.reduceClipRegion (3, 2, 50, 40);
                      g.excludeClipRegion ({ 10, 8, 7, 30 });
                      g.excludeClipRegion ({ 20, 4, 9, 5 });
                  },
                  { 2, 1 } },
           Case { "through nothing",
                  true,
                  [] (juce::Graphics& g) {
                      // This empties the clip. Draw must still answer true: with nothing visible
                      // there is nothing left for the renderer to do.
                      g.excludeClipRegion ({ 0, 0, 80, 60 });
                  },
                  {} },
           Case { "faded", false, [] (juce::Graphics& g) { g.setOpacity (0.5f); }, { 3, 3 } },
           Case {
               "scaled", false, [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (1.5f)); }, {} },
           Case { "through a curved clip",
                  false,
                  [] (juce::Graphics& g)
                  {
                      juce::Path ellipse;
                      ellipse.addEllipse (4, 4, 30, 20);
                      g.reduceClipRegion (ellipse);
                  },
                  {} },
           Case { "with alpha", false, none, { 1, 1 }, juce::Image::ARGB },
           Case { "onto a target without alpha", false, none, { 1, 1 }, juce::Image::RGB, juce::Image::RGB } })
    {
        const auto picture = Noise (pictureFormat, 41, 29, 1);
        // A juce::Image shares its pixels when it is copied by value, so createCopy is needed to
        // give each side a target of its own. The copy is made before either side draws.
        auto byRenderer = Noise (targetFormat, 80, 60, 2), byBlit = byRenderer.createCopy();

        {
            juce::Graphics g (byRenderer);
            prepare (g);
            g.drawImageAt (picture, place.x, place.y);
        }

        juce::Graphics g (byBlit);
        prepare (g);
        EXPECT_EQ (OpaqueBlit::Draw (g, picture, place), isCopied) << what;

        // After a false answer only the answer itself counts, and the pixels are not compared.
        if (! isCopied)
            continue;

        EXPECT_TRUE (SamePixels (byBlit, byRenderer)) << what;
    }
}

TEST (RendererState, TheClipMeetsTheAreasThatTheContextSaysItMeets)
{
    const auto none = [] (juce::Graphics&) {};

    // Each case leaves a different kind of clip: whole, several rectangles, empty, curved, or a
    // rectangle turned off the pixel grid.
    for (const auto& [what, prepare] : std::
             initializer_list<std::pair<const char*, std::
                                                         function<
                                                             void (juce::Graphics&)>>> { { "the whole picture", none },
                                                                                         { "rectangles with holes, "
                                                                                           "from a moved origin",
                                                                                           [] (juce::Graphics& g)
                                                                                           {
                                                                                               // With this origin the rectangle below covers x 8 to
                                                                                               // 58 and y -2 to 38 of the picture, so its top rows
                                                                                               // fall outside the picture.
                                                                                               g.setOrigin ({ 5, -4 });
                                                                                               g.reduceClipRegion (
                                                                                                   3, 2, 50, 40);
                                                                                               g.excludeClipRegion (
                                                                                                   { 10, 8, 7, 30 });
                                                                                           } },
                                                                                         { "nothing",
                                                                                           [] (juce::Graphics& g) {
                                                                                               // Covers all of the 60 by 50 picture with room to
                                                                                               // spare, so the clip is empty and no area can meet
                                                                                               // it.
                                                                                               g.excludeClipRegion (
                                                                                                   { -10, -10, 100,
                                                                                                     100 });
                                                                                           } },
                                                                                         { "a curve",
                                                                                           [] (juce::Graphics& g)
                                                                                           {
                                                                                               juce::Path ellipse;
                                                                                               ellipse.addEllipse (
                                                                                                   4, 4, 30, 20);
                                                                                               g.reduceClipRegion (
                                                                                                   ellipse);
                                                                                           } },
                                                                                         { "a turn",
                                                                                           [] (juce::Graphics& g)
                                                                                           {
                                                                                               // The transform has to come before the clip, since
                                                                                               // it is what turns the rectangle that follows.
                                                                                               g.addTransform (
                                                                                                   juce::
                                                                                                       AffineTransform::
                                                                                                           rotation (
                                                                                                               0.3f));
                                                                                               g.reduceClipRegion (
                                                                                                   10, 10, 20, 20);
                                                                                           } } })
    {
        juce::Image picture (juce::Image::ARGB, 60, 50, true);
        juce::Graphics g (picture);
        prepare (g);
        // Made once the clip is in its final state, and then asked 300 times without a change to
        // the context in between.
        const RendererState::ClipQuestions clip (g);
        juce::Random random (3);

        for (int i = 0; i < 300; ++i)
        {
            // Areas start up to 10 pixels before the origin and may lie wholly outside the
            // picture. A width or height of 0 occurs as well, so the answers for empty areas must
            // agree too.
            const juce::Rectangle area (random.nextInt (80) - 10, random.nextInt (70) - 10, random.nextInt (12),
                                        random.nextInt (12));
            // The answers must be equal both ways: a false "meets" fails just as a missed one
            // does. The expected answer is what the context says, not what geometry would give.
            ASSERT_EQ (clip.Meets (area), g.clipRegionIntersects (area)) << what << " " << area.toString();
        }
    }
}

// DrawImage gives no answer that the test could read, so unlike the blit above it has to match the
// context's pixels in every case, however it gets them.
TEST (RendererState, DrawsAPictureToThePixelsOfTheContextsOwnDrawing)
{
    struct Case
    {
        const char* what;
        std::function<void (juce::Graphics&)> prepare;
        juce::AffineTransform transform;
        juce::Image::PixelFormat pictureFormat = juce::Image::ARGB, targetFormat = juce::Image::ARGB;
    };

    const auto none = [] (juce::Graphics&) {};
    // The clip spans x 3 to 53 and y 2 to 42 before the holes. The last hole starts at x 30 and
    // runs past the right edge, so it splits that side into an upper and a lower part.
    const auto holes = [] (juce::Graphics& g)
    {
        g.reduceClipRegion (3, 2, 50, 40);
        g.excludeClipRegion ({ 10, 8, 7, 30 });
        g.excludeClipRegion ({ 20, 4, 9, 5 });
        g.excludeClipRegion ({ 30, 20, 40, 3 });
    };
    const auto moved = juce::AffineTransform::translation (7.0f, 5.0f);

    // The translations go from whole pixels through 0.1 to 0.5 off, and the scale from 1.001 to
    // 1.5, to cover both sides of any point where drawing might switch from plain copying to
    // resampling. At 1.001 the 41 columns become about 41.04 and the offset of 7 becomes 7.007.
    for (const auto& [what, prepare, transform, pictureFormat, targetFormat] :
         { Case { "within the target", none, moved }, Case { "through rectangles with holes", holes, moved },
           Case { "past every edge", holes, juce::AffineTransform::translation (-9.0f, -6.0f) },
           Case { "past the far edges", none, juce::AffineTransform::translation (60.0f, 40.0f) },
           Case { "from a moved origin",
                  [&] (juce::Graphics& g)
                  {
                      // The holes are cut after the move and so travel with it: the clip now
                      // starts at (0, 13) instead of (3, 2).
                      g.setOrigin ({ -3, 11 });
                      holes (g);
                  },
                  moved },
           Case { "a little off the pixels", holes, juce::AffineTransform::translation (7.1f, 4.9f) },
           Case { "half off the pixels", holes, juce::AffineTransform::translation (7.5f, 5.0f) },
           Case { "half off the pixels, resampled coarsely",
                  [&] (juce::Graphics& g)
                  {
                      // The quality is part of the context's state, so DrawImage must respect it
                      // as it does clip and opacity.
                      holes (g);
                      g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
                  },
                  juce::AffineTransform::translation (7.5f, 5.4f) },
           Case { "scaled within a hair", holes, moved.scaled (1.001f) }, Case { "scaled", holes, moved.scaled (1.5f) },
           Case { "turned", holes, moved.rotated (0.2f) },
           Case { "faded",
                  [&] (juce::Graphics& g)
                  {
                      holes (g);
                      g.setOpacity (0.6f);
                  },
                  moved },
           Case { "invisible", [] (juce::Graphics& g) { g.setOpacity (0.0f); }, moved },
           Case { "through nothing",
                  [] (juce::Graphics& g) {
                      // The clip is empty here, so both targets must keep their noise as it was.
                      g.excludeClipRegion ({ 0, 0, 80, 60 });
                  },
                  moved },
           Case { "through a curved clip",
                  [] (juce::Graphics& g)
                  {
                      juce::Path ellipse;
                      ellipse.addEllipse (4, 4, 30, 20);
                      g.reduceClipRegion (ellipse);
                  },
                  moved },
           Case { "onto a target without alpha", holes, moved, juce::Image::ARGB, juce::Image::RGB },
           Case { "without alpha", holes, moved, juce::Image::RGB },
           Case { "of alpha alone", holes, moved, juce::Image::SingleChannel } })
    {
        const auto picture = Noise (pictureFormat, 41, 29, 1);
        // The target's noise has another seed than the picture's, so a pixel left undrawn is
        // unlikely to look like a drawn one.
        auto byContext = Noise (targetFormat, 80, 60, 2), byState = byContext.createCopy();

        {
            juce::Graphics g (byContext);
            prepare (g);
            g.drawImageTransformed (picture, transform);
        }

        {
            // The state is prepared afresh on a second context, since clip, origin and opacity
            // belong to the context and not to the picture.
            juce::Graphics g (byState);
            prepare (g);
            RendererState::DrawImage (g, picture, transform);
        }

        EXPECT_TRUE (SamePixels (byState, byContext)) << what;
    }
}
