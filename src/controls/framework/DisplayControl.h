/*
 * Hands the framework's mouse callbacks on to the Forward methods of the control base, which
 * decide whether the module hears of them, and keeps no state of its own.
 */
#pragma once

#include "controls/framework/PanelControl.h"

/** A control that does nothing with the mouse but tell the module of it. */
class DisplayControl : public PanelControl<juce::Component>
{
public:
    explicit DisplayControl (PSCore* instance) : PanelControl (instance) {}

    void mouseMove (const juce::MouseEvent& event) override { ForwardMouseMove (event); }
    /* A drag is reported as a move, so positions keep coming while a button is down. */
    void mouseDrag (const juce::MouseEvent& event) override { ForwardMouseMove (event); }
    void mouseExit (const juce::MouseEvent& event) override { ForwardMouseExit (event); }
    void mouseDown (const juce::MouseEvent& event) override { ForwardMouseDown (event); }
    void mouseUp (const juce::MouseEvent& event) override { ForwardMouseUp (event); }
    void mouseDoubleClick (const juce::MouseEvent& event) override { ForwardMouseDoubleClick (event); }
};
