/*
 * Turns the segments' values into points in pixels, which the outline, the nodes and the marker
 * follow. UpdateSegments does this in a fixed order: first the insets, then the chain of segments,
 * each starting where the one before led, and then all that depends on their points. A change of
 * size, values or node picture has to end there to be seen. The paint strokes the finished
 * outline, and keeps the result until the outline, the thickness or the scale changes.
 */
#include "controls/display/editors/PSGuiEnvelope.h"

#include "support/Log.h"

namespace
{
constexpr auto pictureSection = "node";

/** A value far outside its range is laid out far outside the control, but still where a pixel can be counted. */
float ToPixel (double position)
{
    // A NaN comes out as -1000000, since fmax answers with its other operand.
    constexpr double farthest = 1.0e6;
    return (float) std::fmin (std::fmax (position, -farthest), farthest);
}

void SizeToPicture (juce::Component& component, const StateImage& image)
{
    // An image without a size still leaves the component one pixel wide and high. Setting the same
    // size again does not repaint, so a new picture of equal size needs the call below.
    component.setSize (std::max (image.GetWidth(), 1), std::max (image.GetHeight(), 1));
    component.repaint();
}
}

PSGuiEnvelope::PSGuiEnvelope (PSCore* instance) : PanelControl (instance)
{
    addChildComponent (marker);
}

LineSegment& PSGuiEnvelope::AddLine (const juce::Uuid& identifier)
{
    // The array holds pointers, so the returned reference stays good when more segments are added.
    auto& segment = *segments.add (std::make_unique<LineSegment>());
    segment.identifier = identifier;
    segment.colours = segmentColours;
    segment.thicknesses.fill (segmentThickness);
    return segment;
}

void PSGuiEnvelope::AddNode (int segmentIndex, bool movesInY)
{
    // PlaceNodes and the drag handlers use a node's segment without a check, so no node may be
    // made without one.
    if (GetSegment (segmentIndex) == nullptr)
        return;

    auto& node = *nodes.add (std::make_unique<SegmentNode> (*this, segmentIndex, movesInY));
    addChildComponent (node);
    node.setVisible (nodesShown);

    if (nodesShown)
        UpdateSegments();
}

void PSGuiEnvelope::ShowNodes (bool show)
{
    if (std::exchange (nodesShown, show) == show)
        return;

    for (auto* node : nodes)
        node->setVisible (show);

    // Hidden nodes are not moved by a layout, so they have to be put in place when they appear.
    UpdateSegments();
}

void PSGuiEnvelope::SetSegmentColour (juce::Colour colour)
{
    segmentColours[segmentNormal] = colour;

    for (auto* segment : segments)
        segment->colours[segmentNormal] = colour;
}

void PSGuiEnvelope::SetSegmentThickness (float thickness)
{
    // Kept for the segments that AddLine makes later.
    segmentThickness = thickness;

    for (auto* segment : segments)
        segment->thicknesses.fill (thickness);

    repaint();
}

bool PSGuiEnvelope::LoadPicture (const juce::Uuid& id, juce::Uuid& lastID, StateImage& image)
{
    // The id is remembered even if the load then fails, so asking for the same missing skin again
    // neither searches nor logs a second time.
    if (std::exchange (lastID, id) == id)
        return false;

    if (! LoadSkin (id) || skin.GetID() != id)
    {
        Log ("Skin: " + DescribeForLog() + " has no picture, as the resources have no skin with the id "
             + id.toString());
        return false;
    }

    image.Load (skin, pictureSection);
    ReportSkinProblems ("of the id " + id.toString());
    return true;
}

void PSGuiEnvelope::SetNodeSkin (const juce::Uuid& id)
{
    if (! LoadPicture (id, nodeSkinID, nodeImage))
        return;

    for (auto* node : nodes)
    {
        node->image.Copy (nodeImage);
        SizeToPicture (*node, nodeImage);
    }

    UpdateSegments();
}

void PSGuiEnvelope::SetMarkerSkin (const juce::Uuid& id)
{
    if (LoadPicture (id, markerSkinID, marker.image))
        SizeToPicture (marker, marker.image);
}

