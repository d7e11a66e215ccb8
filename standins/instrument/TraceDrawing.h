#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <utility>
#include <vector>

/** Draws a trace over the whole picture as a line of the given thickness through the values, spread evenly from the
    left edge to the right, each a fraction of the height up from the middle; the line comes in at the left edge from
    the middle. It looks as the framework's stroke of that line with bevelled joins does, for a part of the cost: the
    line is the union of a rectangle along each segment and a triangle at each join, and each column of pixels is
    covered by what of them a few vertical lines across it meet. A picture of another format than RGB is left as it is.

    What it works in is kept from one drawing to the next, so that drawing a picture of the same size again allocates
    nothing.
*/
class TraceDrawing
{
public:
    void Draw (juce::Image& picture, std::span<const float> values, juce::Colour background, juce::Colour colour,
               float thickness)
    {
        using Point = juce::Point<float>;

        if (picture.getFormat() != juce::Image::RGB)
            return;

        const int width = picture.getWidth(), height = picture.getHeight();
        const auto middle = (float) height / 2.0f, half = thickness / 2.0f;
        juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
        juce::PixelRGB backgroundPixel;
        backgroundPixel.set (background.getPixelARGB());

        // Row by row, as a picture's rows lie in memory: setting back only the pixels that the last trace drew,
        // column by column, costs more than this.
        for (int x = 0; x < pixels.width; ++x)
            *reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (x, 0)) = backgroundPixel;

        for (int y = 1; y < pixels.height; ++y)
            std::memcpy (pixels.getLinePointer (y), pixels.getLinePointer (0),
                         (size_t) (pixels.width * pixels.pixelStride));

        if (values.empty() || width <= 0)
            return;

        // The vertical lines in order from left to right, and where each crosses the line, which is nowhere so far:
        // each column's lines are set back to nowhere as soon as the column is shaded.
        const auto numLines = width * linesPerColumn;

        if (low.size() != (size_t) numLines)
        {
            low.assign ((size_t) numLines, std::numeric_limits<float>::max());
            high.assign ((size_t) numLines, std::numeric_limits<float>::lowest());
        }

        pieceLow.resize ((size_t) numLines);
        pieceHigh.resize ((size_t) numLines);
        wholeFrom.resize ((size_t) height + 1);

        // Where the lines lie depends on the width alone.
        if (across.size() != (size_t) numLines)
        {
            across.resize ((size_t) numLines);

            for (int line = 0; line < linesPerColumn; ++line)
            {
                const auto offset = ((float) line + 0.5f) / (float) linesPerColumn;

                for (int column = 0; column < width; ++column)
                    across[(size_t) (column * linesPerColumn + line)] = (float) column + offset;
            }
        }

        // The points of the line, the first of them where it comes in, and the segments' normals, half the thickness
        // long.
        const auto spacing = (float) width / (float) std::max<size_t> (values.size() - 1, 1);
        const auto pointAt = [&] (size_t i) {
            return i == 0 ? Point (0.0f, middle)
                          : Point ((float) (i - 1) * spacing, middle - values[i - 1] * (float) height);
        };
        const auto normalOf = [half] (Point from, Point to)
        {
            const auto along = to - from;
            const auto length = along.getDistanceFromOrigin();
            return length > 0.0f ? Point (-along.y, along.x) * (half / length) : Point();
        };

        // Each piece is a rectangle along a segment or a triangle at a join; a vertical line meets those of a segment
        // only within half the thickness of its ends. Each piece adds to the lines that it spans what of it they cross.
        // A corner at the end of one segment's rectangle is where the next join's triangle and the next rectangle
        // begin.
        auto a = pointAt (0), b = pointAt (1);
        auto normal = normalOf (a, b);
        auto aAbove = CornerAt (a + normal), aBelow = CornerAt (a - normal);

        // A join's triangles are added after the rectangles either side of it, as what those cover may hide them.
        std::array<std::array<Corner, 3>, 2> joined;
        Reach joinedReach {};

