/*
 * Tests the way of sound and MIDI through the processor, and through the standalone player's
 * device callback in front of it. Each test starts either the demo instrument, which is judged by
 * the audio it renders, or a test instrument whose onSample function runs on every sample and
 * records or produces what the test needs. Voices and knobs carry over from one rendering to the
 * next, so tests that compare renderings send a reset or put the knobs back in between.
 */
#include "InstanceTest.h"

#include "app/StandalonePlayer.h"
#include "settings/PSPreferencePanel.h"

using testing::_;
using testing::Pair;

namespace
{
class AudioBlocks : public InstanceTest
{
protected:
    // Plays the MIDI, whose positions count from the start of the whole rendering, in blocks as a
    // host would, and joins their first channels into one mono buffer. The last block is shorter
    // if the length isn't a multiple of the block size.
    juce::AudioBuffer<float> Render (const juce::MidiBuffer& midi, int length, int blockSize)
    {
        juce::AudioBuffer<float> audio (1, length);

        for (int start = 0; start < length; start += blockSize)
        {
            const int size = std::min (blockSize, length - start);
            juce::MidiBuffer slice;
            // The negative offset makes positions relative to the block: with blocks of 512, an
            // event at 777 is at 265 in the second one.
            slice.addEvents (midi, start, size, -start);
            audio.copyFrom (0, start, RunBlock (slice, size), 0, 0, size);
        }

        return audio;
    }
};

/** The channels of one device block, as a device hands them to its callback. */
struct DeviceBlock
{
    DeviceBlock (int numInputs, int numOutputs, int numSamples)
        : inputs (numInputs, numSamples), outputs (numOutputs, numSamples)
    {
        // Each input has a constant level of its own, 0.25 and then 0.5, so that a test can tell
        // which channel reached the instrument.
        for (int channel = 0; channel < numInputs; ++channel)
            juce::FloatVectorOperations::fill (inputs.getWritePointer (channel), 0.25f * (float) (channel + 1),
                                               numSamples);

        // What a device leaves in its buffers before the callback is no sound of ours.
        for (int channel = 0; channel < numOutputs; ++channel)
            juce::FloatVectorOperations::fill (outputs.getWritePointer (channel), 9.0f, numSamples);
    }

    void Play (StandalonePlayer& player)
    {
        player.audioDeviceIOCallbackWithContext (inputs.getArrayOfReadPointers(), inputs.getNumChannels(),
                                                 outputs.getArrayOfWritePointers(), outputs.getNumChannels(),
                                                 outputs.getNumSamples(), {});
    }

    juce::AudioBuffer<float> inputs, outputs;
};

// Reports whatever position the test wrote last, and doesn't move on by itself.
struct FakePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    PositionInfo position;
};
}

TEST_F (AudioBlocks, ANoteSoundsAtItsPitchFromItsExactSample)
{
    StartDemo();
    // Without detuning, the pitch can be held to within 1 Hz.
    ControlNamed<PSComponent> ("Detune").RestoreValue (0.0);

    // The sizes run from a single sample to 2000, well above the 512 that are announced to
    // prepareToPlay. Sample 777 starts a block of 1 or 7 samples but lies inside the others, for
    // example at 111 in the third block of 333.
    for (const auto& [rate, oversampling, blockSize] : { std::tuple (44100.0, 1, 1),
                                                         { 44100.0, 3, 64 },
                                                         { 48000.0, 2, 512 },
                                                         { 48000.0, 4, 333 },
                                                         { 96000.0, 1, 2000 },
                                                         { 96000.0, 2, 7 } })
    {
        SCOPED_TRACE (juce::String (rate) + " Hz times " + juce::String (oversampling));
        // No note is ever released here, so the one from the case before would sound ahead of
        // sample 777.
        core().SendModuleMessage (ModuleNotifications::reset);
        processor->SetUserOversampling (oversampling);
        processor->prepareToPlay (rate, 512);

        const auto audio = Render (MidiAt (777, NoteOn (69)), (int) rate / 3, blockSize);
        EXPECT_EQ (FirstSound (audio), 777);
        EXPECT_NEAR (PitchOf (audio, rate), 440.0, 1.0);
    }
}

