#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

/** What the drawing of the trace is made of beside its sums: the picture set to the background, the shade of each
    level of cover, and the spans that the vertical lines of a column meet. The scope draws with it, and the drawing
    that the trace's pictures are held to is made of the same. */
namespace TraceParts
{
inline constexpr int linesPerColumn = 3;
inline constexpr float levelsPerLine = 255.0f / (float) linesPerColumn;

/** Far beyond any picture, yet near enough that a height that far out still has a fraction of a pixel. */
inline constexpr float farOut = 1048576.0f;

inline constexpr float nowhereLow = std::numeric_limits<float>::max(),
                       nowhereHigh = std::numeric_limits<float>::lowest();

/** The least whole number not below y, for y from 0 to what an int holds. */
inline int WholeAtOrAbove (float y)
{
    const auto toward = (int) y;
    return toward + ((float) toward < y ? 1 : 0);
}

/** Row by row, as a picture's rows lie in memory: setting back only the pixels that the last trace drew, column by
    column, costs more than this. The numbers that say where a pixel lies are kept apart from the picture, as the
    compiler could not tell them from the pixels that are written and would read them again. */
inline void FillWithBackground (const juce::Image::BitmapData& pixels, juce::Colour background)
{
    juce::PixelRGB backgroundPixel;
    backgroundPixel.set (background.getPixelARGB());
    auto* const firstLine = pixels.data;
    const auto stride = (size_t) pixels.lineStride, pixelStride = (size_t) pixels.pixelStride;
    const auto lineBytes = (size_t) std::max (pixels.width, 0) * pixelStride;

    for (size_t x = 0; x < lineBytes; x += pixelStride)
        *reinterpret_cast<juce::PixelRGB*> (firstLine + x) = backgroundPixel;

    for (int y = 1; y < pixels.height; ++y)
        std::memcpy (firstLine + (size_t) y * stride, firstLine, lineBytes);
}

/** Sets the picture to the background and, where there is a trace to draw on it, lets the drawing draw it on the
    picture's pixels, of the width and height given. A picture of another format than RGB is left as it is. */
template <typename Drawing>
void DrawOver (juce::Image& picture, std::span<const float> values, juce::Colour background, Drawing&& draw)
{
    if (picture.getFormat() != juce::Image::RGB)
        return;

    const int width = picture.getWidth(), height = picture.getHeight();
    juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
    FillWithBackground (pixels, background);

    if (! values.empty() && width > 0 && height > 0)
        draw (pixels, width, height);
}

/** Sets the vertical lines in order from left to right, the given number of them, where they lie across the columns
    and as meeting nothing of the line. */
inline void PlaceLines (size_t count, std::vector<float>& across, std::vector<float>& low, std::vector<float>& high)
{
    across.resize (count);
    low.assign (count, nowhereLow);
    high.assign (count, nowhereHigh);

    for (size_t line = 0; line < count; ++line)
        across[line] = ((float) line + 0.5f) / (float) linesPerColumn;
}

/** Each pixel is blended once, over the background, so each level of cover gives a shade known beforehand. */
class Shades
{
public:
    /** The shade of each level of cover, from none to full. */
    const juce::PixelRGB* For (juce::Colour background, juce::Colour colour)
    {
        if (! hasShades || background != shadesBackground || colour != shadesColour)
        {
            for (size_t alpha = 0; alpha < shades.size(); ++alpha)
            {
                shades[alpha].set (background.getPixelARGB());
                shades[alpha].blend (colour.getPixelARGB(), (juce::uint32) alpha);
            }

            hasShades = true;
            shadesBackground = background;
            shadesColour = colour;
        }

        return shades.data();
    }

    static constexpr size_t numShades = 256;

private:
    std::array<juce::PixelRGB, numShades> shades;
    juce::Colour shadesBackground, shadesColour;
    bool hasShades = false;
};

/** The spans that the lines of one column meet, taken from what every line meets, and what any of them meets. */
struct Column
{
    Column (const float* lineLows, const float* lineHighs, int column)
    {
        for (int line = 0; line < linesPerColumn; ++line)
        {
            const auto index = (size_t) (column * linesPerColumn + line);
            lows[(size_t) line] = lineLows[index];
            highs[(size_t) line] = lineHighs[index];
            least = std::min (least, lows[(size_t) line]);
            most = std::max (most, highs[(size_t) line]);
        }
    }

    /** Whether some line meets some of a picture's rows, down to its bottom edge. */
    bool MeetsRows (float bottomEdge) const { return least < bottomEdge && most > 0.0f && least < most; }

