/*
 * Tests sound playback and its waveform view with generated tones, a real Ogg file and the demo
 * instrument. Samples makes a tone, Encode turns it into a file in memory, and the fixture loads
 * it and reads it back through the host functions, where pitch, length and steps between samples
 * show whether it arrived intact. A player and a view take the same sound calls, and the fixture's
 * handle says which of them is meant. Lengths and offsets count samples at the output rate, not at
 * the file's. Reading must not allocate, which Read checks on every use.
 */
#include "InstanceTest.h"

#include "controls/display/sound/PSSoundManager.h"
#include "controls/display/sound/PSSoundView.h"

#include <controls/ModuleSoundView.h>

#include <thread>

#include <unistd.h>

using namespace juce::Colours;

namespace
{
// The defaults make half a second. Tests override them with designated initialisers, which must
// keep the order of these members.
struct Tone
{
    double rate = 48000.0;
    int channels = 2;
    int length = 24000;
    float level = 0.5f;
};

/** 400 Hz on the left, and 600 Hz on the right. */
juce::AudioBuffer<float> Samples (const Tone& tone)
{
    juce::AudioBuffer<float> samples (tone.channels, tone.length);

    for (int channel = 0; channel < tone.channels; ++channel)
        for (int i = 0; i < tone.length; ++i)
            samples.setSample (
                channel, i,
                tone.level
                    * (float) std::sin (juce::MathConstants<double>::twoPi * (400 + 200 * channel) * i / tone.rate));

    return samples;
}

juce::MemoryBlock Encode (const Tone& tone, const juce::String& extension = "wav",
                          const juce::StringPairArray& metadata = {})
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::MemoryBlock bytes;

    // The writer owns the stream, and both are destroyed at the end of this statement. That
    // completes the file in the block, so the bytes must not be returned from within it.
    juce::rawToUniquePtr (
        formats.findFormatForFileExtension (extension)->createWriterFor (
            new juce::MemoryOutputStream (bytes, false), tone.rate, (unsigned) tone.channels, 16, metadata, 4))
        ->writeFromAudioSampleBuffer (Samples (tone), 0, tone.length);
    return bytes;
}

float LargestStep (const juce::AudioBuffer<float>& audio)
{
    // Looks at the left channel only, and gives 0 for fewer than two samples.
    float largest = 0.0f;

    for (int i = 1; i < audio.getNumSamples(); ++i)
        largest = std::max (largest, std::abs (audio.getSample (0, i) - audio.getSample (0, i - 1)));

    return largest;
}

class Sounds : public InstanceTest
{
protected:
    void StartAt (double rate)
    {
        Start();
        // The rate given here becomes the output rate of sounds created afterwards, so this has to
        // come before the creation.
        processor->prepareToPlay (rate, 512);
        handle = host().ModuleSound_CreateSoundObject (&object);
    }

    PSSoundView& AddView (int resolutionMs = 1)
    {
        // The handle is replaced, so later loads, seeks and reads go to the newest view and no
        // longer to the player.
        handle = host().ModuleSoundView_CreateSoundViewObject (&viewObject, true, resolutionMs);
        Place (handle, { 20, 20, 200, 100 });
        // Red for the part already played, lime for the rest, black behind them and blue for the
        // play line. The last component is 511, and the line must still come out as plain blue.
        host().ModuleSoundView_SetColors (handle, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255 + 256);
        return ControlOf<PSSoundView> (viewObject);
    }

    bool Load (const juce::MemoryBlock& bytes)
    {
        return host().ModuleSound_LoadFromMemory (handle, bytes.begin(), (int) bytes.getSize());
    }

    bool LoadRaw (const Tone& tone)
    {
        // The temporary buffer is gone once the call returns, so the sound has to keep samples of
        // its own for the later reads.
        return host().ModuleSound_LoadAudioData (handle, Samples (tone).getWritePointer (0), nullptr, tone.length,
                                                 (int) tone.rate);
    }

