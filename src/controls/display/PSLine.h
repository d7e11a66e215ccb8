#pragma once

#include "controls/framework/DisplayControl.h"

/** A straight line or an arrow. Its bounds follow from its ends, which are in its parent's pixels. */
class PSLine final : public DisplayControl
{
public:
    explicit PSLine (PSCore* instance);

    void SetLineColor (juce::Colour newColour);
    void SetLineThickness (float pixels);
    void SetStart (juce::Point<int> point) { SetEnds (point, end); }
    void SetEnd (juce::Point<int> point) { SetEnds (start, point); }
    void SetEnds (juce::Point<int> newStart, juce::Point<int> newEnd);
    void SetHasArrow (bool shouldHaveArrow);
    void SetArrowWidth (float pixels);
    void SetArrowLength (float pixels);

    void paint (juce::Graphics& g) override;
    void GetResourcesUsed (juce::Array<PanelResource*>&) override {}

private:
    void UpdateMargin();
    void UpdateSizeAndPosition();

    juce::Colour colour { 0xffa5a5a5 };
    float thickness = 0.0f;
    juce::Point<int> start, end;
    bool hasArrow = false;
    float arrowWidth = 0.0f;
    float arrowLength = 0.0f;
    float margin = 0.0f; ///< Between the ends and the bounds.
};
