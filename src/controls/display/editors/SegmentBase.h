#pragma once

#include <juce_graphics/juce_graphics.h>

/** Which of a segment's colours and thicknesses is meant. Envelopes are drawn in the first. */
enum TSegmentColorStates : size_t
{
    segmentNormal,
    numSegmentColorStates = 5
};

/** One stretch of an envelope. */
class SegmentBase
{
public:
    virtual ~SegmentBase() = default;
    virtual void paint (juce::Graphics& g, TSegmentColorStates state) = 0;
};