        for (size_t segment = 0; segment < values.size(); ++segment)
        {
            const Reach reach { a.x - half, b.x + half };
            const auto bAbove = CornerAt (b + normal), bBelow = CornerAt (b - normal);
            Add<false> (std::array { aAbove, bAbove, bBelow, aBelow }, reach);

            if (segment > 0)
                for (const auto& triangle : joined)
                    Add<true> (triangle, joinedReach);

            if (segment + 1 == values.size())
                break;

            const auto c = pointAt (segment + 2);
            const auto next = normalOf (b, c);
            const auto join = CornerAt (b);
            aAbove = CornerAt (b + next);
            aBelow = CornerAt (b - next);
            joined = { std::array { join, bAbove, aAbove }, std::array { join, bBelow, aBelow } };
            joinedReach = reach;
            a = b;
            b = c;
            normal = next;
        }

        // Each pixel is blended once, over the background, so each level of cover gives a shade known beforehand.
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

        // The row that a position lies in; one beyond every row that an int can number, or not a number, gives the
        // lowest int, as the processor's own conversion does, so that such an end meets no row.
        const auto rowAt = [] (float y)
        {
            constexpr auto reach = 2147483648.0f;
            return y > -reach && y < reach ? WholeBelow (y) : std::numeric_limits<int>::min();
        };

        const auto shadeOf = [&] (float cover)
        { return shades[(size_t) juce::roundToInt (std::min (cover, 1.0f) * 255.0f)]; };
        // The shades of rows that none, one, two or all of a column's lines cover whole.
        std::array<juce::PixelRGB, linesPerColumn + 1> wholeShades;
        auto wholeCover = 0.0f;

        for (auto& shade : wholeShades)
        {
            shade = shadeOf (wholeCover);
            wholeCover += Crossing { 0.0f, 1.0f, 0, 0 }.Cover (0);
        }

        const auto fullShade = wholeShades.back();

        for (int column = 0; column < width; ++column)
        {
            int top = height, bottom = -1;
            std::array<Crossing, linesPerColumn> crossings {};
            int fullTop = 0, fullBottom = height - 1; ///< The rows that every line covers whole, which need no sum.

            for (int line = 0; line < linesPerColumn; ++line)
            {
                const auto index = (size_t) (column * linesPerColumn + line);
                const auto lineLow = std::exchange (low[index], std::numeric_limits<float>::max()),
                           lineHigh = std::exchange (high[index], std::numeric_limits<float>::lowest());

                if (lineHigh <= lineLow)
                {
                    fullBottom = -1;
                    continue;
                }

                auto& crossing = crossings[(size_t) line];
                crossing = { lineLow, lineHigh, std::max (rowAt (lineLow), 0),
                             std::min (rowAt (lineHigh), height - 1) };
                // Only rows that the line's share reaches, and that lie wholly between its ends as the share measures
                // them, where an end that is not a number leaves the row's own edge.
                fullTop = std::max (fullTop, crossing.first);
                fullBottom = std::min (fullBottom, crossing.last);

                if (lineLow > (float) fullTop)
                    fullTop = lineLow > (float) height ? height : -WholeBelow (-lineLow);

                if (lineHigh - 1.0f < (float) fullBottom)
                    fullBottom = lineHigh < 1.0f ? -1 : WholeBelow (lineHigh - 1.0f);
                top = std::min (top, crossing.first);
                bottom = std::max (bottom, crossing.last);
            }

            if (bottom < top)
                continue;

            // The lines' shares of a row are added in their order, so that a row comes out the same shade however its
            // lines meet it. Between the rows of its ends a line covers each row whole, so there a row's shade is that
            // of how many lines do; only at the rows of the lines' ends are the shares added.
            std::fill (wholeFrom.begin() + top, wholeFrom.begin() + bottom + 2, 0);

            for (const auto& crossing : crossings)
            {
                if (crossing.last > crossing.first + 1)
                {
                    ++wholeFrom[(size_t) crossing.first + 1];
                    --wholeFrom[(size_t) crossing.last];
                }
            }

            const auto stride = (size_t) pixels.lineStride;
            auto* const columnTop = pixels.getPixelPointer (column, 0);
            auto* pixel = columnTop + (size_t) top * stride;

            for (int row = top, whole = 0; row <= bottom; ++row, pixel += stride)
            {
                whole += wholeFrom[(size_t) row];
                *reinterpret_cast<juce::PixelRGB*> (pixel) = wholeShades[(size_t) whole];
            }

            const auto shadeAt = [&] (int row)
            {
                auto cover = 0.0f;

                for (const auto& crossing : crossings)
                    cover += crossing.Cover (row);

                return shadeOf (cover);
            };

            for (const auto& crossing : crossings)
                for (const auto row : { crossing.first, crossing.last })
                    if (crossing.first <= crossing.last)
                        *reinterpret_cast<juce::PixelRGB*> (columnTop + (size_t) row * stride) =
                            row >= fullTop && row <= fullBottom ? fullShade : shadeAt (row);
        }
    }

