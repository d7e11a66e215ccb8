#pragma once

#include "controls/framework/StateImage.h"
#include "toolbar/ColorSquare.h"

/** A round swatch, whose random colour is shown as a wheel of five colours. */
class ColorCircle final : public ColorSquare
{
public:
    ColorCircle();

    void paint (juce::Graphics& g) override;

    StateImage randomSymbol { this };
};
