#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The picture on a panel that has no module. Its stars pulse; while it is busy they turn and the ground moves. */
class EightiesAnimation final : public juce::Component, public juce::MultiTimer
{
public:
    static constexpr int timerId = 5000;
    static constexpr int timerInterval = 60;

    EightiesAnimation();

    /** Loads the four pictures. False when one is missing; then nothing is drawn. */
    bool Init();

    void timerCallback (int id) override;
    void paint (juce::Graphics& g) override;
    void parentSizeChanged() override { setSize (getParentWidth(), getParentHeight()); }

    bool bLoaded = false;
    bool bFading = false;
    bool bRotating = false;

private:
    bool HasLayers() const { return backgroundLayer && groundLayer && starLayer && centrePieceLayer; }
    void PaintStars (juce::Graphics& g, float horizon) const;
    void PaintGridRows (juce::Graphics& g, float horizon) const;

    std::shared_ptr<const juce::Drawable> backgroundLayer, groundLayer, starLayer, centrePieceLayer;

    int gridTick = 0;
    float phase = 0.0f; ///< Radians.
    float starRadians = 0.0f;
    float starOpacity = 1.0f;
};
