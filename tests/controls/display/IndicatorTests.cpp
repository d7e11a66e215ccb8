/*
 * Tests lights, digital counters, needle meters and light meters, from the value that the host
 * sets to the pixels and repaints that follow. The skins give every picture its own shade of red,
 * so one pixel can be read back as a character and a whole counter as a string. Values are set
 * both from the message thread and from another thread, as audio code would do. The later tests
 * count repaints per window frame, to show that meters step at their period, together with module
 * timers, and repaint what changed. Timer callbacks are called directly where the result of a
 * single step matters.
 */
#include "InstanceTest.h"
#include "RepaintSpy.h"

#include "controls/display/PSAnalogVUMeter.h"
#include "controls/display/PSLED.h"
#include "controls/values/PSVUMeter.h"

#include <controls/ModuleAnalogVUMeter.h>
#include <controls/ModuleDigitalCounter.h>
#include <controls/ModuleLED.h>
#include <controls/ModuleVUMeter.h>

#include <array>
#include <optional>
#include <set>

using namespace juce::Colours;

namespace
{
/** Every picture of the skins is one shade, which stands for a character. */
class Indicators : public InstanceTest
{
protected:
    void SetUp() override
    {
        auto digits = Section ("numoff", '_') + Section ("numoffLead", '|') + Section ("numLead9", 'N')
                      + Section ("bar-middle", '-') + Section ("bar-top", '^');

        for (char digit = '0'; digit <= '9'; ++digit)
            digits += Section ("num" + juce::String::charToString (digit), digit);

        const auto onAndOff = Section ("ledOff", '_') + Section ("led", '*');
        // Holds the closing tag of the skin as well, so each user adds only the opening one and
        // whatever goes before the needle.
        const juce::String needle =
            R"(<needle><needle startDegrees="-45" endDegrees="45" color="ffff0000" borderSize="10"/></needle></skin>)";

        packer.AddSkin ("digital-counter", "digits", "<skin>" + digits + "</skin>");
        packer.AddSkin ("led", "fade", "<skin>" + onAndOff + "</skin>");
        packer.AddSkin ("led", "bands",
                        "<skin>" + onAndOff + Section ("led_1", '1') + Section ("led_2", '2') + Section ("led_3", '3')
                            + "</skin>");
        packer.AddSkin ("analog-vumeter", "swing", "<skin>" + needle);
        packer.AddSkin ("analog-vumeter", "bar", R"(<skin verticalNeedle="1">)" + needle);

        const juce::String face = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                                  R"(<rect width="40" height="20" fill="#204060"/></svg>)";
        packer.AddResource ("image", "face", juce::MemoryBlock (face.toRawUTF8(), face.getNumBytesAsUTF8()));
        packer.AddSkin ("analog-vumeter", "drawn", R"(<skin><base><normal image="face"/></base>)" + needle);
        Start();
    }

    // Packs the picture and returns the markup that refers to it, so building a skin's text is
    // also what adds its resources. The shade is the character's code: '7' gives a red of 55,
    // which Read() turns back into '7'.
    juce::String Section (const juce::String& name, char shade)
    {
        packer.AddResource ("image", name, Png (10, 10, juce::Colour ((juce::uint8) shade, 0, 0)));
        return "<" + name + "><normal image=\"" + name + "\"/></" + name + ">";
    }

    PSLED& AddLED()
    {
        auto& object = NewObject<ModuleLED> ("Light");
        Place (host().ModuleLED_CreateLEDGUIObject (&object), { 0, 0, 40, 40 });
        return ControlOf<PSLED> (object);
    }

    Handle AddCounter (int numDigits)
    {
        const auto handle = host().ModuleDigitalCounter_CreateDigitalCounterGUIObject (
            &NewObject<ModuleDigitalCounter> ("Count"), numDigits);
        host().ModuleComponent_SetSkin (handle, "digits");
        // Room for ten pixels a digit and four more. A counter asked for no digits still shows
        // one, hence the minimum of 1.
        Place (handle, { 0, 0, 4 + 10 * std::max (numDigits, 1), 10 });
        return handle;
    }

