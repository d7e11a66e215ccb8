#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

class PSSound;

/** What an instance's sample players share: the audio formats, the waveform cache and the list of those that play.

    The players that play are the mixer's inputs, but the host never pulls it: the module reads each player itself.
*/
class PSSoundManager final : public juce::MixerAudioSource
{
public:
    /** Reads the cache file, which the destructor writes. */
    PSSoundManager();
    ~PSSoundManager() override;

    static juce::String GetThumbnailCacheFileLocation();

    /** Any thread, as are the two that follow. */
    bool IsPlaying (PSSound& sound) const { return playing.contains (&sound); }
    void AddPlaying (PSSound& sound);

    /** False when it was not playing. */
    bool RemovePlaying (PSSound& sound);

    /** Held while a sound starts or stops. The mixer's lock is taken inside it. */
    const juce::CriticalSection& GetPlayingLock() const { return playing.getLock(); }

    static constexpr int maxThumbnails = 1000;

    juce::AudioFormatManager formats;
    juce::AudioThumbnailCache thumbnailCache { maxThumbnails };

private:
    /** A sound stops before it is destroyed. */
    juce::Array<PSSound*, juce::CriticalSection> playing;
};
