#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class GuiManager;
class PSCore;
class PspluginAudioProcessor;

/** Shows the instance's interface, scaled to its own width. The interface outlives it. */
class PspluginAudioProcessorEditor final : public juce::AudioProcessorEditor, private juce::ActionListener
{
public:
    explicit PspluginAudioProcessorEditor (PspluginAudioProcessor& owner);
    ~PspluginAudioProcessorEditor() override;

    /** Scales the interface, and tells the module the editor's size. */
    void SetScale (float scale, bool = false);

    /** Fixes the aspect ratio and the size limits to the interface's natural size. */
    void UpdateSizeConstraints();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    double GetFirstZoom();

    /** A standalone window that was given another shape than the panel's takes the panel's proportions again. */
    void KeepProportions (float byWidth, float byHeight);
    void actionListenerCallback (const juce::String& message) override;

    PSCore& core;
    GuiManager& gui;

    /** The size at the previous layout, to tell which side a resize moved. */
    juce::Rectangle<int> lastSize;
};