    /** Up to the count, in reads of the sizes in turn. */
    juce::AudioBuffer<float> Read (int count, const std::vector<int>& sizes = { 1 })
    {
        // The buffer is made before the count of allocations begins and is cut to the delivered
        // length after it. Inside, the sizes are used in rotation and the last one is cut to what
        // remains: with 1, 5000 and 64, the reads begin at offsets 0, 1, 5001 and 5065.
        juce::AudioBuffer<float> audio (2, count);
        audio.clear();
        int done = 0;

        const auto read = [&]
        {
            for (size_t turn = 0; done < count; ++turn)
            {
                const int delivered =
                    host().ModuleSound_ReadSamples (handle, std::min (sizes[turn % sizes.size()], count - done),
                                                    audio.getWritePointer (0, done), audio.getWritePointer (1, done));
                // Nothing delivered means the end of the sound; without this the loop would not
                // finish when more is asked for than there is.
                if (delivered == 0)
                    break;

                done += delivered;
            }
        };

        EXPECT_EQ (CountAllocations (read), 0);
        audio.setSize (2, done, true);
        return audio;
    }

    Recording<ModuleSound>& object = NewObject<ModuleSound> ("Player");
    Recording<ModuleSoundView>& viewObject = NewObject<ModuleSoundView> ("View");
    Handle handle = 0;
};
}

TEST_F (Sounds, EveryFormatFromEverySourceHasItsPitchAndLengthInBothBuffersAtAnotherRate)
{
    // All four last half a second at different rates and channel counts, so each must become 22050
    // samples at the output rate of 44100.
    const std::pair<juce::String, Tone> files[] = {
        { "wav", { .channels = 1 } }, { "aiff", {} }, { "flac", { .rate = 22050.0, .length = 11025 } }, { "ogg", {} }
    };

    for (const auto& [extension, tone] : files)
        packer.AddResource ("audio", extension, Encode (tone, extension));

    StartAt (44100.0);

    for (const auto& entry : files)
    {
        const auto& [extension, tone] = entry;
        const auto file = WriteFile (folders / ("tone." + extension), Encode (tone, extension));
        const std::function<bool()> loads[] = {
            [&] { return Load (BytesOf (file)); },
            [&] { return host().ModuleSound_LoadFromResource (handle, entry.first.toRawUTF8()); },
            [&]
            {
                // The file is overwritten once it has loaded, so the reads below cannot depend on
                // it. This source must stay last, as the first one reads the same file.
                return host().ModuleSound_LoadFromFile (handle, file.getFullPathName().toRawUTF8())
                       && file.replaceWithText ("gone");
            }
        };

        for (const auto& load : loads)
        {
            SCOPED_TRACE (extension + " " + juce::String (&load - loads));
            ASSERT_TRUE (load());
            EXPECT_EQ (host().ModuleSound_NumSamples (handle), 22050);
            EXPECT_EQ (host().ModuleSound_IsStereo (handle), tone.channels == 2);

            // More than the whole sound is asked for, so the count also shows where it ends.
            auto audio = Read (30000, { 1, 5000, 64 });
            EXPECT_NEAR (audio.getNumSamples(), 22050, 8);
            EXPECT_NEAR (PitchOf (audio, 44100.0), 400.0, 4.0);
            // The right channel is copied over the left to have its pitch measured as well; for a
            // mono file it must carry the same 400 Hz.
            audio.copyFrom (0, 0, audio, 1, 0, audio.getNumSamples());
            EXPECT_NEAR (PitchOf (audio, 44100.0), tone.channels == 2 ? 600.0 : 400.0, 6.0);
        }
    }
}

