#include "controls/display/sound/PSSound.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "controls/display/sound/PSSoundManager.h"
#include "controls/display/sound/StraightVorbis.h"

namespace
{
constexpr int numOutputChannels = 2;

/** Three quarters of an hour at 48 kHz, and a gigabyte in stereo. A damaged header can claim far more. */
constexpr juce::int64 maxSamples = 1 << 27;

/** Vorbis packs a second of stereo into well over a kilobyte, so that a larger file holds more than the samples allow.
 */
constexpr juce::int64 largestVorbisFile = maxSamples;
}

void PSSound::CleanUp()
{
    if (IsPlaying())
    {
        deleteWhenStopped = false;
        Stop();
    }

    // Freed outside the lock.
    decltype (source) oldSource;
    decltype (resampler) oldResampler;
    {
        const juce::ScopedLock scope (sourceLock);
        oldSource.swap (source);
        oldResampler.swap (resampler);
    }

    reader.reset();
    resource = {};
    metadata.clear();
    wasDecoded = false;
}

bool PSSound::LoadFromMemory (juce::MemoryBlock encoded)
{
    CleanUp();
    return Decode (std::move (encoded));
}

bool PSSound::LoadFromFile (const juce::File& file)
{
    CleanUp();

    // A Vorbis file is decoded from memory, straight through, which takes no more memory than its samples do.
    if (juce::FileInputStream stream (file); stream.openedOk())
        if (char magic[4] {}; stream.read (magic, 4) == 4 && IsOggData (magic, 4))
            if (juce::MemoryBlock encoded; file.getSize() <= largestVorbisFile && file.loadFileAsData (encoded))
                return Decode (std::move (encoded));

    return CreateReaderForFile (file) && OnLoadPrep();
}

bool PSSound::LoadFromResource (const juce::String& resourceName)
{
    CleanUp();

    if (const auto* panel = GetPanel(); panel != nullptr && GetModule() != nullptr)
        resource = ResourceUse (panel->GetRezID (resourceName, "audio"));

    if (resource && Decode (resource->data))
        return true;

    CleanUp();
    return false;
}

bool PSSound::LoadAudioData (const juce::AudioSourceChannelInfo& data, int dataSampleRate, int outputSampleRate)
{
    CleanUp();

    if (! IsUsableRatio ((double) dataSampleRate / outputSampleRate))
        return false;

    juce::AudioBuffer<float> samples (data.buffer->getNumChannels(), data.numSamples);

    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        samples.copyFrom (channel, 0, *data.buffer, channel, 0, data.numSamples);

    Install (std::move (samples), dataSampleRate, outputSampleRate);
    return true;
}

bool PSSound::Decode (juce::MemoryBlock encoded)
{
    const auto vorbis = IsOggData (encoded.getData(), encoded.getSize()) ? std::optional (encoded) : std::nullopt;
    auto stream = std::make_unique<juce::MemoryInputStream> (std::move (encoded));
    return CreateReaderForStream (stream) && OnLoadPrep (vorbis ? &*vorbis : nullptr);
}

bool PSSound::CreateReaderForStream (std::unique_ptr<juce::MemoryInputStream>& stream)
{
    return AcceptReader (GetManager().formats.createReaderFor (std::move (stream)));
}

bool PSSound::CreateReaderForFile (const juce::File& file)
{
    return AcceptReader (GetManager().formats.createReaderFor (file));
}

bool PSSound::AcceptReader (juce::AudioFormatReader* newReader)
{
    reader.reset (newReader);

    if (reader != nullptr
        && (reader->numChannels == 0 || reader->lengthInSamples < 0 || reader->lengthInSamples > maxSamples
            || ! IsUsableRatio (reader->sampleRate / core->hostState.processingRate)))
        reader.reset();

    return reader != nullptr;
}

bool PSSound::OnLoadPrep (const juce::MemoryBlock* encoded)
{
    const auto decoder = std::move (reader);
    const int numChannels = std::min ((int) decoder->numChannels, numOutputChannels);
    auto straight = encoded != nullptr ? DecodeVorbisStraight (*encoded, numChannels, maxSamples) : std::nullopt;
    juce::AudioBuffer<float> samples;

    if (straight && straight->getNumChannels() == numChannels)
    {
        samples = std::move (*straight);
    }
    else
    {
        samples.setSize (numChannels, (int) decoder->lengthInSamples);
        decoder->read (&samples, 0, samples.getNumSamples(), 0, true, true);
    }

    stereo = decoder->numChannels == 2;
    metadata = decoder->metadataValues;
    wasDecoded = true;
    Install (std::move (samples), decoder->sampleRate, core->hostState.processingRate);
    return true;
}

void PSSound::Install (juce::AudioBuffer<float>&& samples, double samplesRate, double outputRate)
{
    auto newSource = std::make_unique<MemoryPositionableSource> (std::move (samples));
    auto newResampler = std::make_unique<juce::ResamplingAudioSource> (newSource.get(), false, numOutputChannels);
    newResampler->prepareToPlay (resamplerCapacity, outputRate);

    const juce::ScopedLock scope (sourceLock);
    resampler = std::move (newResampler);
    source = std::move (newSource);
    sampleRate = samplesRate;
    ratio = samplesRate / outputRate;
}

const char* PSSound::GetMetaDataValue (const juce::String& key)
{
    if (metadata.size() == 0)
        return nullptr;

    metadataValue = metadata[key];
    return metadataValue.isNotEmpty() ? metadataValue.toRawUTF8() : nullptr;
}