private:
    static constexpr int linesPerColumn = 3;

    /** Where one vertical line of a column crosses the line, and the rows that it touches. */
    struct Crossing
    {
        float low = 0.0f, high = 0.0f;
        int first = 0, last = -1;

        /** The part of the row that it covers, as a share of the column. */
        float Cover (int row) const
        {
            if (row < first || row > last)
                return 0.0f;

            return (std::min ((float) row + 1.0f, high) - std::max ((float) row, low)) / (float) linesPerColumn;
        }
    };

    /** The greatest whole number not above y, which lies within what an int holds. A float too far from zero to hold
        a fraction is whole, and an int nearer to zero than that is exactly a float, so both conversions are exact. */
    static int WholeBelow (float y)
    {
        const auto toward = (int) y;
        return (float) toward > y ? toward - 1 : toward;
    }

    /** The first vertical line at or right of a position, and the last at or left of it; none, for a position that
        is not a number. */
    struct Lines
    {
        int from, to;
    };

    Lines Locate (float x) const
    {
        const auto count = (int) across.size();

        if (! (x <= across.back()))
            return { count, x > across.back() ? count - 1 : -1 };

        if (x <= across.front())
            return { 0, x == across.front() ? 0 : -1 };

        // Of the lines, only those of the column that it lies in may lie on either side of it.
        const auto column = (int) x;
        auto line = column * linesPerColumn;

        for (int i = 0; i < linesPerColumn; ++i)
            line += across[(size_t) (column * linesPerColumn + i)] < x ? 1 : 0;

        // The lines lie strictly from left to right.
        return { line, across[(size_t) line] == x ? line : line - 1 };
    }

    struct Corner
    {
        juce::Point<float> at;
        Lines lines;
        bool isTame; ///< Both of its coordinates are numbers well within a float's range.
    };

    Corner CornerAt (juce::Point<float> at) const
    {
        return { at, Locate (at.x), std::abs (at.x) <= tame && std::abs (at.y) <= tame };
    }

    /** How far left of its start and right of its end a segment's pieces reach: half the thickness. A line beyond
        meets none of them, even where rounding puts one of their corners a little further out. */
    struct Reach
    {
        float left, right;
    };

    /** Lets the lines that lie between the piece's leftmost and rightmost corners, and within reach of its segment,
        cross it, each from the least to the most of where it meets the piece's edges. A line that meets no edge where
        it is a number takes the piece to reach from the top of the numbers. */
    template <bool mayBeHidden, size_t numCorners>
    void Add (const std::array<Corner, numCorners>& corners, Reach reach)
    {
        const auto [least, most] = std::minmax_element (
            corners.begin(), corners.end(), [] (const Corner& p, const Corner& q) { return p.at.x < q.at.x; });
        auto first = least->lines.from, last = most->lines.to;

        if (! (least->at.x >= reach.left))
            first = std::max (first, Locate (reach.left).from);

        if (! (most->at.x <= reach.right))
            last = std::min (last, Locate (reach.right).to);

        if (first > last)
            return;

        // Where every corner is a number well within a float's range, so is every crossing, and every line that spans
        // the piece meets one of its edges: the crossings go straight to the lines.
        const bool isTame = std::all_of (corners.begin(), corners.end(), [] (const Corner& c) { return c.isTame; });

        // Where an edge crosses a line lies, but for the rounding, between the heights of the edge's ends; and the
        // rounding comes to less than a few parts in ten million of the greatest of them, as long as the product of
        // the piece's width and its height stays a number. A piece that lies between what each of its lines already
        // crosses by more than that changes nothing.
        if (isTame && mayBeHidden)
        {
            auto lowest = corners[0].at.y, highest = lowest;

            for (const auto& corner : corners)
            {
                lowest = std::min (lowest, corner.at.y);
                highest = std::max (highest, corner.at.y);
            }

            const auto rounding = 1.0e-5f * (1.0f + std::max (std::abs (lowest), std::abs (highest)));
            const auto below = lowest - rounding, above = highest + rounding;
            auto line = first;

            if ((most->at.x - least->at.x) * (highest - lowest) < 1.0e38f)
                while (line <= last && low[(size_t) line] <= below && high[(size_t) line] >= above)
                    ++line;

            if (line > last)
                return;
        }
        auto* const lows = isTame ? low.data() : pieceLow.data();
        auto* const highs = isTame ? high.data() : pieceHigh.data();

        if (! isTame)
        {
            std::fill (lows + first, lows + last + 1, std::numeric_limits<float>::max());
            std::fill (highs + first, highs + last + 1, std::numeric_limits<float>::lowest());
        }

        for (size_t i = 0; i < numCorners; ++i)
        {
            const auto& start = corners[i];
            const auto& end = corners[i + 1 < numCorners ? i + 1 : 0];
            const auto a = start.at, b = end.at;

            // The lines that lie between the edge's ends, the ends picked as the least and the most of two numbers
            // are. Where one end is not a number, neither is where any line meets the edge.
            const auto from = std::max (first, b.x < a.x ? end.lines.from : start.lines.from);
            const auto to = std::min (last, a.x < b.x ? end.lines.to : start.lines.to);

            if (a.x == b.x)
            {
                const auto lowest = std::min (a.y, b.y), highest = std::max (a.y, b.y);

                for (auto line = from; line <= to; ++line)
                {
                    lows[line] = std::min (lows[line], lowest);
                    highs[line] = std::max (highs[line], highest);
                }

                continue;
            }

            const auto rise = b.y - a.y, run = b.x - a.x;

            // An edge spans a few lines only, too few for the checks and the set-up that wide registers would take.
            _Pragma ("clang loop vectorize(disable) unroll(disable)") for (auto line = from; line <= to; ++line)
            {
                const auto y = a.y + rise * (across[(size_t) line] - a.x) / run;
                lows[line] = std::min (lows[line], y);
                highs[line] = std::max (highs[line], y);
            }
        }

        if (isTame)
            return;

        for (auto line = first; line <= last; ++line)
        {
            const auto span = juce::Range<float> (lows[line], highs[line]);
            low[(size_t) line] = std::min (low[(size_t) line], span.getStart());
            high[(size_t) line] = std::max (high[(size_t) line], span.getEnd());
        }
    }

    /** Far enough below the largest float that differences of such coordinates are numbers, so that where a line
        crosses an edge between them is one too, if perhaps an infinite one. */
    static constexpr float tame = 1.0e37f;

    std::vector<float> across;              ///< Where each vertical line lies.
    std::vector<float> low, high;           ///< Where each crosses the line.
    std::vector<float> pieceLow, pieceHigh; ///< Where each crosses the piece being added.
    std::vector<int> wholeFrom;             ///< How many more lines of a column cover each row whole than the last.
    std::array<juce::PixelRGB, 256> shades;
    juce::Colour shadesBackground, shadesColour;
    bool hasShades = false;
};