// Its last header page carries the first audio packets too, which the reference decoder reads straight through.
TEST_F (Sounds, AnOggFileThatSharesItsLastHeaderPageWithAudioPlaysTheSamplesOfTheReferenceDecoder)
{
    const auto ogg = CorpusFile ("chord.ogg");
    const auto reference = BytesOf (CorpusFile ("chord.raw"));
    // A frame is two interleaved channels of 16 bits, hence four bytes.
    const auto numFrames = (int) reference.getSize() / 4;
    packer.AddResource ("audio", "chord", BytesOf (ogg));
    StartAt (44100.0);

    const std::function<bool()> loads[] = {
        [&] { return Load (BytesOf (ogg)); },
        [&] { return host().ModuleSound_LoadFromResource (handle, "chord"); },
        [&] { return host().ModuleSound_LoadFromFile (handle, ogg.getFullPathName().toRawUTF8()); },
    };

    for (const auto& load : loads)
    {
        SCOPED_TRACE (&load - loads);
        ASSERT_TRUE (load());
        ASSERT_EQ (host().ModuleSound_NumSamples (handle), numFrames);
        // Comparing sample by sample needs the decoded values as they are. The switch is set after
        // each load.
        host().ModuleSound_SetResampling (handle, false);

        const auto audio = Read (numFrames, { 4096 });
        ASSERT_EQ (audio.getNumSamples(), numFrames);
        const auto* pcm = static_cast<const juce::int16*> (reference.getData());
        float largestError = 0.0f;

        for (int i = 0; i < numFrames; ++i)
            for (int channel = 0; channel < 2; ++channel)
                largestError = std::max (
                    largestError, std::abs (audio.getSample (channel, i) - (float) pcm[2 * i + channel] / 32768.0f));

        // The reference writes 16 bits, rounded.
        EXPECT_LT (largestError, 1.5f / 32768.0f);
    }
}

TEST_F (Sounds, AnOggFileReachesNoSeekingReaderNeitherForItsWaveformNorWhenItIsTooBig)
{
    const auto ogg = CorpusFile ("chord.ogg");
    StartAt (44100.0);

    // The samples that the straight decoding gives, shown as raw samples.
    ASSERT_TRUE (host().ModuleSound_LoadFromFile (handle, ogg.getFullPathName().toRawUTF8()));
    const auto numFrames = host().ModuleSound_NumSamples (handle);
    host().ModuleSound_SetResampling (handle, false);
    auto samples = Read (numFrames, { 4096 });
    ASSERT_EQ (samples.getNumSamples(), numFrames);

    // The expected picture is drawn by a view of its own from samples read straight through.
    // AddView moves the handle on, so the second view is loaded without touching this one.
    auto& raw = AddView();
    ASSERT_TRUE (host().ModuleSound_LoadAudioData (handle, samples.getWritePointer (0), nullptr, numFrames, 44100));
    ASSERT_TRUE (WaitUntil ([&] { return ! raw.isTimerRunning(); }));
    const auto expected = Snapshot (raw);

    auto& view = AddView();
    ASSERT_TRUE (host().ModuleSound_LoadFromFile (handle, ogg.getFullPathName().toRawUTF8()));
    ASSERT_TRUE (WaitUntil ([&] { return ! view.isTimerRunning(); }));
    EXPECT_TRUE (SamePixels (Snapshot (view), expected)) << "the waveform was read by a reader that seeks";

    // More than the samples can hold, without taking the disk's room.
    const auto big = WriteFile (folders / "big.ogg", BytesOf (ogg));
    // Extends the copy to 513 MiB with a hole. Its beginning is still the Ogg data that loaded
    // above, so the refusal is about the size.
    ASSERT_EQ (truncate (big.getFullPathName().toRawUTF8(), (off_t) 513 << 20), 0);
    EXPECT_FALSE (host().ModuleSound_LoadFromFile (handle, big.getFullPathName().toRawUTF8()));
}

