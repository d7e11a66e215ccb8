#pragma once

#include <juce_graphics/juce_graphics.h>

#include <limits>
#include <span>
#include <vector>

/** Draws a trace over the whole picture as a line of the given thickness through the values, spread evenly from the
    left edge to the right, each a fraction of the height up from the middle; the line comes in at the left edge from
    the middle. It looks as the framework's stroke of that line with bevelled joins does, for a part of the cost: the
    line is the union of a rectangle along each segment and a triangle at each join, and each column of pixels is
    covered by what of them a few vertical lines across it meet. A picture of another format than RGB is left as it is.
*/
inline void DrawTrace (juce::Image& picture, std::span<const float> values, juce::Colour background,
                       juce::Colour colour, float thickness)
{
    using Point = juce::Point<float>;
    constexpr int linesPerColumn = 3;

    if (picture.getFormat() != juce::Image::RGB)
        return;

    const int width = picture.getWidth(), height = picture.getHeight();
    const auto middle = (float) height / 2.0f, half = thickness / 2.0f;
    juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);

    for (int x = 0; x < pixels.width; ++x)
        reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (x, 0))->set (background.getPixelARGB());

    for (int y = 1; y < pixels.height; ++y)
        std::memcpy (pixels.getLinePointer (y), pixels.getLinePointer (0),
                     (size_t) (pixels.width * pixels.pixelStride));

    if (values.empty())
        return;

    /** A convex piece of the line: a segment's rectangle, or a join's triangle. */
    struct Piece
    {
        std::array<Point, 4> corners;
        size_t numCorners;
        float left, right;

        Piece (std::initializer_list<Point> outline) : numCorners (outline.size())
        {
            std::copy (outline.begin(), outline.end(), corners.begin());
            const auto [least, most] = std::minmax_element (corners.begin(), corners.begin() + (long) numCorners,
                                                            [] (Point a, Point b) { return a.x < b.x; });
            left = least->x;
            right = most->x;
        }

        /** Where the vertical line at x, which lies between its left and right, crosses it. */
        juce::Range<float> Across (float x) const
        {
            auto low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();

            for (size_t i = 0; i < numCorners; ++i)
            {
                const auto a = corners[i], b = corners[i + 1 < numCorners ? i + 1 : 0];

                if (x < std::min (a.x, b.x) || x > std::max (a.x, b.x))
                    continue;

                const auto y = a.x == b.x ? a.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
                const auto other = a.x == b.x ? b.y : y;
                low = std::min (low, std::min (y, other));
                high = std::max (high, std::max (y, other));
            }

            return { low, high };
        }
    };

    // The points of the line, the first of them where it comes in.
    std::vector<Point> points { { 0.0f, middle } };
    const auto spacing = (float) width / (float) std::max<size_t> (values.size() - 1, 1);

    for (size_t i = 0; i < values.size(); ++i)
        points.push_back ({ (float) i * spacing, middle - values[i] * (float) height });

    std::vector<Point> normals;

    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const auto along = points[i + 1] - points[i];
        const auto length = along.getDistanceFromOrigin();
        normals.push_back (length > 0.0f ? Point (-along.y, along.x) * (half / length) : Point());
    }

    // In the order of the segments, whose points go from left to right.
    std::vector<Piece> pieces;

    for (size_t i = 0; i < normals.size(); ++i)
    {
        const auto a = points[i], b = points[i + 1], normal = normals[i];
        pieces.push_back ({ a + normal, b + normal, b - normal, a - normal });

        if (i + 1 < normals.size())
        {
            pieces.push_back ({ b, b + normal, b + normals[i + 1] });
            pieces.push_back ({ b, b - normal, b - normals[i + 1] });
        }
    }

    // Each pixel is blended once, over the background, so each level of cover gives a shade known beforehand.
    std::array<juce::PixelRGB, 256> shades;

    for (size_t alpha = 0; alpha < shades.size(); ++alpha)
    {
        shades[alpha].set (background.getPixelARGB());
        shades[alpha].blend (colour.getPixelARGB(), (juce::uint32) alpha);
    }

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

    // The row that a position lies in; one beyond every row that an int can number, or not a number, gives the
    // lowest int, as the processor's own conversion does, so that such an end meets no row.
    const auto rowAt = [] (float y)
    {
        constexpr auto reach = 2147483648.0f;
        return y > -reach && y < reach ? (int) std::floor (y) : std::numeric_limits<int>::min();
    };

    const auto shadeOf = [&] (float cover)
    { return shades[(size_t) juce::roundToInt (std::min (cover, 1.0f) * 255.0f)]; };
    auto fullCover = 0.0f;

    for (int line = 0; line < linesPerColumn; ++line)
        fullCover += Crossing { 0.0f, 1.0f, 0, 0 }.Cover (0);

    const auto fullShade = shadeOf (fullCover);
    size_t firstNear = 0;

    for (int column = 0; column < width; ++column)
    {
        int top = height, bottom = -1;
        std::array<Crossing, linesPerColumn> crossings {};
        int fullTop = 0, fullBottom = height - 1; ///< The rows that every line covers whole, which need no sum.

        for (int line = 0; line < linesPerColumn; ++line)
        {
            const auto x = (float) column + ((float) line + 0.5f) / (float) linesPerColumn;

            // No piece of a segment reaches further right than half the thickness past its right end.
            while (firstNear < pieces.size() && points[firstNear / 3 + 1].x + half < x)
                firstNear += 3;

            // The pieces that one vertical line meets touch or overlap, but for slivers inside the sharpest turns.
            auto low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();

            for (auto piece = firstNear; piece < pieces.size() && points[piece / 3].x - half <= x; ++piece)
            {
                if (pieces[piece].left <= x && x <= pieces[piece].right)
                {
                    const auto span = pieces[piece].Across (x);
                    low = std::min (low, span.getStart());
                    high = std::max (high, span.getEnd());
                }
            }

            if (high <= low)
            {
                fullBottom = -1;
                continue;
            }

            auto& crossing = crossings[(size_t) line];
            crossing = { low, high, std::max (rowAt (low), 0), std::min (rowAt (high), height - 1) };
            // Only rows that the line's share reaches, and that lie wholly between its ends as the share measures
            // them, where an end that is not a number leaves the row's own edge.
            fullTop = std::max (fullTop, crossing.first);
            fullBottom = std::min (fullBottom, crossing.last);

            if (low > (float) fullTop)
                fullTop = low > (float) height ? height : (int) std::ceil (low);

            if (high - 1.0f < (float) fullBottom)
                fullBottom = high < 1.0f ? -1 : (int) std::floor (high - 1.0f);
            top = std::min (top, crossing.first);
            bottom = std::max (bottom, crossing.last);
        }

        // The lines' shares of a row are added in their order, so that a row comes out the same shade however its
        // lines meet it.
        const auto shadeAt = [&] (int row)
        {
            auto cover = 0.0f;

            for (const auto& crossing : crossings)
                cover += crossing.Cover (row);

            return shadeOf (cover);
        };

        for (int row = top; row <= bottom; ++row)
        {
            const bool isFull = row >= fullTop && row <= fullBottom;
            *reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (column, row)) =
                isFull ? fullShade : shadeAt (row);
        }
    }
}
