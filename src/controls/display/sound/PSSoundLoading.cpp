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

/** Even at its highest quality and with several channels Vorbis needs well under four bytes a frame, so that a
    larger file holds more than the samples allow. */
constexpr juce::int64 largestVorbisFile = 4 * maxSamples;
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

    // A Vorbis file is decoded from memory, straight through, which takes little more memory than its samples do, and
    // never by the framework's reader, which seeks. One too big for the samples is refused.
    if (juce::FileInputStream stream (file); stream.openedOk())
        if (char magic[4] {}; stream.read (magic, 4) == 4 && IsOggData (magic, 4))
        {
            juce::MemoryBlock encoded;
            return file.getSize() <= largestVorbisFile && file.loadFileAsData (encoded) && Decode (std::move (encoded));
        }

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
    // The stream, which the reader keeps until the load ends, holds the only copy of the bytes.
    auto stream = std::make_unique<juce::MemoryInputStream> (std::move (encoded));
    const auto* bytes = stream->getData();
    const auto size = stream->getDataSize();
    return CreateReaderForStream (stream) && OnLoadPrep (IsOggData (bytes, size) ? bytes : nullptr, size);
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

bool PSSound::OnLoadPrep (const void* vorbis, size_t vorbisSize)
{
    const auto decoder = std::move (reader);
    const int numChannels = std::min ((int) decoder->numChannels, numOutputChannels);
    juce::AudioBuffer<float> samples;

    if (vorbis != nullptr)
    {
        auto straight = DecodeVorbisStraight (vorbis, vorbisSize, numChannels, maxSamples, decoder->lengthInSamples);

        if (! straight || straight->getNumChannels() != numChannels)
            return false;

        samples = std::move (*straight);
        OnDecoded (samples, decoder->sampleRate);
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