TEST_F (Sounds, ALoopHasNoGapAndNoClickHoweverItIsRead)
{
    // A cycle takes 48000 / 400 = 120 samples, so 360 end exactly where they began and a correct
    // loop has no step at its seam.
    constexpr Tone threeCycles { .length = 360 };
    // A lost sample would double the step to about 0.057, or to 0.052 without resampling, and both
    // exceed the limit.
    constexpr float steepest = 0.04f; // The tone rises by 0.029 a sample, so one lost sample would show.
    StartAt (44100.0);

    for (const bool raw : { false, true })
    {
        for (const auto& sizes : { std::vector { 1 }, { 7, 512, 1 } })
        {
            ASSERT_TRUE (raw ? LoadRaw (threeCycles) : Load (Encode (threeCycles)));
            // The round before left looping on, so this shows that a load turns it off again.
            EXPECT_FALSE (host().ModuleSound_Looping (handle));
            host().ModuleSound_SetResampling (handle, ! raw);
            host().ModuleSound_SetLooping (handle, true);

            const auto audio = Read (3000, sizes);
            ASSERT_EQ (audio.getNumSamples(), 3000);
            EXPECT_LT (LargestStep (audio), steepest);
            // After about nine rounds the tone must still have its full level. 200 samples cover
            // more than one cycle, so they include a peak near 0.5.
            EXPECT_GT (audio.getMagnitude (0, 2800, 200), 0.45f);
        }
    }
}

TEST_F (Sounds, OffsetsAreOutputSamplesWithResamplingOnOrOff)
{
    StartAt (96000.0);
    ASSERT_TRUE (Load (Encode ({ .rate = 44100.0, .length = 44100 })));

    // One second of sound, so its length equals the output rate. The last pair matches the file's
    // own rate, where nothing needs converting.
    for (const auto& [outputRate, length] : { std::pair (96000.0, 96000), { 22050.0, 22050 }, { 44100.0, 44100 } })
    {
        host().ModuleSound_SetOutputSampleRate (handle, outputRate);
        EXPECT_EQ (host().ModuleSound_NumSamples (handle), length);
        EXPECT_TRUE (host().ModuleSound_SeekTo (handle, length / 2));
        // Valid offsets run from 0 to length - 1, and a refused seek leaves the position where it
        // was.
        EXPECT_FALSE (host().ModuleSound_SeekTo (handle, length));
        EXPECT_FALSE (host().ModuleSound_SeekTo (handle, -1));
        EXPECT_EQ (host().ModuleSound_CurrentOffset (handle), length / 2);

        Read (777);
        // Seeking to the reported offset must land on that same offset, or saving and restoring a
        // position would drift.
        const int offset = host().ModuleSound_CurrentOffset (handle);
        EXPECT_TRUE (host().ModuleSound_SeekTo (handle, offset));
        EXPECT_EQ (host().ModuleSound_CurrentOffset (handle), offset);
        EXPECT_NEAR (Read (length).getNumSamples(), length / 2 - 777, 10);
    }

    EXPECT_EQ (host().ModuleSound_SampleRate (handle), 44100.0);
}

