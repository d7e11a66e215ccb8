/*
 * Drives a meter of 100 rows through the host's calls and checks its pixels, repaints, timer and
 * allocations. A level given to the host reaches the meter once the update queue's actions are
 * run, and the meter then moves towards it tick by tick. The tests call the timer's callback
 * themselves, so that each step can be checked without waiting for real time.
 */
#include "InstanceTest.h"
#include "RepaintSpy.h"

#include "controls/values/PSVUMeter.h"

#include <controls/ModuleVUMeter.h>

using namespace juce::Colours;

namespace
{
/** A meter of 100 rows, whose lit part is green over red. */
class Meters : public InstanceTest
{
protected:
    void SetUp() override
    {
        packer.AddResource ("image", "base", Png (10, 100, red));
        packer.AddResource ("image", "signal", Png (10, 100, lime));
        packer.AddSkin ("vert-vumeter", "bar",
                        R"(<skin><base><normal image="base"/></base><signal><normal image="signal"/></signal></skin>)");
        Start();
        handle = host().ModuleVUMeter_CreateVUMeterGUIObject (&object);
        host().ModuleComponent_SetSkin (handle, "bar");
        Place (handle, { 0, 0, 10, 100 });
    }

    PSVUMeter& meter() { return ControlOf<PSVUMeter> (object); }

    // Counts the rows of exactly the signal picture's colour down one column; with a row to each
    // hundredth, a level of 0.9 comes to 90.
    int LitRows()
    {
        int rows = 0;

        for (int y = 0; y < 100; ++y)
            rows += PixelOf (meter(), 5, y) == lime ? 1 : 0;

        return rows;
    }

    void Set (double level)
    {
        host().ModuleComponent_UpdateGUIValue (handle, level, false);
        gui().updateQueue.RunActions();
    }

    Recording<ModuleVUMeter>& object = NewObject<ModuleVUMeter> ("Level");
    Handle handle = 0;
};
}

TEST_F (Meters, ALevelRisesInOneTickFallsInThreeAndRepaintsOnlyWhatChanged)
{
    Set (0.9);
    meter().timerCallback();
    EXPECT_EQ (LitRows(), 90);

    auto& spy = RepaintSpy::On (meter());
    Set (0.3);
    std::vector<int> rows;

    for (int tick = 0; tick < 4; ++tick)
    {
        meter().timerCallback();
        rows.push_back (LitRows());
    }

    // The fall of 60 rows goes 20 a tick, so the fourth tick finds nothing to move and must add no
    // fourth area.
    EXPECT_THAT (rows, ElementsAre (70, 50, 30, 30));
    ASSERT_EQ (spy.areas.size(), 3u);
    // From 90 lit rows to 70, rows 10 to 29 change; the area is rows 9 to 29, one more at the top,
    // so 21 high.
    EXPECT_EQ (spy.areas[0], juce::Rectangle (0, 100 - 1 - 90, 10, 90 - 70 + 1));

    spy.areas.clear();
    Set (0.304);
    meter().timerCallback();
    EXPECT_THAT (spy.areas, IsEmpty()) << "the same row";
}

TEST_F (Meters, ItsTimerRunsOnlyWhileTheLevelMoves)
{
    EXPECT_FALSE (meter().isTimerRunning());
    Set (0.9);
    EXPECT_TRUE (meter().isTimerRunning());
    meter().timerCallback();
    EXPECT_FALSE (meter().isTimerRunning()) << "risen";

    Set (0.3);

    for (int tick = 0; tick < 2; ++tick)
    {
        meter().timerCallback();
        EXPECT_TRUE (meter().isTimerRunning()) << "falling";
    }

    meter().timerCallback();
    EXPECT_FALSE (meter().isTimerRunning()) << "fallen";
    EXPECT_EQ (LitRows(), 30);
}

TEST_F (Meters, FeedingAMeterAtAudioRateAllocatesNothing)
{
    object.isRecording = false;
    OnOtherThread ([&] { host().ModuleComponent_UpdateGUIValue (handle, 0.5, false); });
    // The first update is delivered before the count begins, so that anything set up once by a
    // first call stays out of it.
    gui().updateQueue.RunActions();

    OnOtherThread (
        [&]
        {
            EXPECT_EQ (CountAllocations (
                           [&]
                           {
                               for (int i = 0; i < 1000; ++i)
                                   host().ModuleComponent_UpdateGUIValue (handle, i / 1000.0, false);
                           }),
                       0);
        });
}
