/*
 * Shows a node in the picture for its mouse state and reports presses, drags and releases to the
 * listener, which does the moving.
 */
#include "controls/display/editors/SegmentNode.h"

SegmentNode::SegmentNode (Listener& owner, int segment, bool canMoveInY)
    : segmentIndex (segment), movesInY (canMoveInY), listener (owner)
{
    // Repaints when the mouse enters, leaves, presses or releases, so the handlers below need not
    // ask for it.
    setRepaintsOnMouseActivity (true);
}

void SegmentNode::paint (juce::Graphics& g)
{
    image.Paint (g, isMouseButtonDown() ? StateImage::pushed : isMouseOver() ? StateImage::hover : StateImage::normal);
}

void SegmentNode::mouseDown (const juce::MouseEvent&)
{
    listener.OnNodeMouseDown (this);
}

void SegmentNode::mouseDrag (const juce::MouseEvent& event)
{
    // Given on the screen, because the node moves during the drag and its own coordinates move
    // with it.
    listener.OnSegmentNodeDragged (this, localPointToGlobal (event.mouseDownPosition).roundToInt(),
                                   localPointToGlobal (event.position).roundToInt(), false);
}

void SegmentNode::mouseUp (const juce::MouseEvent& event)
{
    listener.OnSegmentNodeDragged (this, localPointToGlobal (event.mouseDownPosition).roundToInt(),
                                   localPointToGlobal (event.position).roundToInt(), true);
}
