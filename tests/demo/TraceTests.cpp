#include "../../standins/instrument/TraceDrawing.h"

#include <gtest/gtest.h>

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

TEST (DemoTrace, ValuesThatAreNoNumberOrFarOutOfRangeShadeNoRowThatTheirLinesDoNotCoverWhole)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* what;
        juce::Image picture;
        juce::Point<int> pixel;
        int red;
    };

    // Where one of a column's three lines meets the trace only outside the picture, or between ends that are no
    // number, the column's rows take the others' shares only.
    for (const auto& [what, picture, pixel, red] :
         { Case { "far out of range", Traced ({ 0.2f, 1e30f }, 12, 10, 3.0f), { 1, 2 }, 169 },
           Case { "no number", Traced ({ nan, 0.1f, 0.3f, nan }, 1, 50, 1.0f), { 0, 15 }, 84 } })
        EXPECT_EQ (picture.getPixelAt (pixel.x, pixel.y).getRed(), red) << what;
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