void PSGuiEnvelope::UpdateInsets()
{
    juce::Rectangle<int> largest;

    // The insets fit the largest node picture of any state in either set. Without nodes they are
    // all 0.
    for (int state = StateImage::normal; state <= StateImage::mask && ! nodes.isEmpty(); ++state)
        for (const bool firstSet : { true, false })
            if (const auto& picture = nodeImage.GetDrawing ((StateImage::ImageState) state, firstSet))
                largest = largest.getUnion (picture->GetBounds().withZeroOrigin().toNearestInt());

    // The smaller half goes to the top and the left: a picture 9 pixels high gives 4 above and 5
    // below. PlaceNodes subtracts these halves to centre a node on its point.
    const int top = largest.getHeight() / 2, left = largest.getWidth() / 2;
    insets = { top, left, largest.getHeight() - top, largest.getWidth() - left };
}

float PSGuiEnvelope::LayOutTime (LineSegment& segment) const
{
    // With 400 pixels between the insets, a share of 25 gives 100. An unskewed time at the
    // fraction 0.5 then ends 50 pixels after the start, while a skewed one is spread over the 99
    // pixels between the limits. The limits are kept in the segment, as a drag is clipped to them.
    const int width = segment.widthShare * (getWidth() - insets.getLeftAndRight()) / 100;
    auto& time = segment.time;
    time.limits = { segment.start.x, segment.start.x + (float) (width - 1) };

    return ToPixel (segment.start.x
                    + (time.IsSkewed() && ! time.limits.isEmpty() ? time.limits.getLength() * time.GetSkewedFraction()
                                                                  : width * time.GetFraction()));
}

float PSGuiEnvelope::LayOutLevel (LineSegment& segment) const
{
    const int height = getHeight() - insets.getTopAndBottom();
    auto& level = segment.level;
    level.limits = { (float) insets.getTop(), (float) (insets.getTop() + height) };

    // Pixels count downwards, so the fraction is turned over: with a top inset of 5 and a height
    // of 100, a level at 0.25 lies at 5 + 100 * 0.75 = 80.
    const auto fraction = level.IsSkewed() && height > 0 ? level.GetSkewedFraction() : level.GetFraction();
    return ToPixel (insets.getTop() + height * (1.0 - fraction));
}

void PSGuiEnvelope::PlaceNodes()
{
    for (auto* node : nodes)
    {
        const auto point = GetSegment (node->segmentIndex)->end;
        // Halves are rounded to the right and downwards: 10.5 becomes 11, and -10.5 becomes -10.
        node->setTopLeftPosition ((int) std::floor (point.x + 0.5f) - insets.getLeft(),
                                  (int) std::floor (point.y + 0.5f) - insets.getTop());
    }
}

void PSGuiEnvelope::BuildOutline()
{
    outline.clear();
    // The thickness of 0 cannot match the paint's, which is at least 1, so the next paint strokes
    // the new outline.
    stroke = {};

    if (segments.isEmpty())
        return;

    outline.startNewSubPath (segments.getFirst()->start);

    for (const auto* segment : segments)
        outline.addLineSegment ({ segment->start, segment->end }, 1.0f);

    outline.closeSubPath();
}

void PSGuiEnvelope::UpdateSegments()
{
    UpdateInsets();
    // The chain starts on the bottom edge, at the left inset.
    auto point = juce::Point (insets.getLeft(), getHeight()).toFloat();

    for (auto* segment : segments)
    {
        segment->start = point;

        // A segment with an empty range keeps its old end and takes up no room: the next one
        // starts from the same point.
        if (! segment->time.IsEmpty() && ! segment->level.IsEmpty())
            point = segment->end = { LayOutTime (*segment), segment->flat ? point.y : LayOutLevel (*segment) };
    }

    if (nodesShown)
        PlaceNodes();

    BuildOutline();

    // Forced, since the line under the marker may have moved while its progress stayed the same.
    if (marker.isVisible())
        PlaceMarker (true, markerSegment, markerProgress, true);

    repaint();
}

void PSGuiEnvelope::paint (juce::Graphics& g)
{
    // The first segment's thickness and colour serve for the whole outline.
    if (const auto* first = segments.getFirst())
    {
        // As the framework strokes a path, which finds the curves' steps from the pixels' density.
        const auto thickness = std::max (first->thicknesses[segmentNormal], 1.0f);
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

        if (stroke.thickness != thickness || stroke.scale != scale)
        {
            stroke.path.clear();
            juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                .createStrokedPath (stroke.path, outline, {}, scale);
            stroke.thickness = thickness;
            stroke.scale = scale;
        }

        g.setColour (first->colours[segmentNormal]);
        g.fillPath (stroke.path);
    }
}