    std::string Read (Handle counter)
    {
        const auto picture = Snapshot (*panel().GetPSComponent (counter)->GetComponent());
        std::string cells;

        // Starts in the middle of the first cell and goes on cell by cell: for three digits the
        // picture is 34 wide, and x is 7, 17 and 27.
        for (int x = 7; x < picture.getWidth(); x += 10)
            cells += (char) picture.getPixelAt (x, 5).getRed();

        return cells;
    }

    void Show (Handle handle, double value) { host().ModuleComponent_UpdateGUIValue (handle, value, false); }
};
}

TEST_F (Indicators, AnLedShowsTheLevelThatTheAudioThreadSets)
{
    auto& led = AddLED();
    // Without a skin the light is either grey or coloured, and 0.4 is the first level at which it
    // counts as lit.
    Show (led.GetID(), 0.39);
    EXPECT_EQ (PixelOf (led, 20, 20).getSaturation(), 0.0f);
    Show (led.GetID(), 0.4);
    EXPECT_NEAR (PixelOf (led, 20, 20).getSaturation(), 0.38f, 0.05f) << "the drawn one's highlight is at its centre";

    host().ModuleComponent_SetSkin (led.GetID(), "bands");

    // Three bands and the fully lit picture split the range into fifths: 0.79 * 5 = 3.95 shows
    // band 3, and 0.8 * 5 = 4 is past the last band. Levels outside 0 to 1 show the nearest end.
    for (const auto& [level, band] :
         { std::pair (-2.0, '_'), { 0.19, '_' }, { 0.2, '1' }, { 0.79, '3' }, { 0.8, '*' }, { 1.7, '*' } })
    {
        OnOtherThread ([&, wanted = level] { Show (led.GetID(), wanted); });
        EXPECT_EQ (PixelOf (led, 20, 20).getRed(), band) << level;
    }

    host().ModuleComponent_SetSkin (led.GetID(), "fade");
    Show (led.GetID(), 0.25);
    // Without bands the two pictures are mixed. The dark one is drawn at 0.75 and the lit one at
    // 0.25 over it, which leaves an alpha of 0.25 + 0.75 * 0.75 = 0.8125.
    EXPECT_NEAR (PixelOf (led, 20, 20).getFloatAlpha(), 0.75 + 0.25 * 0.25, 0.02);
}

TEST_F (Indicators, ASingleBlinkAlwaysEndsDark)
{
    auto& led = AddLED();
    Show (led.GetID(), 0.6);

    for (const bool darkenedMeanwhile : { false, true })
    {
        host().ModuleLED_SetMomentaryBlink (led.GetID(), 20);
        // In the second round the light is dark when the blink begins, so this also shows that a
        // blink lights it at the level last shown.
        EXPECT_EQ (led.GetLevel(), 0.6);
        host().ModuleLED_SetBlinkEvery (led.GetID(), 0, 10);

        // A level of zero set during the blink must neither keep it from ending nor bring the old
        // level back afterwards.
        if (darkenedMeanwhile)
            Show (led.GetID(), 0.0);

        ASSERT_TRUE (WaitUntil ([&] { return ! led.IsBlinking(); }));
        EXPECT_EQ (led.GetLevel(), 0.0);
    }
}

TEST_F (Indicators, LedsOfOnePeriodBlinkByTheClockWheneverTheyStarted)
{
    constexpr int period = 1000, onTime = 500;
    // The place within the current period by the shared clock: the lights are lit in the first 500
    // milliseconds of each second and dark in the rest.
    const auto phase = [] { return juce::Time::getMillisecondCounter() % period; };
    auto& first = AddLED();
    auto& second = AddLED();

    host().ModuleLED_SetBlinkEvery (first.GetID(), period, onTime);
    // Waits for the first light's dark half, so that the second is started well away from the
    // beginning of a period.
    ASSERT_TRUE (WaitUntil ([&] { return first.GetLevel() == 0.0 && phase() > onTime; }));
    host().ModuleLED_SetBlinkEvery (second.GetID(), period, onTime);

    // Had it counted from its own start, the second would be lit through the first's dark half, and dark afterwards.
    ASSERT_TRUE (WaitUntil ([&] { return first.GetLevel() + second.GetLevel() == 0.0 && phase() > 800; }));
    ASSERT_TRUE (
        WaitUntil ([&] { return first.GetLevel() + second.GetLevel() == 2.0 && phase() > 300 && phase() < onTime; }));

    host().ModuleLED_SetStopBlinking (first.GetID());
    // The wait above ended in the lit half, so it is stopping that turns the light off here.
    EXPECT_EQ (first.GetLevel(), 0.0);
    EXPECT_FALSE (first.IsBlinking());
}

