#include "Instance.h"
#include "Target.h"

MEASUREMENT (SamplePlayers)
{
    constexpr int numSounds = 32, sourceRate = 44100, outputRate = 48000;

    const TemporaryFolders folders;
    Instance instance;
    instance.Start();
    auto& host = instance.host();

    std::vector<float> noise (sourceRate);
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

        for (int i = 0; i < outputRate; ++i)
            for (const auto sound : sounds)
                host.ModuleSound_ReadSamples (sound, 1, &left, &right);
    };

    ReportAtMost ("32 resampled stereo sounds, read sample by sample", 100.0 * FastestOf (9, readOneSecond), 25.0,
                  "% of real time");
}