TEST_F (AudioBlocks, TheDemosVoicesPageLimitsItsPolyphonyAndTheLimitIsKeptInItsState)
{
    StartDemo();
    EXPECT_TRUE (gui().prefsPanel->GetPageTitles().contains ("Voices"));
    ControlNamed<PSComponent> ("Detune").RestoreValue (0.0);
    processor->prepareToPlay (48000.0, 512);

    // An octave apart, two notes repeat at the lower one's period; alone, the upper one at its own.
    const auto pitchOfTwoNotes = [&]
    {
        // Frees the voices of the call before, which would otherwise count against the limit.
        core().SendModuleMessage (ModuleNotifications::reset);
        auto midi = MidiAt (0, NoteOn (57));
        midi.addEvent (NoteOn (69), 100);
        return PitchOf (Render (midi, 24000, 512), 48000.0);
    };

    EXPECT_NEAR (pitchOfTwoNotes(), 220.0, 1.0);
    ControlNamed<PSComponent> ("Voices").RestoreValue (1.0);
    EXPECT_NEAR (pitchOfTwoNotes(), 440.0, 1.0) << "the second note takes the only voice";

    // Saved with one voice and restored over eight: had the state left the limit out, both notes
    // would sound and the pitch would be 220 Hz.
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    ControlNamed<PSComponent> ("Voices").RestoreValue (8.0);
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_NEAR (pitchOfTwoNotes(), 440.0, 1.0);
}

TEST_F (AudioBlocks, TheDemosLfoMovesANoteThroughTheWheelAndTheDepthAndOtherwiseChangesNoSample)
{
    StartDemo();
    processor->prepareToPlay (48000.0, 512);

    // Renders one note with a single knob changed and then puts that knob back, so that each
    // result differs from the others only by its arguments.
    const auto note = [&] (const char* knob, double value, int wheel)
    {
        core().SendModuleMessage (ModuleNotifications::reset);
        ControlNamed<PSComponent> (knob).RestoreValue (value);
        // Sent even when it is 0, to undo the wheel of an earlier call, and one sample ahead of
        // the note, so that it holds from the note's start.
        auto midi = MidiAt (0, juce::MidiMessage::controllerEvent (1, 1, wheel));
        midi.addEvent (NoteOn (57), 1);
        const auto audio = Render (midi, 24000, 512);
        // The comparison with a juce::String compares the text, where two plain pointers would
        // compare addresses.
        ControlNamed<PSComponent> (knob).RestoreValue (knob == juce::String ("Rate") ? 4.0 : 0.0);
        return std::vector (audio.getReadPointer (0), audio.getReadPointer (0) + audio.getNumSamples());
    };

    const auto still = note ("Depth", 0.0, 0);
    // Two silent renderings would be equal as well and prove nothing.
    ASSERT_GT (*std::ranges::max_element (still), 0.0f);
    EXPECT_EQ (note ("Rate", 11.0, 0), still) << "nothing takes the LFO";
    EXPECT_NE (note ("Depth", 2.0, 0), still);
    EXPECT_NE (note ("Depth", 0.0, 127), still) << "the wheel";
    EXPECT_NE (note ("Rate", 11.0, 127), note ("Depth", 0.0, 127));
}

TEST_F (AudioBlocks, MidiComesOnceOnItsSampleAndGoesOutOnIt)
{
    Start();
    // The instrument now runs twice per sample of the block, yet must see each event once.
    processor->SetUserOversampling (2);
    instrument().onSample = [&] (ModuleFrame&, const juce::MidiBuffer& midi)
    {
        for (const auto event : midi)
            host().PSModule_SendMidi (event.data, event.numBytes);
    };

    auto midi = MidiAt (100, NoteOn (2));
    midi.addEvent (NoteOn (3), 100);
    midi.addEvent (NoteOn (4), 9000);
    OnOtherThread ([&] { processor->OnMidiMessage (NoteOn (1)); });
    RunBlock (midi);

    std::vector<std::pair<int, int>> echoed;

    for (const auto event : midiOut)
        echoed.emplace_back (event.samplePosition, event.getMessage().getNoteNumber());

    // The message from the other thread comes first, at sample 0. The two at 100 keep their order,
    // and the one at 9000, beyond the block, is moved to its last sample, 511.
    EXPECT_THAT (echoed, ElementsAre (std::pair (0, 1), std::pair (100, 2), std::pair (100, 3), std::pair (511, 4)));
}

