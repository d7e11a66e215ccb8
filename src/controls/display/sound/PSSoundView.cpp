/*
 * Shows a sound's waveform and seeks to where it is clicked. A load hands a Recording to Show,
 * which leaves it in pending and asks the message thread to run MakeThumbnail. The two sides meet
 * in a swap under pendingLock, so the loading code does not touch the thumbnail itself. A timer
 * then drives the repaints while the thumbnail fills.
 */
#include "controls/display/sound/PSSoundView.h"

#include "app/PSContainer.h"
#include "controls/display/sound/PSSoundManager.h"
#include "controls/display/sound/StraightVorbis.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
constexpr int loadingIntervalMs = 80;
constexpr double rewindZone = 0.025; ///< The part of the width in which a click goes to the very start.
constexpr juce::uint32 cacheKeyModulus = 2147483647;
constexpr double maxSamplesPerThumbnailSample = 1 << 20;
}

PSSoundView::PSSoundView (PSCore* instance, bool clickable, int resolutionMs)
    : PSSound (instance), thumbnailResolutionMs (resolutionMs)
{
    SetComponent (this);
    setInterceptsMouseClicks (clickable, clickable);
}

PSSoundView::~PSSoundView()
{
    // The component is destroyed before the base that would otherwise do this.
    if (auto* panel = GetPanel())
        panel->RemovePSComponent (this);

    SetComponent (nullptr);
}

bool PSSoundView::LoadAudioData (const juce::AudioSourceChannelInfo& data, int dataSampleRate, int outputSampleRate)
{
    if (! PSSound::LoadAudioData (data, dataSampleRate, outputSampleRate))
        return false;

    // Copies the first channel, the one drawn, because the caller's buffer may be gone before the
    // message thread gets to it.
    Recording recording { .sampleRate = (double) dataSampleRate, .samples = { 1, data.numSamples } };
    recording.samples.copyFrom (0, 0, *data.buffer, 0, 0, data.numSamples);
    Show (std::move (recording));
    return true;
}

bool PSSoundView::CreateReaderForStream (std::unique_ptr<juce::MemoryInputStream>& stream)
{
    // A Vorbis stream's waveform is drawn from what the straight decoding gives, as its reader would seek.
    if (IsOggData (stream->getData(), stream->getDataSize()))
        return PSSound::CreateReaderForStream (stream);

    // Copied first, because the base class moves the stream into its own reader and leaves nothing
    // here to read.
    auto copy = std::make_unique<juce::MemoryInputStream> (stream->getData(), stream->getDataSize(), true);

    if (! PSSound::CreateReaderForStream (stream))
        return false;

    const auto identity =
        resource ? resource->id.toString() : juce::MD5 (copy->getData(), copy->getDataSize()).toHexString();
    ShowEncoded (GetManager().formats.createReaderFor (std::move (copy)), identity);
    return true;
}

bool PSSoundView::CreateReaderForFile (const juce::File& file)
{
    if (! PSSound::CreateReaderForFile (file))
        return false;

    ShowEncoded (GetManager().formats.createReaderFor (file), file.getFullPathName());
    return true;
}

void PSSoundView::OnDecoded (const juce::AudioBuffer<float>& samples, double samplesRate)
{
    Recording recording { .sampleRate = samplesRate, .samples = { 1, samples.getNumSamples() } };
    recording.samples.copyFrom (0, 0, samples, 0, 0, samples.getNumSamples());
    Show (std::move (recording));
}

void PSSoundView::ShowEncoded (juce::AudioFormatReader* secondReader, const juce::String& identity)
{
    // The base class has just set reader, whose rate is needed before OnLoadPrep takes it. Taking
    // the hash as unsigned keeps the key from being negative: -1 becomes 4294967295, and the
    // remainder is 1.
    Show ({ .sampleRate = reader->sampleRate,
            .reader = juce::rawToUniquePtr (secondReader),
            .cacheKey = (juce::uint32) identity.hashCode() % cacheKeyModulus });
}