TEST_F (Indicators, ACounterShowsClampedNumbersAndBars)
{
    // Fractions are cut off, so 7.9 shows 7 and -0.9 shows 0. Numbers too big for the places stop
    // at the largest that fits: 999 with its own picture for a leading 9, and -99, as the minus
    // takes a place. With one place there is no room for a minus, so -3 becomes 0.
    for (const auto& [numDigits, value, cells] : { std::tuple (3, 7.9, "|_7"),
                                                   { 3, -7.0, "|-7" },
                                                   { 3, -0.9, "|_0" },
                                                   { 3, 105.0, "105" },
                                                   { 3, 1.0e30, "N99" },
                                                   { 3, -500.0, "-99" },
                                                   { 0, -3.0, "0" },
                                                   { 12, -1.0e30, "|-2147483647" } })
    {
        const auto counter = AddCounter (numDigits);
        Show (counter, value);
        EXPECT_EQ (Read (counter), cells);
    }

    const auto counter = AddCounter (3);

    OnOtherThread (
        [&]
        {
            Show (counter, 5.0);
            host().ModuleDigitalCounter_SetDigitsBars (counter, 0, 1);
            // Digit 5 does not exist in a counter of three, and its bar shows in the last place.
            host().ModuleDigitalCounter_SetDigitsBars (counter, 5, 8);
            host().ModuleDigitalCounter_ClearDigitsBars (counter, 3);
        });

    // The calls came from another thread, so what they queued is run here before the picture is
    // read.
    gui().updateQueue.RunActions();
    EXPECT_EQ (Read (counter), "-_^");
    // A digit of -1 clears all the places, and the 5 shown earlier does not come back.
    host().ModuleDigitalCounter_ClearDigitsBars (counter, -1);
    EXPECT_EQ (Read (counter), "|__");
}

TEST_F (Indicators, UpdatesAtAudioRateAllocateNothingAndBecomeOneRepaint)
{
    auto& led = AddLED();
    const auto counter = AddCounter (2);
    auto& repaints = RepaintSpy::On (led);

    const auto update = [&]
    {
        for (int i = 0; i < 1000; ++i)
        {
            Show (led.GetID(), i / 1000.0);
            host().ModuleDigitalCounter_SetDigitsBars (counter, 0, i);
        }
    };

    OnOtherThread (
        [&]
        {
            // The first round is not counted, so whatever is set up on first use does not spoil
            // the count of the second.
            update();
            EXPECT_EQ (CountAllocations (update), 0);
        });

    gui().updateQueue.RunActions();
    // Two thousand new levels were set before the queue ran, and they end in a single repaint.
    EXPECT_EQ (repaints.areas.size(), 1u);
}

TEST_F (Indicators, ANeedlesTimerRunsOnlyWhileItMoves)
{
    auto& object = NewObject<ModuleAnalogVUMeter> ("Level");
    Place (host().ModuleAnalogVUMeter_CreateAnalogVUMeterGUIObject (&object), { 0, 0, 200, 100 });
    auto& meter = ControlOf<PSAnalogVUMeter> (object);
    host().ModuleComponent_SetSkin (object.handle, "swing");
    // Lets the needle finish whatever the new skin started, so that the timer is at rest before
    // the level changes.
    meter.timerCallback();
    EXPECT_FALSE (meter.isTimerRunning()) << "drawn at rest";

    Show (object.handle, 1.0);
    EXPECT_TRUE (meter.isTimerRunning());
    meter.timerCallback();
    EXPECT_TRUE (meter.isTimerRunning()) << "half way";
    meter.timerCallback();
    EXPECT_FALSE (meter.isTimerRunning());
    EXPECT_EQ (PixelOf (meter, 150, 70), red);
}