TEST_F (Sounds, BadInputLoadsAsFalseReadsNothingOrIsIgnored)
{
    StartAt (48000.0);
    float sample = 0.0f;

    ASSERT_TRUE (Load (Encode ({}, "wav", juce::WavAudioFormat::createBWAVMetadata ("Tone", {}, {}, {}, 0, {}))));
    EXPECT_STREQ (host().ModuleSound_GetMetaDataValue (handle, "bwav description"), "Tone");
    EXPECT_EQ (host().ModuleSound_GetMetaDataValue (handle, "absent"), nullptr);
    EXPECT_EQ (host().ModuleSound_ReadSamples (handle, -1, &sample, nullptr), 0);

    // The small positive rate passes a plain test for greater than zero, yet no useful length
    // follows from it. The sound must keep its 24000 samples, so none of these rates is adopted.
    for (const double rate : { 0.0, -1.0, 1.0e-300, (double) NAN, (double) INFINITY })
        host().ModuleSound_SetOutputSampleRate (handle, rate);

    EXPECT_EQ (host().ModuleSound_NumSamples (handle), 24000);

    EXPECT_FALSE (Load (Bytes ("RIFF and then no sound at all")));
    EXPECT_EQ (Read (1).getNumSamples(), 0) << "a failed load empties the player";
    EXPECT_FALSE (host().ModuleSound_LoadFromMemory (handle, "x", -1));
    EXPECT_FALSE (host().ModuleSound_LoadFromMemory (handle, nullptr, 10));
    EXPECT_FALSE (host().ModuleSound_LoadFromFile (handle, nullptr));
    EXPECT_FALSE (host().ModuleSound_LoadFromResource (handle, "absent"));
    EXPECT_FALSE (host().ModuleSound_LoadAudioData (handle, &sample, nullptr, -1, 48000));
    EXPECT_FALSE (host().ModuleSound_LoadAudioData (handle, &sample, nullptr, 1, 0));

    // No samples at a valid rate count as a successful load. With looping on, the read still has
    // to return instead of going round an empty sound for ever.
    ASSERT_TRUE (host().ModuleSound_LoadAudioData (handle, &sample, nullptr, 0, 48000));
    host().ModuleSound_SetLooping (handle, true);
    EXPECT_EQ (Read (1).getNumSamples(), 0);
    EXPECT_EQ (host().ModuleSound_CurrentOffset (handle), 0);
}

TEST_F (Sounds, TheModuleHearsOfStartsAndStopsAndOnlyItsOwnStopDeletes)
{
    StartAt (48000.0);
    host().ModuleSound_Play (handle, false);
    EXPECT_FALSE (host().ModuleSound_IsPlaying (handle)) << "nothing is loaded";

    ASSERT_TRUE (LoadRaw ({}));
    // The flag asks for deletion at the stop. Loading over a playing sound stops it too, with its
    // event, but the object has to survive that; only the explicit stop further down removes it.
    host().ModuleSound_Play (handle, true);
    EXPECT_TRUE (host().ModuleSound_IsPlaying (handle));
    EXPECT_EQ (FirstSound (RunBlock()), -1) << "the host mixes nothing in";

    ASSERT_TRUE (LoadRaw ({}));
    EXPECT_FALSE (host().ModuleSound_IsPlaying (handle));
    host().ModuleSound_Play (handle, true);
    host().ModuleSound_Stop (handle);
    EXPECT_EQ (panel().GetPSComponent (handle), nullptr);
    EXPECT_THAT (object.calls.Take(), ElementsAre ("event 11 0", "event 12 0", "event 11 0", "event 12 0"));

    AddView();
    ASSERT_TRUE (LoadRaw ({}));
    host().ModuleSound_Play (handle, true);
    // Shuts down the whole instance, not just the sound; the module must still hear of the stop.
    Stop();
    EXPECT_THAT (viewObject.calls.Take(), ElementsAre ("event 11 0", "event 12 0"));
}

TEST_F (Sounds, AClickMovesThePlayLineWhereItPoints)
{
    StartAt (96000.0);
    auto& view = AddView (0);
    ASSERT_TRUE (Load (Encode ({})));
    ASSERT_TRUE (WaitUntil ([&] { return PixelOf (view, 195, 50) == lime; }));

    // The tone has 48000 samples at 96000 Hz, so 50 of 200 pixels point to sample 12000.
    Click ({ view, { 50, 50 } });
    host().ModuleSound_Play (handle, false);
    EXPECT_EQ (host().ModuleSound_CurrentOffset (handle), 12000);
    // Left of the line the waveform counts as played. The tone reaches only half the height, so
    // near the top there is just the line or the background.
    EXPECT_THAT (
        (std::array { PixelOf (view, 49, 50), PixelOf (view, 50, 5), PixelOf (view, 51, 50), PixelOf (view, 51, 5) }),
        ElementsAre (red, blue, lime, black));

    // By proportion this would be sample 960, but a click this close to the left edge goes to the
    // start.
    Click ({ view, { 4, 50 } });
    EXPECT_EQ (host().ModuleSound_CurrentOffset (handle), 0);

    EXPECT_FALSE (Load (Bytes ("junk")));
    EXPECT_EQ (PixelOf (view, 100, 50), lime);
}