    std::array<float, linesPerColumn> lows, highs;
    float least = nowhereLow, most = nowhereHigh; ///< What any line meets.
};
}

/** Draws a trace over the whole picture as a line of the given thickness through the values, spread evenly from the
    left edge to the right, each a fraction of the height up from the middle; the line comes in at the left edge from
    the middle. A picture of another format than RGB is left as it is.

    Each segment of the line covers, at any place across, the rows within half the thickness over the cosine of its
    slope of where it passes there, so that it is as thick measured across itself however steep it is; and no more than
    the box that a rectangle of that thickness along it lies in, which ends a segment where a stroke of it would end and
    gives a join the flat or pointed outside that a bevel does. Three vertical lines across each column take the span
    that the segments reaching them cover there, and a pixel is shaded by how much of its row those spans cover: a few
    sums for each segment and for each row that the line covers, rather than a sweep of the line's edges.

    What it works in is kept from one drawing to the next, so that drawing a picture of the same size again allocates
    nothing.
*/
class TraceDrawing
{
public:
    void Draw (juce::Image& picture, std::span<const float> values, juce::Colour background, juce::Colour colour,
               float thickness)
    {
        TraceParts::DrawOver (
            picture, values, background,
            [&] (const juce::Image::BitmapData& pixels, int width, int height)
            {
                // The vertical lines in order from left to right, and what each meets of the line, which is nothing so
                // far: they are set back to nothing once the columns are shaded.
                const auto numLines = width * linesPerColumn;

                if (numPlacedLines != numLines)
                {
                    // With lines past the last for a group that begins near it, which no segment reaches.
                    const auto numKept = (size_t) numLines + linesAtOnce - 1;
                    numPlacedLines = numLines;
                    TraceParts::PlaceLines (numKept, across, low, high);
                }

                CoverLines (values, (float) width, (float) height, thickness);
                const auto* const shade = shades.For (background, colour);

                // The numbers that say where a pixel lies are kept apart from the picture, as the compiler could not
                // tell them from the pixels that are written and would read them again.
                auto* const firstLine = pixels.data;
                const auto stride = (size_t) pixels.lineStride, pixelStride = (size_t) pixels.pixelStride;
                const auto bottomEdge = (float) height;
                const auto* const lineLows = low.data();
                const auto* const lineHighs = high.data();

                for (int column = 0; column < width; ++column)
                {
                    const TraceParts::Column spans (lineLows, lineHighs, column);
                    const auto &lows = spans.lows, &highs = spans.highs;

                    if (! spans.MeetsRows (bottomEdge))
                        continue;

                    // Every span is a pair of numbers, and within the picture's rows each of these converts exactly.
                    const auto top = (int) std::max (spans.least, 0.0f);
                    const auto bottom = WholeAtOrAbove (std::min (spans.most, bottomEdge)) - 1;
                    auto* pixel = firstLine + (size_t) top * stride + (size_t) column * pixelStride;

                    // A few rows at a time, each worked out alike, so that the compiler takes them side by side in wide
                    // registers rather than one after another; a row that every line covers wholly adds up to full like
                    // any other, and needs no question of its own. Rows past the last are worked out for nothing and
                    // not drawn.
                    for (int row = top; row <= bottom; row += rowsAtOnce)
                    {
                        std::array<int, rowsAtOnce> levels;

                        for (int at = 0; at < rowsAtOnce; ++at)
                        {
                            // The lines' shares of the row are added in their order, so that a row comes out the same
                            // shade however the line meets it. No share is more than the whole row, so the sum is at
                            // most full.
                            const auto rowTop = (float) (row + at), rowBottom = rowTop + 1.0f;
                            auto cover = 0.0f;

                            for (int line = 0; line < linesPerColumn; ++line)
                                cover += std::max (std::min (highs[(size_t) line], rowBottom)
                                                       - std::max (lows[(size_t) line], rowTop),
                                                   0.0f);

                            levels[(size_t) at] = (int) (cover * levelsPerLine + 0.5f);
                        }

                        for (int at = 0; at < std::min (rowsAtOnce, bottom + 1 - row); ++at, pixel += stride)
                            *reinterpret_cast<juce::PixelRGB*> (pixel) = shade[levels[(size_t) at]];
                    }
                }

                std::fill (low.begin(), low.end(), nowhereLow);
                std::fill (high.begin(), high.end(), nowhereHigh);
            });
    }

private:
    static constexpr auto linesPerColumn = TraceParts::linesPerColumn;
    static constexpr auto levelsPerLine = TraceParts::levelsPerLine, farOut = TraceParts::farOut;
    static constexpr auto nowhereLow = TraceParts::nowhereLow, nowhereHigh = TraceParts::nowhereHigh;
    static int WholeAtOrAbove (float y) { return TraceParts::WholeAtOrAbove (y); }

