#include "../../standins/instrument/TraceDrawing.h"
#include "RowByRowTraceDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
/** White over black, so that a pixel's red is the share of it that the line covers, out of 254. */
juce::Image Traced (std::vector<float> values, int width, int height, float thickness)
{
    juce::Image picture (juce::Image::RGB, width, height, false);
    TraceDrawing().Draw (picture, values, juce::Colours::black, juce::Colours::white, thickness);
    return picture;
}
}

/** How much of the pixel the line covers, from 0 to 1, as near as its shade tells. */
float Cover (const juce::Image& picture, int x, int y)
{
    return (float) picture.getPixelAt (x, y).getRed() / 254.0f;
}

TEST (DemoTrace, CoversTheRowsThatALineOfItsThicknessCrossesAndNoOthers)
{
    // Flat, from (0, 10) on: 2 pixels thick, rows 9 and 10 whole and nothing else once the line has come in.
    const auto flat = Traced ({ 0.25f, 0.25f, 0.25f }, 40, 40, 2.0f);

    for (int x = 2; x < 40; ++x)
        for (int y = 0; y < 40; ++y)
            ASSERT_EQ (Cover (flat, x, y), y == 9 || y == 10 ? 1.0f : 0.0f) << x << ", " << y;

    // A steep jump from (9, 12) to (10, 48) between flat parts, one pixel apart: across a row it is as thick as the
    // flat line is down a column, give or take the sampling of each column, and a pixel more than a thickness from
    // it is untouched. (Left of column 2, the line comes in from the middle.)
    std::vector<float> jump (21, -0.3f);
    std::fill (jump.begin(), jump.begin() + 10, 0.3f);
    const auto steep = Traced (jump, 20, 60, 2.0f);

    for (int y = 18; y < 42; ++y)
    {
        const auto centre = 9.0f + ((float) y + 0.5f - 12.0f) / 36.0f;
        auto across = 0.0f;

        for (int x = 2; x < 20; ++x)
        {
            across += Cover (steep, x, y);

            if (std::abs ((float) x + 0.5f - centre) > 2.0f)
                ASSERT_EQ (Cover (steep, x, y), 0.0f) << x << ", " << y;
        }

        EXPECT_NEAR (across, 2.0f * std::sqrt (1.0f + 36.0f * 36.0f) / 36.0f, 0.2f) << y;
    }

    // A spike up to (30, 10) from a flat line at 50: its tip ends within half the thickness of the point, as a
    // stroke's does, and its sides end at the flat line's edge, with nothing past either.
    const auto spike = Traced ({ 0.0f, 0.0f, 0.0f, 0.4f, 0.0f, 0.0f, 0.0f }, 60, 100, 2.0f);
    auto tip = 0.0f;

    for (int x = 0; x < 60; ++x)
    {
        tip = std::max (tip, Cover (spike, x, 10));

        for (int y = 0; y < 100; ++y)
            if (y < 9 || y > 50)
                ASSERT_EQ (Cover (spike, x, y), 0.0f) << x << ", " << y;
    }

    EXPECT_GT (tip, 0.5f);
    EXPECT_EQ (Cover (spike, 15, 49), 1.0f);
}

TEST (DemoTrace, ValuesThatAreNoNumberOrFarOutOfRangeShadeNoRowThatTheirLinesDoNotCross)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // Up from (0, 5) to (0, 3), then on to far above the picture, 3 pixels thick: the two columns of that upright
    // line above where it came in, and nothing else.
    const auto far = Traced ({ 0.2f, 1e30f }, 12, 10, 3.0f);

    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
        {
            if (x < 2 && y < 5)
                ASSERT_GT (Cover (far, x, y), x == 0 ? 0.99f : 0.3f) << x << ", " << y;
            else
                ASSERT_EQ (Cover (far, x, y), 0.0f) << x << ", " << y;
        }

    // Between ends that are no number nothing is drawn; between (1/3, 20) and (2/3, 10) the line is.
    const auto none = Traced ({ nan, 0.1f, 0.3f, nan }, 1, 50, 1.0f);

    for (int y = 0; y < 50; ++y)
        if (y < 9 || y > 20)
            ASSERT_EQ (Cover (none, 0, y), 0.0f) << y;

    EXPECT_GT (Cover (none, 0, 15), 0.5f);

    // Nor does a picture of another format change.
    juce::Image argb (juce::Image::ARGB, 10, 10, true);
    TraceDrawing().Draw (argb, std::vector { 0.1f, 0.2f }, juce::Colours::black, juce::Colours::white, 1.5f);
    EXPECT_EQ (argb.getPixelAt (5, 3).getARGB(), 0u);
}

