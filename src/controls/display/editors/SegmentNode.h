#pragma once

#include "controls/framework/StateImage.h"

/** A handle on the end of an envelope's segment. It moves in x, and perhaps in y. */
class SegmentNode final : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The positions are on the screen. */
        virtual void OnSegmentNodeDragged (SegmentNode* node, juce::Point<int> pressed, juce::Point<int> current,
                                           bool finished) = 0;
        virtual void OnNodeMouseDown (SegmentNode* node) = 0;
    };

    SegmentNode (Listener& owner, int segment, bool canMoveInY);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    const int segmentIndex;
    const bool movesInY;
    StateImage image { this };

private:
    Listener& listener;
};
