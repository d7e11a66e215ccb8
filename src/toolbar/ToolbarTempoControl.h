#pragma once

#include "controls/framework/StateImage.h"
#include "toolbar/MyBorderToolbarItem.h"

/** The tempo of the standalone application's clock, in beats per minute: dragged up and down a beat per pixel, or
    typed after a click. Each change is reported; the toolbar gives it to the core. Message thread.
*/
class ToolbarTempoControl final : public MyBorderToolbarItem,
                                  public juce::Label::Listener,
                                  public juce::ChangeBroadcaster
{
public:
    ToolbarTempoControl();
    ~ToolbarTempoControl() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    bool getToolbarItemSizes (int depth, bool vertical, int& preferred, int& minimum, int& maximum) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override {}

    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;

    bool IsInRange (float value) const { return value >= minTempo && value <= maxTempo; }

    /** Shows a tempo without reporting it; one out of range is not taken. */
    void SetTempo (float newTempo);

    StateImage images { this };
    float minTempo = 1.0f;
    float maxTempo = 450.0f;
    float tempo = 120.0f;
    juce::Label tempoLabel;

private:
    void ShowTempo();

    bool labelHovered = false;
    bool wasDragged = false;
    float tempoAtPress = 120.0f;
};