TEST_F (Indicators, BothMetersStepWithTheWindowsFramesEvery50Milliseconds)
{
    auto& needle = NewObject<ModuleAnalogVUMeter> ("Needle");
    Place (host().ModuleAnalogVUMeter_CreateAnalogVUMeterGUIObject (&needle), { 0, 0, 200, 100 });
    host().ModuleComponent_SetSkin (needle.handle, "swing");
    auto& lights = NewObject<ModuleVUMeter> ("Lights");
    Place (host().ModuleVUMeter_CreateVUMeterGUIObject (&lights), { 0, 100, 10, 100 });
    // Repaints caused by creating and placing the meters are dealt with before the spies are
    // attached.
    DeliverMessages();

    // The vectors share one index per meter. The sizes are those of a spy's list of areas at the
    // start and end of the latest frame, so a difference between them means that the meter has
    // stepped.
    struct Steps
    {
        std::vector<RepaintSpy*> spies;
        std::vector<size_t> atFrameStart, atFrameEnd;
        std::vector<std::vector<double>> stepTimes;
        int stepsBetweenFrames = 0;
    };

    // Shared with the calls that end each frame, which may come after the test.
    const auto steps = std::make_shared<Steps>();

    for (juce::Component* meter :
         { (juce::Component*) &ControlOf<PSAnalogVUMeter> (needle), (juce::Component*) &ControlOf<PSVUMeter> (lights) })
    {
        steps->spies.push_back (&RepaintSpy::On (*meter));
        steps->atFrameStart.push_back (0);
        steps->atFrameEnd.push_back (0);
        steps->stepTimes.emplace_back();
    }

    // Joined after every timer of the window, so called first in each frame. A message posted then comes once the
    // frame's round of timers is over, and before the next frame's: what stepped in between stepped in the frame.
    const juce::VBlankAttachment frames (
        &gui(),
        [steps]
        {
            for (size_t i = 0; i < steps->spies.size(); ++i)
            {
                // Anything added since the last frame ended was repainted outside the round of
                // timers.
                steps->stepsBetweenFrames += (int) (steps->spies[i]->areas.size() - steps->atFrameEnd[i]);
                steps->atFrameStart[i] = steps->spies[i]->areas.size();
            }

            juce::MessageManager::callAsync (
                [weak = std::weak_ptr (steps)]
                {
                    // Once the test has dropped its share this gives null, and the loop below ends
                    // before it touches anything.
                    const auto frameSteps = weak.lock();

                    for (size_t i = 0; frameSteps != nullptr && i < frameSteps->spies.size(); ++i)
                    {
                        // However many areas a frame brought, it counts as one step with one time.
                        if (frameSteps->spies[i]->areas.size() > frameSteps->atFrameStart[i])
                            frameSteps->stepTimes[i].push_back (juce::Time::getMillisecondCounterHiRes());

                        frameSteps->atFrameEnd[i] = frameSteps->spies[i]->areas.size();
                    }
                });
        });
    const auto& spies = steps->spies;
    const auto& stepTimes = steps->stepTimes;
    const auto& stepsBetweenFrames = steps->stepsBetweenFrames;

    // A new level for both whenever both have come to rest, until each has stepped often enough to show its period.
    const auto& needleMeter = ControlOf<PSAnalogVUMeter> (needle);
    const auto& lightsMeter = ControlOf<PSVUMeter> (lights);
    double level = 0.0;
    ASSERT_TRUE (WaitUntil (
        [&]
        {
            if (! needleMeter.isTimerRunning() && ! lightsMeter.isTimerRunning())
            {
                // Alternates between 0 and 1, so each new level sets both meters moving over their
                // full range.
                level = 1.0 - level;

                for (const auto meter : { needle.handle, lights.handle })
                    Show (meter, level);
            }

            return std::ranges::all_of (spies, [] (const auto* spy) { return spy->areas.size() >= 10; });
        }));

    EXPECT_EQ (stepsBetweenFrames, 0);

    for (const auto& times : stepTimes)
    {
        ASSERT_GE (times.size(), 10u);
        // Ten steps have nine gaps between them, so the span is divided by one less than the
        // count. Only a lower bound is checked, because the rests between two levels make some
        // gaps longer.
        EXPECT_GE ((times.back() - times.front()) / (double) (times.size() - 1), 45.0) << "a step every 50 ms";
    }
}