TEST_F (AudioBlocks, MidiFromTheScreenIsNeverLostWhileAudioRuns)
{
    Start();
    std::atomic<int> heard { 0 };
    instrument().onSample = [&] (ModuleFrame&, const juce::MidiBuffer& midi) { heard += midi.getNumEvents(); };
    // Declared after what it uses: its destructor asks it to stop and joins it, even when the
    // assertion below leaves the test early.
    std::jthread audio (
        [&] (std::stop_token stop)
        {
            while (! stop.stop_requested())
                RunBlock ({}, 16);
        });

    // Each thousand must arrive in full before the next is sent, so sent is the total so far, and
    // a single lost message keeps heard below it until the wait gives up.
    for (int sent = 1000; sent <= 8000; sent += 1000)
    {
        for (int i = 0; i < 1000; ++i)
            processor->OnMidiMessage (NoteOn (60));

        ASSERT_TRUE (WaitUntil ([&] { return heard == sent; }));
    }
}

TEST_F (AudioBlocks, ABlockWithMidiAllocatesNothing)
{
    StartDemo();
    processor->SetUserOversampling (2);
    juce::AudioBuffer<float> audio (2, 512);

    // Only processBlock is counted; the messages are made and queued beforehand, as that may
    // allocate.
    const auto run = [&]
    {
        auto midi = MidiAt (10, NoteOn (60));
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 200);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 400);
        processor->OnMidiMessage (NoteOn (64));
        return CountAllocations ([&] { processor->processBlock (audio, midi); });
    };

    // The first run may allocate what is needed just once; only the second has to do without.
    OnOtherThread (run);
    OnOtherThread ([&] { EXPECT_EQ (run(), 0); });
}

TEST_F (AudioBlocks, OversamplingMultipliesPreparesOnlyOnAChangeAndFiltersWhatWouldAlias)
{
    Start();
    // The two factors multiply: 48000 Hz times 2 for the module times 2 for the user makes the
    // 192000 Hz expected below.
    host().PSModule_SetModuleOversampling (2);
    processor->SetUserOversampling (2);
    const int prepares = instrument().numPrepares;
    processor->SetUserOversampling (2);

    EXPECT_EQ (instrument().numPrepares, prepares);
    EXPECT_EQ (instrument().sampleRate, 192000.0);
    EXPECT_EQ (host().PSModule_GetSampleRate(), 192000.0);

    // The first tone must pass almost unchanged. The second is above 24000 Hz, half the output
    // rate, and without a filter would fold back to 48000 - 47000 = 1000 Hz.
    for (const auto& [frequency, lowest, highest] : { std::tuple (1000.0, 0.98f, 1.02f), { 47000.0, 0.0f, 0.002f } })
    {
        instrument().onSample = [step = juce::MathConstants<double>::twoPi * frequency / 192000.0,
                                 count = 0] (ModuleFrame& frame, auto&) mutable
        { frame.output[0] = (float) std::sin (step * count++); };

        // Only the second half of the block is measured, after the filter's response to the tone's
        // sudden start.
        EXPECT_THAT (RunBlock().getMagnitude (0, 256, 256),
                     testing::AllOf (testing::Ge (lowest), testing::Le (highest)));
    }

    Restart();
    EXPECT_EQ (core().userOversampling, 2);
}

TEST_F (AudioBlocks, NothingButNumbersLeavesAndALoadingHostIsSilent)
{
    Start();
    // Only the fourth sample ever is not a number; from then on it is a steady 0.5, so the silence
    // at the end can come only from the loading mark.
    instrument().onSample = [count = 0] (ModuleFrame& frame, auto&) mutable
    { frame.output[0] = count++ == 3 ? NAN : 0.5f; };

    const auto audio = RunBlock();
    EXPECT_EQ (audio.getSample (0, 3), 0.0f);
    EXPECT_EQ (audio.getSample (0, 4), 0.5f);

    const ScopedLoadingMark loading (core().hostState);
    EXPECT_EQ (FirstSound (RunBlock()), -1);
}

