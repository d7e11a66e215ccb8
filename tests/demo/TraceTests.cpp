#include "../../standins/instrument/TraceDrawing.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
/** White over black, so that a pixel's red is the share of it that the line covers, out of 254. */
juce::Image Traced (std::vector<float> values, int width, int height, float thickness)
{
    juce::Image picture (juce::Image::RGB, width, height, false);
    DrawTrace (picture, values, juce::Colours::black, juce::Colours::white, thickness);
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
