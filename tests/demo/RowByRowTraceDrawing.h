#pragma once

#include "../../standins/instrument/TraceDrawing.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

/** The scope's trace drawn as it was before runs of rows between the ends of the lines' spans took one shade: the
    shares of every row that the line covers added up, and what the lines meet worked out segment by segment. What it
    draws is what the trace's pictures are held to, over traces of every kind, so its sums stay as they were; the
    background, the shades and the gathering of a column's spans are the drawing's own.
*/
class RowByRowTraceDrawing
{
public:
    void Draw (juce::Image& picture, std::span<const float> values, juce::Colour background, juce::Colour colour,
               float thickness)
    {
        TraceParts::DrawOver (
            picture, values, background,
            [this, values, background, colour, thickness] (const auto& pixels, int width, int height)
            {
                // What each line meets of the line is nothing so far, and set back to nothing once the columns are
                // shaded.
                const auto numLines = width * TraceParts::linesPerColumn;

                if (across.size() != (size_t) numLines)
                    TraceParts::PlaceLines ((size_t) numLines, across, low, high);

                CoverLines (values, (float) width, (float) height, thickness);
                const auto* const shade = shades.For (background, colour);
                const auto fullShade = shade[TraceParts::Shades::numShades - 1];
                const auto stride = (size_t) pixels.lineStride;
                const auto bottomEdge = (float) height;

                for (int column = 0; column < width; ++column)
                {
                    const TraceParts::Column spans (low.data(), high.data(), column);
                    const auto &lows = spans.lows, &highs = spans.highs;
                    auto wholeFrom = TraceParts::nowhereHigh,
                         wholeTo = TraceParts::nowhereLow; ///< What every line meets.

                    for (int line = 0; line < TraceParts::linesPerColumn; ++line)
                    {
                        wholeFrom = std::max (wholeFrom, lows[(size_t) line]);
                        wholeTo = std::min (wholeTo, highs[(size_t) line]);
                    }

                    if (! spans.MeetsRows (bottomEdge))
                        continue;

                    // Every span is a pair of numbers, and within the picture's rows each of these
                    // converts exactly.
                    const auto top = (int) std::max (spans.least, 0.0f);
                    const auto bottom = TraceParts::WholeAtOrAbove (std::min (spans.most, bottomEdge)) - 1;
                    const auto isWhole = wholeFrom < wholeTo; // Only if no line is empty.
                    const auto wholeTop =
                        isWhole ? TraceParts::WholeAtOrAbove (std::clamp (wholeFrom, 0.0f, bottomEdge)) : height;
                    const auto wholeEnd = isWhole ? (int) std::clamp (wholeTo, 0.0f, bottomEdge) : height;
                    auto* pixel = pixels.getPixelPointer (column, top);

                    for (int row = top; row <= bottom; ++row, pixel += stride)
                    {
                        if (row >= wholeTop && row < wholeEnd)
                        {
                            *reinterpret_cast<juce::PixelRGB*> (pixel) = fullShade;
                            continue;
                        }

                        // The lines' shares of the row are added in their order, so that a row comes
                        // out the same shade however the line meets it. No share is more than the
                        // whole row, so the sum is at most full.
                        const auto rowTop = (float) row, rowBottom = rowTop + 1.0f;
                        auto cover = 0.0f;

                        for (int line = 0; line < TraceParts::linesPerColumn; ++line)
                            cover += std::max (std::min (highs[(size_t) line], rowBottom)
                                                   - std::max (lows[(size_t) line], rowTop),
                                               0.0f);

                        *reinterpret_cast<juce::PixelRGB*> (pixel) =
                            shade[(size_t) (int) (cover * TraceParts::levelsPerLine + 0.5f)];
                    }
                }

                std::fill (low.begin(), low.end(), TraceParts::nowhereLow);
                std::fill (high.begin(), high.end(), TraceParts::nowhereHigh);
            });
    }

private:
    /** Lets each vertical line that the box of a segment of the line reaches take the rows that the segment covers
        there, from the point where the line comes in to the last value's. */
    void CoverLines (std::span<const float> values, float width, float height, float thickness)
    {
        const auto middle = height / 2.0f;
        // A thickness that is no number draws nothing; one beyond any picture covers it all.
        if (! (thickness > 0.0f))
            return;

        const auto half = std::min (thickness / 2.0f, TraceParts::farOut);
        const auto spacing = width / (float) std::max<size_t> (values.size() - 1, 1);
        const auto lastLine = (float) (across.size() - 1);
        const auto* const places = across.data();
        auto* const lows = low.data();
        auto* const highs = high.data();
        auto ax = 0.0f, ay = middle;

        const auto count = (int) std::min<size_t> (values.size(), (size_t) std::numeric_limits<int>::max());

        for (int i = 0; i < count; ++i)
        {
            // A height far beyond the picture is taken as one still far beyond it but near enough that the sums
            // below stay exact to well within a pixel: what lies in the picture of a segment to it moves by far less
            // than a pixel's shade. One that is no number stays so, and its segments cover nothing.
            const auto bx = (float) i * spacing, rawY = middle - values[(size_t) i] * height;
            const auto by =
                rawY != rawY ? rawY : std::clamp (rawY, middle - TraceParts::farOut, middle + TraceParts::farOut);
            const auto sx = std::exchange (ax, bx), sy = std::exchange (ay, by);
            const auto run = bx - sx, rise = by - sy;
            const auto length = std::sqrt (run * run + rise * rise);

            // A segment of no length, which a stroke would not draw, or with an end that is no number, covers
            // nothing.
            if (! (length > 0.0f))
                continue;

            // How far the box that a rectangle along the segment lies in reaches beyond the segment's ends, sideways
            // and up or down.
            const auto perLength = half / length;
            const auto sideways = std::abs (rise) * perLength, upOrDown = run * perLength;
            const auto boxTop = std::min (sy, by) - upOrDown, boxBottom = std::max (sy, by) + upOrDown;
            // Heights are reckoned from the end nearer the picture's rows, as the other may be far out. Across the
            // segment, half the thickness is this much of a vertical line; an upright segment is as high as its box.
            const auto fromStart = std::abs (sy) <= std::abs (by);
            const auto fromX = fromStart ? sx : bx, fromY = fromStart ? sy : by;
            const auto isUpright = ! (run > 0.0f);
            const auto slope = isUpright ? 0.0f : rise / run;
            const auto reach = isUpright ? std::numeric_limits<float>::infinity() : half * length / run;

            // The lines from the first at or right of the box's left edge to the last at or left of its right one,
            // and of those only where the band around the segment is not wholly above or below the box, so that each
            // meets something of the segment. Where those lie within the lines, each converts exactly.
            auto leftAt = (float) TraceParts::linesPerColumn * (sx - sideways) - 0.5f,
                 rightAt = (float) TraceParts::linesPerColumn * (bx + sideways) - 0.5f;

            if (slope != 0.0f)
            {
                const auto perSlope = 1.0f / slope;
                const auto aboveAt = fromX + (boxTop - reach - fromY) * perSlope,
                           belowAt = fromX + (boxBottom + reach - fromY) * perSlope;
                leftAt = std::max (leftAt, (float) TraceParts::linesPerColumn * std::min (aboveAt, belowAt) - 0.5f);
                rightAt = std::min (rightAt, (float) TraceParts::linesPerColumn * std::max (aboveAt, belowAt) - 0.5f);
            }

            if (! (leftAt <= lastLine && rightAt >= 0.0f))
                continue;

            const auto first = TraceParts::WholeAtOrAbove (std::max (leftAt, 0.0f));
            const auto last = (int) std::min (rightAt, lastLine);

            // A segment reaches a few lines only, too few for the checks and the set-up that wide registers would
            // take.
            _Pragma ("clang loop vectorize(disable) unroll(disable)") for (auto line = first; line <= last; ++line)
            {
                const auto centre = fromY + slope * (places[line] - fromX);
                lows[line] = std::min (lows[line], std::max (centre - reach, boxTop));
                highs[line] = std::max (highs[line], std::min (centre + reach, boxBottom));
            }
        }
    }

    std::vector<float> across;    ///< Where each vertical line lies.
    std::vector<float> low, high; ///< What each meets of the line, from the least to the most.
    TraceParts::Shades shades;
};