TEST_F (AudioBlocks, TheStandaloneClockRunsFromTheTempo)
{
    Start();
    ModuleTransport transport;
    instrument().onSample = [&] (auto&, auto&) { host().PSModule_GetTransport (&transport); };
    core().tempo = 90.0;
    // One sample more than a second, so that the last call sees position 48000. At 90 beats per
    // minute, one second is 1.5 beats.
    Render ({}, 48001, 500);

    EXPECT_TRUE (transport.isPlaying);
    EXPECT_EQ (transport.positionInSamples, 48000);
    EXPECT_NEAR (transport.positionInBeats, 1.5, 1e-9);
}

TEST_F (AudioBlocks, APlugInFollowsThePlayHeadAndReportsAJumpOfMoreThanThirtySamples)
{
    // Must be set before Start for the processor to run as a plug-in.
    hostKind = HostKind::plugIn;
    Start();
    FakePlayHead playHead;
    playHead.position.setBpm (140.0);
    processor->setPlayHead (&playHead);

    // Blocks have 512 samples. After the one at 512, 1024 is due and 1054 is 30 late, which is let
    // pass; then 1566 is due and 1597 is 31 late, which is reported. Going back to 0 while stopped
    // is no jump.
    for (const auto& [position, playing, jumps] :
         { std::tuple (0, true, 0u), { 512, true, 0u }, { 1054, true, 0u }, { 1597, true, 1u }, { 0, false, 0u } })
    {
        playHead.position.setTimeInSamples (position);
        playHead.position.setIsPlaying (playing);
        // Discards the codes from before, so that only those of this block are compared.
        instrument().TakeCodes();
        RunBlock();
        EXPECT_EQ (instrument().TakeCodes(), std::vector (jumps, ModuleNotifications::transportJumped)) << position;
    }

    EXPECT_EQ (core().tempo, 140.0);
}

TEST_F (AudioBlocks, TheDemosKeyRangeChoosesTheNotesThatSoundAndHoldKeepsThemAfterTheirRelease)
{
    StartDemo();
    const auto keyRange = ControlNamed<PSComponent> ("KeyRange").GetID();
    host().ModuleRangeControl_SetCurrentRange (keyRange, 60, 72);

    EXPECT_EQ (FirstSound (Render (MidiAt (0, NoteOn (40)), 4800, 512)), -1);
    EXPECT_EQ (FirstSound (Render (MidiAt (0, NoteOn (64)), 4800, 512)), 0);

    // Releases the note and measures the last tenth of the second that follows, samples 43200 to
    // 47999.
    const auto tail = [&]
    {
        auto midi = MidiAt (0, juce::MidiMessage::noteOff (1, 64));
        return Render (midi, 48000, 512).getRMSLevel (0, 43200, 4800);
    };

    const auto released = tail();
    // Played again because the first tail released it; Hold is then switched on while the key is
    // still down.
    Render (MidiAt (0, NoteOn (64)), 4800, 512);
    Click (ControlNamed ("Hold"));
    // The added 0.01 demands a sound that can be heard even if the released note had died down to
    // exactly 0.
    EXPECT_GT (tail(), 100.0f * released + 0.01f);
}

TEST_F (AudioBlocks, ANoteAfterAPanicOfTheRestingDemoSoundsWithoutWaitingForItsTick)
{
    StartDemo();
    EXPECT_EQ (FirstSound (Render ({}, 48000, 512)), -1) << "long enough a silence for the instrument to rest";

    // Pressed, and no tick of the module since: the note that follows is played after the panic, not silenced by it.
    for (const auto& control : panel().GetControls())
        if (control != nullptr && control->GetDisplayName() == "Panic")
            control->RestoreValue (1.0);

    // The note comes 300 samples into the first block after the panic. A panic that took effect
    // late would still let it start, which is why the second half is measured too.
    const auto audio = Render (MidiAt (300, NoteOn (64)), 4800, 512);
    EXPECT_EQ (FirstSound (audio), 300);
    EXPECT_GT (audio.getRMSLevel (0, 2400, 2400), 0.01f) << "and goes on sounding";
}