    /** Lines that a segment's spans are worked out on side by side, as many as fill a register of the narrowest kind
        that every processor has. */
    static constexpr int linesAtOnce = 4;
    using Group = float __attribute__ ((vector_size (linesAtOnce * sizeof (float))));
    using GroupIndex = int __attribute__ ((vector_size (linesAtOnce * sizeof (int))));

    /** Rows shaded side by side: the most that a column of the scope's trace mostly reaches, and as many as fill two
        registers of the narrowest kind that every processor has. */
    static constexpr int rowsAtOnce = 8;

    /** As std::min and std::max, which answer the first for equal numbers, but with the numbers themselves rather than
        references, which would keep the compiler from taking several of them side by side. */
    static float Least (float a, float b) { return b < a ? b : a; }
    static float Most (float a, float b) { return a < b ? b : a; }

    /** Lets each vertical line that the box of a segment of the line reaches take the rows that the segment covers
        there, from the point where the line comes in to the last value's. */
    void CoverLines (std::span<const float> values, float width, float height, float thickness)
    {
        const auto middle = height / 2.0f;
        // A thickness that is no number draws nothing; one beyond any picture covers it all.
        if (! (thickness > 0.0f))
            return;

        const auto half = std::min (thickness / 2.0f, farOut);
        const auto spacing = width / (float) std::max<size_t> (values.size() - 1, 1);
        const auto lastLine = (float) (numPlacedLines - 1);
        const auto count = (int) std::min<size_t> (values.size(), (size_t) std::numeric_limits<int>::max());

        // What each segment reaches is worked out for all of them first, each in a pass of its own through every
        // segment that does the same sums on each with no branch, and each number in a row of its own, so that the
        // compiler does them a few segments at once in wide registers; only the lines that they reach are then
        // visited segment by segment.
        const auto size = (size_t) count;
        sums.resize (size * numSums + 2);
        lineRanges.resize (size * 2);
        auto* const xs = sums.data(); // Where the line comes in, then each value's; and the same for the heights.
        auto* const ys = xs + size + 1;
        auto* const lengths = ys + size + 1;
        auto* const fromXs = lengths + size;
        auto* const fromYs = fromXs + size;
        auto* const slopes = fromYs + size;
        auto* const reaches = slopes + size;
        auto* const boxTops = reaches + size;
        auto* const boxBottoms = boxTops + size;
        auto* const firsts = lineRanges.data();
        auto* const lasts = firsts + size;
        xs[0] = 0.0f;
        ys[0] = middle;

        // No row of numbers overlaps another, nor the values.
        _Pragma ("clang loop vectorize(assume_safety)") for (int i = 0; i < count; ++i)
        {
            // A height far beyond the picture is taken as one still far beyond it but near enough that the sums
            // below stay exact to well within a pixel: what lies in the picture of a segment to it moves by far less
            // than a pixel's shade. One that is no number stays so, and its segments cover nothing.
            const auto bx = (float) i * spacing, rawY = middle - values[(size_t) i] * height;
            xs[i + 1] = bx;
            ys[i + 1] = rawY != rawY ? rawY : Most (middle - farOut, Least (rawY, middle + farOut));
        }

        _Pragma ("clang loop vectorize(assume_safety)") for (int i = 0; i < count; ++i)
        {
            const auto run = xs[i + 1] - xs[i], rise = ys[i + 1] - ys[i];
            lengths[i] = run * run + rise * rise;
        }

        // Apart, as the library's square root may have to report a square that is no number.
        for (int i = 0; i < count; ++i)
            lengths[i] = std::sqrt (lengths[i]);

        _Pragma ("clang loop vectorize(assume_safety)") for (int i = 0; i < count; ++i)
        {
            const auto sx = xs[i], sy = ys[i], bx = xs[i + 1], by = ys[i + 1];
            const auto run = bx - sx, rise = by - sy;
            const auto length = lengths[i];

            // How far the box that a rectangle along the segment lies in reaches beyond the segment's ends, sideways
            // and up or down.
            const auto perLength = half / length;
            const auto sideways = std::abs (rise) * perLength, upOrDown = run * perLength;
            const auto boxTop = Least (sy, by) - upOrDown, boxBottom = Most (sy, by) + upOrDown;
            // Heights are reckoned from the end nearer the picture's rows, as the other may be far out. Across the
            // segment, half the thickness is this much of a vertical line; an upright segment is as high as its box.
            const auto fromStart = std::abs (sy) <= std::abs (by);
            const auto fromX = fromStart ? sx : bx, fromY = fromStart ? sy : by;
            const auto isUpright = ! (run > 0.0f);
            const auto slope = isUpright ? 0.0f : rise / run;
            const auto reach = isUpright ? std::numeric_limits<float>::infinity() : half * length / run;

            // The lines from the first at or right of the box's left edge to the last at or left of its right one,
            // and of those only where the band around the segment is not wholly above or below the box, so that each
            // meets something of the segment; a level segment's band meets the box all along. Where those lie within
            // the lines, each converts exactly.
            const auto perSlope = 1.0f / slope;
            const auto aboveAt = fromX + (boxTop - reach - fromY) * perSlope,
                       belowAt = fromX + (boxBottom + reach - fromY) * perSlope;
            const auto isSloped = slope != 0.0f;
            const auto boxLeftAt = (float) linesPerColumn * (sx - sideways) - 0.5f,
                       boxRightAt = (float) linesPerColumn * (bx + sideways) - 0.5f;
            const auto leftAt =
                isSloped ? Most (boxLeftAt, (float) linesPerColumn * Least (aboveAt, belowAt) - 0.5f) : boxLeftAt;
            const auto rightAt =
                isSloped ? Least (boxRightAt, (float) linesPerColumn * Most (aboveAt, belowAt) - 0.5f) : boxRightAt;

            // A segment of no length, which a stroke would not draw, or with an end that is no number, covers
            // nothing; nor does one whose lines all lie beyond the picture's.
            const auto isSeen = length > 0.0f && leftAt <= lastLine && rightAt >= 0.0f;
            fromXs[i] = fromX;
            fromYs[i] = fromY;
            slopes[i] = slope;
            reaches[i] = reach;
            boxTops[i] = boxTop;
            boxBottoms[i] = boxBottom;
            firsts[i] = WholeAtOrAbove (isSeen ? Most (leftAt, 0.0f) : 1.0f);
            lasts[i] = (int) (isSeen ? Least (rightAt, lastLine) : 0.0f);
        }

        const auto* const places = across.data();
        auto* const lows = low.data();
        auto* const highs = high.data();
        const GroupIndex lanes { 0, 1, 2, 3 };
        const auto noLows = Group {} + nowhereLow, noHighs = Group {} + nowhereHigh;

        for (int i = 0; i < count; ++i)
        {
            const auto fromX = fromXs[i], fromY = fromYs[i], slope = slopes[i], reach = reaches[i], boxTop = boxTops[i],
                       boxBottom = boxBottoms[i];
            const auto first = firsts[i], last = lasts[i];

            // A few lines at a time, side by side in a wide register, each worked out as it would be alone, with the
            // compares that std::min and std::max make: those past the last that the segment reaches take nowhere,
            // which leaves them as they are.
            for (auto line = first; line <= last; line += linesAtOnce)
            {
                Group place, lineLow, lineHigh;
                std::memcpy (&place, places + line, sizeof (Group));
                std::memcpy (&lineLow, lows + line, sizeof (Group));
                std::memcpy (&lineHigh, highs + line, sizeof (Group));
                const auto isReached = line + lanes <= last;
                const auto centre = fromY + slope * (place - fromX);
                const auto fromCentreDown = centre - reach, fromCentreUp = centre + reach;
                const auto segmentLow = fromCentreDown < boxTop ? boxTop : fromCentreDown;
                const auto segmentHigh = boxBottom < fromCentreUp ? boxBottom : fromCentreUp;
                const auto newLow = isReached ? segmentLow : noLows, newHigh = isReached ? segmentHigh : noHighs;
                lineLow = newLow < lineLow ? newLow : lineLow;
                lineHigh = lineHigh < newHigh ? newHigh : lineHigh;
                std::memcpy (lows + line, &lineLow, sizeof (Group));
                std::memcpy (highs + line, &lineHigh, sizeof (Group));
            }
        }
    }

    int numPlacedLines = 0;
    std::vector<float> across;    ///< Where each vertical line lies.
    std::vector<float> low, high; ///< What each meets of the line, from the least to the most.

    /** Of each segment: where its ends lie, its length, and what it covers on the lines that it reaches. */
    static constexpr size_t numSums = 9;
    std::vector<float> sums;
    std::vector<int> lineRanges; ///< The first line that each segment reaches, then the last.
    TraceParts::Shades shades;
};