/** Both meters kept moving beside a module timer, with the frames of the window in which each stepped or ticked. Their
    levels come at times of their own, as they do from the audio thread. */
class MetersBesideAModuleTimer final : private juce::Timer
{
public:
    MetersBesideAModuleTimer (Indicators& test, int timerMs) : host (test.host()), instrument (test.instrument())
    {
        auto& needle = test.NewObject<ModuleAnalogVUMeter> ("Needle");
        test.Place (host.ModuleAnalogVUMeter_CreateAnalogVUMeterGUIObject (&needle), { 0, 0, 200, 100 });
        host.ModuleComponent_SetSkin (needle.handle, "swing");
        auto& lights = test.NewObject<ModuleVUMeter> ("Lights");
        test.Place (host.ModuleVUMeter_CreateVUMeterGUIObject (&lights), { 0, 100, 10, 100 });
        DeliverMessages();

        meters = { needle.handle, lights.handle };
        spies = { &RepaintSpy::On (test.ControlOf (needle)), &RepaintSpy::On (test.ControlOf (lights)) };

        // Joined after every timer of the window, so called first in each frame: what stepped since the last call
        // stepped in the frame before. Counted from the module's first tick on.
        frames.emplace (&test.gui(),
                        [this]
                        {
                            for (size_t i = 0; i < spies.size(); ++i)
                                if (std::exchange (seen[i], spies[i]->areas.size()) != seen[i] && ! tickFrames.empty())
                                    stepFrames.push_back (frame);

                            // Ticks that follow are stored under the new number, and the steps of
                            // the same frame are read at the next call, just before the number
                            // changes again. Both therefore carry the same number.
                            ++frame;
                        });

        // The number of the tick does not matter, and several ticks in one frame leave a single
        // entry.
        instrument.onTimer = [this] (int) { tickFrames.insert (frame); };
        host.PSModule_StartTimer (timerID, timerMs);
        startTimer (levelMs);
    }

    // Both timers and the module's callback use this object, so they are stopped and cleared
    // before its members go. The frame callback is detached when its own member is destroyed.
    ~MetersBesideAModuleTimer() override
    {
        stopTimer();
        host.PSModule_StopTimer (timerID);
        instrument.onTimer = nullptr;
    }

    // The callbacks hold the address of this object, so a copy would not be reached by them.
    MetersBesideAModuleTimer (const MetersBesideAModuleTimer&) = delete;
    MetersBesideAModuleTimer& operator= (const MetersBesideAModuleTimer&) = delete;

    std::vector<int> stepFrames;
    std::set<int> tickFrames;

private:
    void timerCallback() override
    {
        level = 1.0 - level;

        for (const auto meter : meters)
            host.ModuleComponent_UpdateGUIValue (meter, level, false);
    }

    // A level every 37 ms comes before a glide of two 50 ms steps is over, which keeps the meters
    // moving, and it drifts against their period.
    static constexpr int timerID = 7, levelMs = 37;
    PSHost& host;
    RecordingModule& instrument;
    std::array<Handle, 2> meters {};
    std::array<RepaintSpy*, 2> spies {};
    std::array<size_t, 2> seen {};
    // Empty until the constructor has filled the meters and spies that its callback reads.
    std::optional<juce::VBlankAttachment> frames;
    int frame = 0;
    double level = 0.0;
};