TEST (DemoTrace, DrawingAgainWithWhatItKeptGivesThePixelsOfAFreshDrawing)
{
    struct Drawing
    {
        std::vector<float> values;
        int width, height;
        juce::Colour background, colour;
    };

    // Wider and narrower, taller and shorter, and other colours, one after another.
    const std::vector<Drawing> drawings {
        { { 0.4f, -0.3f, 0.2f, -0.45f, 0.1f }, 40, 30, juce::Colours::black, juce::Colours::white },
        { { -0.2f, 0.35f, -0.1f }, 12, 50, juce::Colours::black, juce::Colours::white },
        { { 0.3f, -0.3f, 0.3f, -0.3f, 0.3f, -0.3f }, 25, 8, juce::Colours::navy, juce::Colours::orange },
        { { 0.1f, 0.45f }, 60, 40, juce::Colours::navy, juce::Colours::orange }
    };
    TraceDrawing kept;

    for (const auto& [values, width, height, background, colour] : drawings)
    {
        juce::Image again (juce::Image::RGB, width, height, false), fresh (juce::Image::RGB, width, height, false);
        kept.Draw (again, values, background, colour, 1.5f);
        TraceDrawing().Draw (fresh, values, background, colour, 1.5f);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ (again.getPixelAt (x, y).getARGB(), fresh.getPixelAt (x, y).getARGB())
                    << width << "x" << height << " at " << x << ", " << y;
    }
}

TEST (DemoTrace, DrawingAgainInTheSamePictureLeavesNothingOfTheLastTrace)
{
    struct Drawing
    {
        std::vector<float> values;
        juce::Colour background;
    };

    // A trace that reaches far up and down, then flatter ones and none at all, and another background, in one picture:
    // what the last trace drew and the next does not must go back to the background.
    const std::vector<Drawing> drawings { { { 0.45f, -0.45f, 0.4f, -0.4f, 0.45f }, juce::Colours::black },
                                          { { 0.05f, 0.0f, -0.05f }, juce::Colours::black },
                                          { {}, juce::Colours::black },
                                          { { -0.3f, 0.2f, 0.1f, -0.2f, 0.3f, 0.0f }, juce::Colours::black },
                                          { { 0.1f, -0.1f }, juce::Colours::navy },
                                          { { 0.0f }, juce::Colours::navy } };
    juce::Image picture (juce::Image::RGB, 30, 24, false);
    TraceDrawing kept;

    for (size_t i = 0; i < drawings.size(); ++i)
    {
        const auto& [values, background] = drawings[i];
        juce::Image fresh (juce::Image::RGB, 30, 24, false);
        kept.Draw (picture, values, background, juce::Colours::white, 1.5f);
        TraceDrawing().Draw (fresh, values, background, juce::Colours::white, 1.5f);

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                ASSERT_EQ (picture.getPixelAt (x, y).getARGB(), fresh.getPixelAt (x, y).getARGB())
                    << "drawing " << i << " at " << x << ", " << y;
    }
}

TEST (DemoTrace, ShadesEveryPixelAsAddingUpTheSharesOfItsRowDoes)
{
    // Traces of every kind, in pictures from a pixel to wider than the scope's and at thicknesses from a hair to many
    // rows: chords as the scope shows them, noise, values whose rows' edges the line's spans end on, spikes far beyond
    // the picture, steps, and now and then a value that is no number. Each drawing keeps what it works in from the
    // last, of another size.
    juce::Random random (20261230);
    TraceDrawing drawing;
    RowByRowTraceDrawing rowByRow;
    const float thicknesses[] = { 0.0f, 0.25f, 1.0f, 1.5f, 2.0f, 3.0f, 8.0f, 500.0f };

    for (int round = 0; round < 3000; ++round)
    {
        const auto width = 1 + random.nextInt (200), height = 1 + random.nextInt (130);
        std::vector<float> values ((size_t) random.nextInt (260));
        const auto kind = round % 5;
        auto level = 0.0f;

        for (size_t i = 0; i < values.size(); ++i)
        {
            auto& value = values[i];

            if (kind == 0)
                for (int note = 0; note < 8; ++note)
                    value += 0.06f * std::sin ((float) i * (0.05f + 0.03f * (float) note) + (float) round);
            else if (kind == 1)
                value = random.nextFloat() * 1.2f - 0.6f;
            else if (kind == 2)
                value = (float) (random.nextInt (height + 1) - height / 2) / (float) height;
            else if (kind == 3)
                value = random.nextInt (8) == 0
                            ? (random.nextBool() ? 1.0f : -1.0f) * std::pow (10.0f, random.nextFloat() * 32.0f)
                            : 0.0f;
            else
                value = level = random.nextInt (6) == 0 ? random.nextFloat() - 0.5f : level;

            if (random.nextInt (200) == 0)
                value = std::numeric_limits<float>::quiet_NaN();
        }

        const auto thickness =
            random.nextBool() ? thicknesses[random.nextInt ((int) std::size (thicknesses))] : random.nextFloat() * 6.0f;
        juce::Image picture (juce::Image::RGB, width, height, false), before (juce::Image::RGB, width, height, false);
        drawing.Draw (picture, values, juce::Colours::black, juce::Colours::white, thickness);
        rowByRow.Draw (before, values, juce::Colours::black, juce::Colours::white, thickness);

        const juce::Image::BitmapData drawn (picture, juce::Image::BitmapData::readOnly),
            expected (before, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (std::memcmp (drawn.getPixelPointer (x, y), expected.getPixelPointer (x, y), 3) != 0)
                    FAIL() << "round " << round << ", " << width << "x" << height << " at thickness " << thickness
                           << ", " << values.size() << " values: " << (int) picture.getPixelAt (x, y).getRed()
                           << " rather than " << (int) before.getPixelAt (x, y).getRed() << " at " << x << ", " << y;
    }
}
