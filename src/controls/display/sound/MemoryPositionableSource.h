#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Samples in memory. One thread reads; any may move the position or switch the looping meanwhile. */
class MemoryPositionableSource final : public juce::PositionableAudioSource
{
public:
    explicit MemoryPositionableSource (juce::AudioBuffer<float>&& data) : samples (std::move (data)) {}

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}

    /** The last stored channel also fills those that follow. Past the end nothing is written. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    void setNextReadPosition (juce::int64 newPosition) override { position = (int) newPosition; }
    juce::int64 getNextReadPosition() const override;
    juce::int64 getTotalLength() const override { return samples.getNumSamples(); }
    bool isLooping() const override { return looping; }
    void setLooping (bool shouldLoop) override { looping = shouldLoop; }

private:
    const juce::AudioBuffer<float> samples;
    std::atomic<int> position { 0 };
    std::atomic<bool> looping { false };
};
