#pragma once

#include "controls/framework/DisplayControl.h"

/** An area whose picture is asked of the module's object at every paint. */
class PSCanvas final : public DisplayControl
{
public:
    PSCanvas (PSCore* instance, int width, int height);
    ~PSCanvas() override;

    /** The canvas is then laid out at twice its size, from the next SetSize and SetPosition, and drawn at half. */
    void SetHighDensity (bool on);

    void SetPosition (int x, int y) override;
    void SetSize (int width, int height) override;

    void paint (juce::Graphics& g) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

private:
    class AmongControls;

    /** True when the picture hides all that lies below it, and the parent's paint may leave that out. */
    bool Covers (const juce::Image* picture) const;
    void PaintWhatLiesBelow (juce::Graphics& g);

    std::atomic<int> density { 1 }; ///< Canvas pixels to one of the panel.
    bool isAmongControls = false;   ///< While the parent paints it, after what lies below it.
    bool isClaiming = false;        ///< While the paint sets the opacity that the next paint relies on.
};