void PSSoundView::Show (Recording recording)
{
    auto newest = std::make_unique<Recording> (std::move (recording));
    {
        const juce::SpinLock::ScopedLockType scope (pendingLock);
        // After the swap newest holds the recording that was not picked up yet, if there was one,
        // and frees it outside the lock.
        pending.swap (newest);
    }

    RunOnMessageThread (TSType::appearance,
                        [] (PSComponent& control) { static_cast<PSSoundView&> (control).MakeThumbnail(); });
}

void PSSoundView::MakeThumbnail()
{
    std::unique_ptr<Recording> recording;
    {
        const juce::SpinLock::ScopedLockType scope (pendingLock);
        pending.swap (recording);
    }

    // After two quick loads the first call takes the newer recording, and the second finds
    // nothing.
    if (recording == nullptr)
        return;

    // A resolution of 10 ms at 44100 Hz puts 441 source samples into each thumbnail sample.
    const auto resolution = thumbnailResolutionMs * recording->sampleRate / 1000.0;
    thumbnail =
        std::make_unique<juce::AudioThumbnail> ((int) juce::jlimit (1.0, maxSamplesPerThumbnailSample, resolution),
                                                GetManager().formats, GetManager().thumbnailCache);

    if (recording->reader != nullptr)
    {
        thumbnail->setReader (recording->reader.release(), recording->cacheKey);
    }
    else
    {
        const auto& samples = recording->samples;
        thumbnail->reset (samples.getNumChannels(), recording->sampleRate, samples.getNumSamples());
        thumbnail->addBlock (0, samples, 0, samples.getNumSamples());
    }

    KeepRepainting();
}

void PSSoundView::KeepRepainting()
{
    const juce::ScopedLock scope (GetManager().GetPlayingLock());

    // The timer of a playing sound is left alone; the lock keeps a start from slipping in between
    // this test and startTimer.
    if (! IsPlaying())
        startTimer (loadingIntervalMs);
}

void PSSoundView::timerCallback()
{
    // The repaint below still follows, so the finished waveform is drawn on the last tick.
    if (thumbnail == nullptr || thumbnail->isFullyLoaded())
        StopTimerIfIdle();

    repaint();
}

void PSSoundView::DrawWaveform (juce::Graphics& g, juce::Colour colour) const
{
    g.setColour (colour);
    thumbnail->drawChannel (g, getLocalBounds(), 0.0, thumbnail->getTotalLength(), 0, 1.0f);
}

void PSSoundView::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    if (thumbnail == nullptr)
        return;

    // A waveform of no length puts the mark at the left edge and avoids a division by zero. 12000
    // of 48000 samples in a width of 200 give 50.
    const int length = thumbnail->getTotalLength() > 0.0 ? GetNumSamples() : 0;
    const int playedWidth = length > 0 ? juce::roundToInt ((double) GetCurrentOffset() / length * getWidth()) : 0;
    DrawWaveform (g, unplayedColour);

    // The whole waveform is drawn again under a clip, so that both colours line up; at zero width
    // the clip is empty and this is skipped.
    if (const juce::Graphics::ScopedSaveState saved (g); g.reduceClipRegion (0, 0, playedWidth, getHeight()))
        DrawWaveform (g, playedColour);

    if (IsPlaying())
    {
        g.setColour (playIndicatorColour);
        g.drawRect (playedWidth, 0, 1, getHeight());
    }
}

void PSSoundView::mouseDown (const juce::MouseEvent& event)
{
    if (thumbnail == nullptr)
        return;

    const auto fraction = (double) event.x / getWidth();
    // In a width of 400, x = 9 rewinds and x = 100 seeks to a quarter of the sound.
    SeekTo (fraction < rewindZone ? 0 : (int) (fraction * GetNumSamples()));
    repaint();
}
