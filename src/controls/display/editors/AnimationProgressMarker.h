#pragma once

#include "controls/framework/StateImage.h"

/** The picture that shows how far the module's envelope has run. */
class AnimationProgressMarker final : public juce::Component
{
public:
    AnimationProgressMarker() { setInterceptsMouseClicks (false, false); }

    void paint (juce::Graphics& g) override { image.Paint (g, StateImage::normal); }

    StateImage image { this };
};
