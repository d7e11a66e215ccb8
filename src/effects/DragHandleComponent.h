#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PSEffectModule;

/** The strip along the top of an effect's panel by which the user drags the effect to another slot. It paints nothing.
 */
class DragHandleComponent final : public juce::Component
{
public:
    explicit DragHandleComponent (PSEffectModule& owner);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** Lays the strip out over the top of the panel, whose width it takes. */
    void resized() override;

    static constexpr int handleHeight = 20;

private:
    PSEffectModule& effectModule;
};
