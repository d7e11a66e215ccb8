#pragma once

#include "toolbar/CustomToolbarButton.h"

/** The cart, with a badge for the number of products in it while there are any. */
class ShoppingCartButton final : public CustomToolbarButton
{
public:
    ShoppingCartButton();

    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;

    int cartCount = 0;
};
