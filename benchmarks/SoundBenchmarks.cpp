/*
 * Measures the processor time of 32 looping sounds that are resampled from 44,100 to 48,000 Hz,
 * and the peak memory of loading a long Ogg Vorbis file. Both measurements start an Instance over
 * temporary folders and call the ModuleSound functions of its host. The memory figures come from
 * /proc/self, so they need Linux.
 */
#include "Instance.h"
#include "Target.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <fstream>
#include <malloc.h>

MEASUREMENT (SamplePlayers)
{
    constexpr int numSounds = 32, sourceRate = 44100, outputRate = 48000;

    const TemporaryFolders folders;
    Instance instance;
    instance.Start();
    auto& host = instance.host();

    std::vector<float> noise (sourceRate);
    // The fixed seed gives the same noise at every run.
    std::generate (noise.begin(), noise.end(), [random = juce::Random (1)]() mutable { return random.nextFloat(); });
    std::vector<Handle> sounds;

    for (int i = 0; i < numSounds; ++i)
    {
        sounds.push_back (host.ModuleSound_CreateSoundObject (nullptr));
        host.ModuleSound_LoadAudioData (sounds.back(), noise.data(), noise.data(), sourceRate, sourceRate);
        host.ModuleSound_SetLooping (sounds.back(), true);
    }

    const auto readOneSecond = [&]
    {
        float left = 0.0f, right = 0.0f;

        // One run makes 48,000 x 32 = 1,536,000 calls, each for a single frame.
        for (int i = 0; i < outputRate; ++i)
            for (const auto sound : sounds)
                host.ModuleSound_ReadSamples (sound, 1, &left, &right);
    };

    // The work yields one second of sound, so 0.1 s spent on it is 10 % of real time.
    ReportAtMost ("32 resampled stereo sounds, read sample by sample", 100.0 * FastestOf (9, readOneSecond), 25.0,
                  "% of real time");
}

namespace
{
// The field is matched as a whole word, colon included, and the number after it is in kilobytes:
// 2048 gives 2.0. A field that is not found gives 0.
double StatusMegabytes (const char* field)
{
    std::ifstream status ("/proc/self/status");
    double kilobytes = 0.0;

    for (std::string word; status >> word;)
        if (word == field)
            status >> kilobytes;

    return kilobytes / 1024.0;
}

/** A stereo chord of that many frames, as Ogg Vorbis. */
juce::MemoryBlock LongVorbis (int rate, int numFrames)
{
    juce::AudioBuffer<float> samples (2, numFrames);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numFrames; ++i)
            samples.setSample (
                channel, i,
                0.4f * (float) std::sin (juce::MathConstants<double>::twoPi * (220 + 110 * channel) * i / rate));

    juce::OggVorbisAudioFormat format;
    juce::MemoryBlock bytes;
    // The writer owns the stream and is a temporary, so the end of this statement finishes the
    // file and leaves the bytes complete for the return.
    juce::rawToUniquePtr (format.createWriterFor (new juce::MemoryOutputStream (bytes, false), rate, 2, 16, {}, 4))
        ->writeFromAudioSampleBuffer (samples, 0, numFrames);
    return bytes;
}
}

MEASUREMENT (VorbisDecoding)
{
    constexpr int rate = 44100, numFrames = 120 * rate;
    const auto encoded = LongVorbis (rate, numFrames);

    const TemporaryFolders folders;
    Instance instance;
    instance.Start();
    auto& host = instance.host();
    const auto sound = host.ModuleSound_CreateSoundObject (nullptr);

    // Memory that earlier measurements freed but the allocator kept would be used again unseen.
    malloc_trim (0);
    // The peak since the counter was set back, beyond what was resident before the load.
    std::ofstream ("/proc/self/clear_refs") << "5";
    // The stream above was a temporary too, so its write has reached the kernel before this line
    // reads the starting point.
    const auto before = StatusMegabytes ("VmRSS:");

    if (! host.ModuleSound_LoadFromMemory (sound, static_cast<const char*> (encoded.getData()),
                                           (int) encoded.getSize()))
        std::abort();

    const auto peak = StatusMegabytes ("VmHWM:") - before;
    // Two channels of 5,292,000 frames at 4 bytes each are about 40.4 MiB, so the limit of 1.5
    // allows a peak of about 60.6 MiB.
    const auto decoded = 2.0 * numFrames * sizeof (float) / (1024.0 * 1024.0);
    ReportAtMost (juce::String::formatted ("Peak memory of loading two minutes of stereo Ogg Vorbis, against its "
                                           "samples (%.0f MiB, %.0f MiB)",
                                           peak, decoded)
                      .toStdString(),
                  peak / decoded, 1.5, "x");
}
