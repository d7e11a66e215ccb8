#pragma once

#include "controls/display/sound/PSSound.h"

#include <juce_audio_utils/juce_audio_utils.h>

/** A sample player that shows its first channel and how far it has been read. A click moves the read position.

    The player's operations are for any thread. The waveform is made, drawn and freed on the message thread.
*/
class PSSoundView final : public PSSound, public juce::Component
{
public:
    /** The resolution is the length of sound that one sample of the waveform stands for. */
    PSSoundView (PSCore* instance, bool clickable, int resolutionMs);
    ~PSSoundView() override;

    bool LoadAudioData (const juce::AudioSourceChannelInfo& data, int dataSampleRate, int outputSampleRate) override;

    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

    juce::Colour playedColour { 0xfffde613 };
    juce::Colour unplayedColour { 0xffa6a6a6 };
    juce::Colour backgroundColour { 0xff000000 };
    juce::Colour playIndicatorColour { 0xfffde613 };

private:
    /** What a load leaves for the waveform: a reader with its cache key, or else raw samples. */
    struct Recording
    {
        double sampleRate = 0.0;
        std::unique_ptr<juce::AudioFormatReader> reader {};
        juce::int64 cacheKey = 0;
        juce::AudioBuffer<float> samples {};
    };

    bool CreateReaderForStream (std::unique_ptr<juce::MemoryInputStream>& stream) override;
    bool CreateReaderForFile (const juce::File& file) override;
    void OnStopped() override { KeepRepainting(); }
    void OnDecoded (const juce::AudioBuffer<float>& samples, double samplesRate) override;

    void ShowEncoded (juce::AudioFormatReader* secondReader, const juce::String& identity);
    void Show (Recording recording);
    void MakeThumbnail();
    void KeepRepainting();
    void DrawWaveform (juce::Graphics& g, juce::Colour colour) const;

    const int thumbnailResolutionMs;
    std::unique_ptr<juce::AudioThumbnail> thumbnail; ///< A failed load leaves it.

    juce::SpinLock pendingLock;
    std::unique_ptr<Recording> pending;
};
