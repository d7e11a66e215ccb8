#pragma once

#include "controls/display/sound/MemoryPositionableSource.h"
#include "controls/framework/PSComponent.h"

#include <juce_audio_formats/juce_audio_formats.h>

class PSSoundManager;

/** A sound in memory that the module reads, resampled to its own rate. It is registered like a control, but not shown.

    Any thread, but the module must not load a sound while it reads it. Lengths and offsets are in output samples:
    samples as ReadSamples delivers them.
*/
class PSSound : public PSComponent, public juce::AudioSource, public juce::Timer, public juce::ActionBroadcaster
{
public:
    static constexpr auto playedMessage = "sound_played";
    static constexpr auto stoppedMessage = "sound_stopped";

    explicit PSSound (PSCore* instance) : PSComponent (instance, nullptr) {}
    ~PSSound() override;

    void Destroy() override { Free(); }

    //==================================================================================================================
    // Each load first stops and empties the sound, and decodes all of it, so that reading needs no disk and no decoder.

    bool LoadFromMemory (juce::MemoryBlock encoded);
    bool LoadFromFile (const juce::File& file);
    bool LoadFromResource (const juce::String& resourceName);
    virtual bool LoadAudioData (const juce::AudioSourceChannelInfo& data, int dataSampleRate, int outputSampleRate);
    void CleanUp();

    /** UTF-8 that lasts until the next call, or null. */
    const char* GetMetaDataValue (const juce::String& key);
    bool IsStereo() const { return stereo; }

    //==================================================================================================================
    // Reading

    /** Answers how many samples it wrote. Allocates nothing. Without a right buffer it reads the first channel. */
    int ReadSamples (int count, float* left, float* right);

    int GetNumSamples() const;
    int GetCurrentOffset() const;
    bool SeekTo (int offset);
    bool IsLooping() const;
    void SetLooping (bool shouldLoop);

    double GetOutputSampleRate() const;
    void SetOutputSampleRate (double rate);
    void SetResampling (bool on) { resampling = on; }

    /** The resampler's buffers are made at the load, and serve any block size. These only make it start afresh. */
    void prepareToPlay (int, double) override { resamplerIsStale = true; }
    void releaseResources() override { resamplerIsStale = true; }
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    //==================================================================================================================
    // Playing is a state that the module sets and asks for. It makes no sound.

    bool IsPlaying();
    virtual void Play (bool shouldDeleteWhenStopped);
    virtual void Stop();
    void timerCallback() override;

protected:
    virtual bool CreateReaderForStream (std::unique_ptr<juce::MemoryInputStream>& stream);
    virtual bool CreateReaderForFile (const juce::File& file);

    /** Before the module hears of the stop. */
    virtual void OnStopped() {}

    /** The samples and their rate of a sound decoded here rather than by a reader, for a waveform to be drawn from. */
    virtual void OnDecoded (const juce::AudioBuffer<float>&, double) {}

    /** Stops the timer, unless the sound plays. True if it did. */
    bool StopTimerIfIdle();
    PSSoundManager& GetManager() const;

    std::unique_ptr<juce::AudioFormatReader> reader; ///< Only during a load.
    ResourceUse resource;

private:
    /** Source samples that the resampler holds, and so the most that one output sample may stand for. */
    static constexpr int resamplerCapacity = 1024;

    static bool IsUsableRatio (double value) { return value > 0.0 && value <= resamplerCapacity; }

    bool Decode (juce::MemoryBlock encoded);
    bool AcceptReader (juce::AudioFormatReader* newReader);
    /** A Vorbis stream, given its bytes, is decoded straight through, and never by the reader. */
    bool OnLoadPrep (const void* vorbis = nullptr, size_t vorbisSize = 0);
    void Install (juce::AudioBuffer<float>&& samples, double samplesRate, double outputRate);

    bool IsLoaded() const;
    double GetSourceSamplesPerOutputSample() const { return resampling ? ratio.load() : 1.0; }
    int ToOutputSamples (juce::int64 sourceSamples) const;
    void Announce (const char* message, int event);

    /** Held while the source is replaced, and by all that use it except the reading itself. */
    juce::CriticalSection sourceLock;
    std::unique_ptr<MemoryPositionableSource> source;
    std::unique_ptr<juce::ResamplingAudioSource> resampler; ///< Once it is set up, only the reading thread touches it.
    std::atomic<bool> resamplerIsStale { false };           ///< What it has read ahead is no longer what comes next.

    std::atomic<double> sampleRate { 48000.0 };
    std::atomic<double> ratio { 1.0 };
    std::atomic<bool> resampling { true };
    std::atomic<bool> stereo { true };
    std::atomic<bool> wasDecoded { false }; ///< As against given as raw samples.
    std::atomic<bool> deleteWhenStopped { false };

    juce::StringPairArray metadata;
    juce::String metadataValue;
};
