#pragma once

#include "controls/framework/PanelControl.h"
#include "controls/values/PSScrollbarLookAndFeel.h"

/** A scroll bar that tells the module where the user moved it. It has neither a place in presets nor undo. */
class PSScrollbar final : public PanelControl<juce::ScrollBar>, private juce::ScrollBar::Listener
{
public:
    PSScrollbar (PSCore* instance, bool isVerticalBar);
    ~PSScrollbar() override;

    juce::String WantsSkinType() override { return "scrollbar"; }
    bool NeedsMouseEvents() override { return true; }

    void mouseMove (const juce::MouseEvent& event) override { ForwardMouseMove (event); }
    void mouseExit (const juce::MouseEvent& event) override { ForwardMouseExit (event); }
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override { ForwardMouseDoubleClick (event); }

    PSScrollbarLookAndFeel look;

private:
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;
};