TEST_F (AudioBlocks, PanicOrAResetWhileAChordSoundsSilencesItFromTheNextBlocksSecondSample)
{
    StartDemo();
    const std::pair<const char*, std::function<void()>> silencers[] = {
        { "Panic",
          [&]
          {
              // The list of controls can have null entries, and the button is found by the name it
              // displays.
              for (const auto& control : panel().GetControls())
                  if (control != nullptr && control->GetDisplayName() == "Panic")
                      control->RestoreValue (1.0);
          } },
        { "reset", [&] { core().SendModuleMessage (ModuleNotifications::reset); } },
    };

    for (const auto& [name, silence] : silencers)
    {
        SCOPED_TRACE (name);
        juce::MidiBuffer chord;

        // Eight notes at once, so that silencing just one voice wouldn't be enough.
        for (int note = 60; note < 68; ++note)
            chord.addEvent (NoteOn (note), 0);

        ASSERT_GT (Render (chord, 4800, 512).getRMSLevel (0, 2400, 2400), 0.01f);

        // Between blocks, as from the message thread: the sample on which it is seen was worked out before.
        silence();
        const auto audio = Render ({}, 512, 512);
        // Starts at sample 1, since sample 0 may still carry the chord, and covers the 511 others.
        EXPECT_EQ (audio.getMagnitude (0, 1, 511), 0.0f);
    }
}

TEST_F (AudioBlocks, TheDevicePlaysTheInstrumentOnEveryLayoutThatItOffersAndASuspendedOneIsSilent)
{
    Start();
    juce::AudioDeviceManager devices;
    StandalonePlayer player (*processor, devices);
    std::vector<std::array<float, 2>> inputsHeard;
    instrument().onSample = [&] (ModuleFrame& frame, const juce::MidiBuffer&)
    {
        inputsHeard.push_back ({ frame.input[0], frame.input[1] });
        frame.output[0] = 0.5f;
        frame.output[1] = -0.5f;
    };

    // What the instrument should hear on its two inputs, and the level expected on each output
    // channel, so played has as many entries as outs.
    struct Case
    {
        int ins, outs;
        std::array<float, 2> heard;
        std::vector<float> played;
    };

    // A mono output has the left channel; the instrument hears the inputs that there are, and silence for the rest.
    for (const auto& [ins, outs, heard, played] :
         { Case { 0, 2, { 0.0f, 0.0f }, { 0.5f, -0.5f } }, Case { 0, 1, { 0.0f, 0.0f }, { 0.5f } },
           Case { 1, 2, { 0.25f, 0.0f }, { 0.5f, -0.5f } }, Case { 2, 2, { 0.25f, 0.5f }, { 0.5f, -0.5f } } })
    {
        player.Prepare (48000.0, 256, ins, outs);
        inputsHeard.clear();
        DeviceBlock block (ins, outs, 256);
        block.Play (player);

        // One call per sample of the block: none left out and none repeated.
        ASSERT_EQ (inputsHeard.size(), 256u) << ins << " in, " << outs << " out";
        EXPECT_EQ (inputsHeard.back(), heard) << ins << " in, " << outs << " out";

        // Equal minimum and maximum mean that every sample has the expected level, with none of
        // the 9.0 from before left anywhere.
        for (int channel = 0; channel < outs; ++channel)
            EXPECT_EQ (juce::FloatVectorOperations::findMinAndMax (block.outputs.getReadPointer (channel), 256),
                       juce::Range<float>::between (played[(size_t) channel], played[(size_t) channel]))
                << ins << " in, " << outs << " out, channel " << channel;
    }

    // Longer than the device said, with more inputs than outputs: no room for the input that has no output.
    player.Prepare (48000.0, 256, 2, 1);
    inputsHeard.clear();
    // Twice the 256 samples prepared for. The instrument must not run, and the output must be
    // cleared rather than left at 9.0.
    DeviceBlock longer (2, 1, 512);
    longer.Play (player);
    EXPECT_TRUE (inputsHeard.empty());
    EXPECT_EQ (longer.outputs.getMagnitude (0, 512), 0.0f);

    // Prepared again for a layout and length that fit, so that only the suspension can explain the
    // silence.
    player.Prepare (48000.0, 256, 0, 2);
    processor->suspendProcessing (true);
    inputsHeard.clear();
    DeviceBlock suspended (0, 2, 256);
    suspended.Play (player);
    EXPECT_TRUE (inputsHeard.empty());
    EXPECT_EQ (suspended.outputs.getMagnitude (0, 256), 0.0f);
}

