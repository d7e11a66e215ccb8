/*
 * Paints the curve control from back to front: the background, a dashed straight line between the
 * end points, the curve, the border and last the handles. The mouse state picks the colours of the
 * first four, while each handle has a fixed colour of its own. MakeCurvePath builds the curve
 * afresh for a paint, from the same drawn points that the dashed line uses.
 */
#include "controls/display/editors/PSCurveControl.h"

namespace
{
constexpr std::array dashLengths { 5.0f, 5.0f };
}

juce::Path PSCurveControl::MakeCurvePath() const
{
    juce::Path path;
    path.startNewSubPath (GetDrawnStart());

    if (IsCubic())
        path.cubicTo (GetDrawnControlPoint1(), GetDrawnControlPoint2(), GetDrawnEnd());
    else
        path.quadraticTo (GetDrawnControlPoint1(), GetDrawnEnd());

    return path;
}

void PSCurveControl::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    // Without a positive radius the corners count as square, for the background and the border
    // alike.
    const bool rounded = roundedCorners && cornerRadius > 0.0f;
    const juce::Line straight (GetDrawnStart(), GetDrawnEnd());

    g.setColour (backgroundColours[mouseState]);

    if (rounded)
        g.fillRoundedRectangle (area, cornerRadius);
    else
        g.fillAll();

    g.setColour (dottedLineColours[mouseState]);
    g.drawDashedLine (straight, dashLengths.data(), (int) dashLengths.size(), curveThickness);
    g.setColour (curveColours[mouseState]);

    // A curve that snaps straight is drawn as a solid line right over the dashes.
    if (SnapsStraight())
        g.drawLine (straight, curveThickness);
    else
        g.strokePath (MakeCurvePath(), juce::PathStrokeType (curveThickness));

    g.setColour (borderColours[mouseState]);

    if (borderSize > 0.0f && rounded)
        g.drawRoundedRectangle (area, cornerRadius, borderSize);
    else if (borderSize > 0.0f)
        g.drawRect (area, borderSize);

    if (ShowsHandles())
        PaintHandles (g);
}

void PSCurveControl::PaintHandles (juce::Graphics& g) const
{
    // Where handles overlap, the later ones cover the earlier, so the second control point ends up
    // on top.
    for (const auto& [part, colour] : { std::pair (TCurveHitType::startPoint, startPointColour),
                                        { TCurveHitType::endPoint, endPointColour },
                                        { TCurveHitType::controlPoint1, controlPoint1Colour },
                                        { TCurveHitType::controlPoint2, controlPoint2Colour } })
    {
        if (HasHandle (part))
        {
            g.setColour (colour);
            g.drawRect (GetHandleBox (part));
        }
    }
}
