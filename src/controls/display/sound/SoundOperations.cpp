/*
 * Answers a module's calls on its sounds by looking the handle up and passing the call to the
 * PSSound found. A handle that finds nothing yields false, zero or null, or the call does nothing.
 * A module creates a sound, fills it through one of the four load calls, and then reads, seeks or
 * plays it. Offsets and lengths count output samples, not those of the encoded sound.
 */
#include "controls/display/sound/PSSound.h"
#include "controls/framework/HostOperations.h"

#include <controls/ModuleSound.h>

namespace
{
constexpr int rawOutputRate = 48000;
}

Handle PSHost::ModuleSound_CreateSoundObject (ModuleSound* object)
{
    auto* panel = core.GetPanel();

    if (panel == nullptr)
        return 0;

    // It stays nameless, so that it hides no control from undo and mappings.
    auto sound = std::make_unique<PSSound> (&core);
    // Taken now, since release leaves the pointer null.
    const auto handle = sound->GetID();
    sound->SetObject (object);
    panel->AddPSComponent (sound.release());

    if (object != nullptr)
        object->SetHandle (handle);

    return handle;
}

bool PSHost::ModuleSound_LoadFromMemory (Handle handle, const char* data, int size)
{
    const auto sound = Find<PSSound> (handle);
    // A negative size is refused before the old sound is dropped; null data is loaded as an empty
    // block, which does drop it.
    return sound && size >= 0 && sound->LoadFromMemory ({ data, data != nullptr ? (size_t) size : 0 });
}

bool PSHost::ModuleSound_LoadFromFile (Handle handle, const char* path)
{
    const auto sound = Find<PSSound> (handle);
    // A relative path starts at the working directory; an absolute one is used as it is.
    return sound && sound->LoadFromFile (juce::File::getCurrentWorkingDirectory().getChildFile (FromLatin1 (path)));
}

bool PSHost::ModuleSound_LoadFromResource (Handle handle, const char* name)
{
    const auto sound = Find<PSSound> (handle);
    return sound && sound->LoadFromResource (FromLatin1 (name));
}

bool PSHost::ModuleSound_LoadAudioData (Handle handle, float* left, float* right, int numSamples, int sampleRate)
{
    const auto sound = Find<PSSound> (handle);

    if (! sound || left == nullptr || numSamples < 0)
        return false;

    // The buffer refers to the module's arrays, and the load copies them before it returns.
    // Without a right channel the left is used twice, so the sound has two channels either way.
    float* channels[] = { left, right != nullptr ? right : left };
    juce::AudioBuffer<float> samples (channels, 2, numSamples);
    return sound->LoadAudioData (juce::AudioSourceChannelInfo (samples), sampleRate, rawOutputRate);
}

const char* PSHost::ModuleSound_GetMetaDataValue (Handle handle, const char* key)
{
    const auto sound = Find<PSSound> (handle);
    // The sound owns the text, and its next lookup may replace it.
    return sound ? sound->GetMetaDataValue (FromLatin1 (key)) : nullptr;
}

int PSHost::ModuleSound_ReadSamples (Handle handle, int numSamples, float* left, float* right)
{
    const auto sound = Find<PSSound> (handle);
    return sound ? sound->ReadSamples (numSamples, left, right) : 0;
}

int PSHost::ModuleSound_NumSamples (Handle handle)
{
    const auto sound = Find<PSSound> (handle);
    return sound ? sound->GetNumSamples() : 0;
}

double PSHost::ModuleSound_SampleRate (Handle handle)
{
    const auto sound = Find<PSSound> (handle);
    return sound ? sound->GetOutputSampleRate() : 0.0;
}

void PSHost::ModuleSound_SetResampling (Handle handle, bool on)
{
    if (auto sound = Find<PSSound> (handle))
        sound->SetResampling (on);
}

bool PSHost::ModuleSound_IsStereo (Handle handle)
{
    const auto sound = Find<PSSound> (handle);
    return sound && sound->IsStereo();
}

int PSHost::ModuleSound_CurrentOffset (Handle handle)
{
    const auto sound = Find<PSSound> (handle);
    return sound ? sound->GetCurrentOffset() : 0;
}

bool PSHost::ModuleSound_SeekTo (Handle handle, int offset)
{
    const auto sound = Find<PSSound> (handle);
    // Offsets run from 0 to one below ModuleSound_NumSamples; others are refused and the position
    // stays.
    return sound && sound->SeekTo (offset);
}

bool PSHost::ModuleSound_Looping (Handle handle)
{
    const auto sound = Find<PSSound> (handle);
    return sound && sound->IsLooping();
}

void PSHost::ModuleSound_SetLooping (Handle handle, bool on)
{
    if (auto sound = Find<PSSound> (handle))
        sound->SetLooping (on);
}

bool PSHost::ModuleSound_IsPlaying (Handle handle)
{
    const auto sound = Find<PSSound> (handle);
    return sound && sound->IsPlaying();
}

void PSHost::ModuleSound_Play (Handle handle, bool deleteWhenStopped)
{
    if (auto sound = Find<PSSound> (handle))
        sound->Play (deleteWhenStopped);
}

void PSHost::ModuleSound_Stop (Handle handle)
{
    if (auto sound = Find<PSSound> (handle))
        sound->Stop();
}

void PSHost::ModuleSound_SetOutputSampleRate (Handle handle, double rate)
{
    // Takes effect on decoded sounds only, and each load sets the ratio anew, so the call has to
    // follow the load.
    if (auto sound = Find<PSSound> (handle))
        sound->SetOutputSampleRate (rate);
}