TEST_F (AudioBlocks, DeviceMidiComesOnceInTheNextBlockInItsOrderAndAsFarApartAsItCame)
{
    Start();
    juce::AudioDeviceManager devices;
    StandalonePlayer player (*processor, devices);
    std::vector<std::pair<int, int>> heard;
    int sample = 0;
    instrument().onSample = [&] (ModuleFrame&, const juce::MidiBuffer& midi)
    {
        for (const auto event : midi)
            heard.emplace_back (sample, event.getMessage().getNoteNumber());

        ++sample;
    };

    player.Prepare (48000.0, 512, 0, 2);
    DeviceBlock block (0, 2, 512);
    const auto secondsNow = [] { return juce::Time::getMillisecondCounterHiRes() * 0.001; };
    const auto firstStart = secondsNow();
    block.Play (player);

    // Stamped as the framework's MIDI input stamps what comes, 5 ms (240 samples) apart, just before the block.
    const auto now = secondsNow();
    // Given in the order of their time stamps: 6 ms and 1 ms ago are 5 ms apart, which at 48000 Hz
    // makes 240 samples.
    for (const auto& [note, secondsAgo] : { std::pair (61, 0.006), { 62, 0.001 } })
        player.handleIncomingMidiMessage (nullptr, NoteOn (note).withTimeStamp (now - secondsAgo));

    // Counts from the start of the second block, so that a position below 512 means that block.
    sample = 0;
    block.Play (player);
    // If less than 4 ms have passed since firstStart, the first message, 6 ms old when it was
    // sent, is under 10 ms old here. That is less than a block's 10.7 ms, so the distance can be
    // checked.
    const auto secondEnd = secondsNow();
    // Brings out a message that is late or comes twice: the first would have a position of 512 or
    // more, the second would make the list too long.
    block.Play (player);

    ASSERT_THAT (heard, ElementsAre (Pair (_, 61), Pair (_, 62)));
    EXPECT_LT (heard[1].first, 512) << "in the block after they came";

    // Unless the test was held up for so long between the blocks that the first came longer than a block ago.
    if (secondEnd - firstStart < 0.004)
        EXPECT_NEAR (heard[1].first - heard[0].first, 240, 1);
}

TEST_F (AudioBlocks, ABurstOfDeviceMidiAndALongSysexAllComeInTheNextBlock)
{
    Start();
    juce::AudioDeviceManager devices;
    StandalonePlayer player (*processor, devices);
    int controllers = 0;
    std::vector<int> sysexSizes;
    instrument().onSample = [&] (ModuleFrame&, const juce::MidiBuffer& midi)
    {
        for (const auto event : midi)
        {
            // A system exclusive message starts with 0xf0. For controllers the lower half of the
            // byte is the channel, so it is masked out to count all 16.
            if (event.data[0] == 0xf0)
                sysexSizes.push_back (event.numBytes);
            else if ((event.data[0] & 0xf0) == 0xb0)
                ++controllers;
        }
    };

    player.Prepare (48000.0, 512, 0, 2);
    DeviceBlock block (0, 2, 512);

    // A sequencer that sends every controller of all 16 channels at once, and a bulk dump of a synthesizer's memory.
    const auto now = juce::Time::getMillisecondCounterHiRes() * 0.001;
    for (int channel = 1; channel <= 16; ++channel)
        for (int controller = 0; controller < 128; ++controller)
            player.handleIncomingMidiMessage (
                nullptr, juce::MidiMessage::controllerEvent (channel, controller, 0).withTimeStamp (now));

    std::vector<juce::uint8> dump (30000, 0x11);
    player.handleIncomingMidiMessage (
        nullptr, juce::MidiMessage::createSysExMessage (dump.data(), (int) dump.size()).withTimeStamp (now));

    // A single block has to deliver all 2048 controllers and the dump.
    block.Play (player);

    EXPECT_EQ (controllers, 16 * 128);
    // The 30000 bytes of data, plus the 0xf0 in front and the 0xf7 at the end that
    // createSysExMessage adds.
    EXPECT_THAT (sysexSizes, ElementsAre (30002));
}