TEST_F (Indicators, MetersStepInTheFramesOfAModuleTimerOfTheirPeriod)
{
    // Ticks of one period are due together, whenever each timer started.
    MetersBesideAModuleTimer run (*this, 50);
    // The 40 steps are those of both meters together.
    ASSERT_TRUE (WaitUntil ([&] { return run.stepFrames.size() >= 40; }));
    // Counts the steps in frames that had no tick of the module's timer. The reverse is allowed: a
    // tick may come in a frame without a step.
    const auto alone =
        std::ranges::count_if (run.stepFrames, [&] (int frame) { return ! run.tickFrames.contains (frame); });
    EXPECT_EQ (alone, 0) << "meter steps in frames of their own";
}

TEST_F (Indicators, ANeedleGlidesInTwoStepsAndRepaintsAllThatItLeavesAndEnters)
{
    auto& object = NewObject<ModuleAnalogVUMeter> ("Level");
    Place (host().ModuleAnalogVUMeter_CreateAnalogVUMeterGUIObject (&object), { 0, 0, 200, 100 });
    auto& meter = ControlOf<PSAnalogVUMeter> (object);
    auto& repaints = RepaintSpy::On (meter);

    // Makes one tick and compares the meter before and after. Every pixel that differs has to lie
    // within the one area repainted, so both the place the needle left and the one it entered are
    // covered.
    const auto expectTickTo = [&] (int needleX)
    {
        const auto before = Snapshot (meter);
        // Cleared after the first snapshot, so that only areas asked for by the tick remain.
        repaints.areas.clear();
        meter.timerCallback();
        ASSERT_EQ (repaints.areas.size(), 1u);

        const auto after = Snapshot (meter);
        EXPECT_EQ (after.getPixelAt (needleX, 70), red);

        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_TRUE (before.getPixelAt (x, y) == after.getPixelAt (x, y) || repaints.areas[0].contains (x, y))
                    << x << ", " << y;
    };

    host().ModuleComponent_SetSkin (object.handle, "swing");
    EXPECT_EQ (PixelOf (meter, 50, 70), red);
    Show (object.handle, 1.0);
    // The first tick takes the needle half way, from x = 50 to 100 at this height, and the second
    // takes it to the end at 150.
    expectTickTo (100);
    expectTickTo (150);

    host().ModuleComponent_SetSkin (object.handle, "bar");
    Show (object.handle, 0.0);
    // The upright needle is 10 wide, so in a meter of 200 its left edge runs from 190 down to 0,
    // and half way is 95.
    expectTickTo (95);
    expectTickTo (0);

    host().ModuleComponent_SetVisible (object.handle, false);
    repaints.areas.clear();
    // A hidden meter takes the new level, but neither that nor a tick may ask for a repaint.
    Show (object.handle, 1.0);
    meter.timerCallback();
    EXPECT_THAT (repaints.areas, IsEmpty());
}

TEST_F (Indicators, NeedlesOfTwoSizesWithOneDrawnFaceDrawItOnceEach)
{
    std::vector<PSAnalogVUMeter*> meters;

    for (const auto& area : { juce::Rectangle (0, 0, 300, 150), { 0, 200, 200, 100 } })
    {
        auto& object = NewObject<ModuleAnalogVUMeter> ("Level");
        Place (host().ModuleAnalogVUMeter_CreateAnalogVUMeterGUIObject (&object), area);
        host().ModuleComponent_SetSkin (object.handle, "drawn");
        meters.push_back (&ControlOf<PSAnalogVUMeter> (object));
    }

    // Allocated before anything is measured and large enough for the bigger meter. Both are
    // painted at its origin, one over the other.
    juce::Image screen (juce::Image::ARGB, 300, 150, true);
    juce::Graphics g (screen);
    const auto paintBoth = [&]
    {
        for (auto* meter : meters)
            meter->paintEntireComponent (g, false);
    };

    // The first round may draw the face in both sizes. Only the second, which should find both
    // ready, is measured.
    paintBoth();
    EXPECT_EQ (screen.getPixelAt (150, 20), juce::Colour (0xff204060));

    // A face drawn again would take a picture of the meter's size.
    EXPECT_LT (LargestAllocation (paintBoth), (size_t) (200 * 100 * 4));
}