TEST_F (Sounds, ViewsShowTheirOwnWaveformsAndTheNextRunHasThemAtOnce)
{
    const auto loud = Encode ({ .length = 480000, .level = 0.9f }),
               quiet = Encode ({ .length = 480000, .level = 0.1f });
    StartAt (48000.0);
    ASSERT_TRUE (juce::File (PSSoundManager::GetThumbnailCacheFileLocation()).getParentDirectory().createDirectory());

    // Row 20 stands for a level of 0.6: the tone of 0.9 reaches it and that of 0.1 does not, so a
    // mix-up of the two waveforms would show.
    for (const auto* bytes : { &loud, &quiet })
    {
        auto& view = AddView();
        ASSERT_TRUE (Load (*bytes));
        ASSERT_TRUE (WaitUntil ([&] { return ! view.isTimerRunning(); }));
        EXPECT_EQ (PixelOf (view, 190, 20), bytes == &loud ? lime : black);
    }

    Restart();
    // With the thread that computes waveforms stopped, the picture can come only from what the
    // previous run stored. It is therefore checked without waiting.
    core().soundManager->thumbnailCache.getTimeSliceThread().stopThread (-1);
    auto& view = AddView();
    ASSERT_TRUE (Load (loud));
    EXPECT_EQ (PixelOf (view, 190, 20), lime);
}

TEST_F (Sounds, AViewIsLoadedReadAndDeletedOnAnotherThreadWhileItIsPainted)
{
    StartAt (44100.0);
    // Turns null when the view is deleted, which is how the painting loop below learns of it.
    const juce::Component::SafePointer<juce::Component> view (&AddView());
    const auto bytes = Encode ({});

    // Declared after the things it uses, so it is joined before they are destroyed.
    const std::jthread worker (
        [&]
        {
            for (int i = 0; i < 30; ++i)
            {
                EXPECT_TRUE (i % 2 == 0 ? Load (bytes) : LoadRaw ({}));
                host().ModuleSound_Play (handle, true);
                Read (500);
            }

            host().ModuleSound_Stop (handle);
            EXPECT_EQ (host().ModuleSound_NumSamples (handle), 0);
        });

    // Each round paints the view while the worker changes it. A picture that is not null keeps the
    // loop going, so it succeeds once the view is gone.
    EXPECT_TRUE (WaitUntil ([&] { return view == nullptr || Snapshot (*view).isNull(); }));
}

using DemoSample = InstanceTest;

TEST_F (DemoSample, AClickOnTheWaveformPlaysTheChimeFromThereToItsEnd)
{
    StartDemo();
    auto& view = ControlNamed<PSSoundView> ("Sample");

    // Long enough a silence for the instrument to rest, as it does once nothing has sounded for a while.
    EXPECT_EQ (FirstSound (RunBlock ({}, 48000)), -1);

    Click ({ view, { view.getWidth() / 2, view.getHeight() / 2 } });
    ASSERT_TRUE (WaitUntil ([&] { return view.IsPlaying(); }));
    EXPECT_EQ (FirstSound (RunBlock()), 0) << "from the first sample after it has started, however long it rested";

    // The limit of 100 blocks lets a sound that does not advance fail the test instead of hanging
    // it.
    for (int block = 0; block < 100 && view.GetCurrentOffset() < view.GetNumSamples(); ++block)
        RunBlock ({}, 4096);

    ASSERT_TRUE (WaitUntil ([&] { return ! view.IsPlaying(); }));
    EXPECT_EQ (view.GetCurrentOffset(), 0) << "it rests at the start";
    EXPECT_EQ (FirstSound (RunBlock()), -1);
}
