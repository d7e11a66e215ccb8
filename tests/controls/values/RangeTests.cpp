/*
 * Runs a range control with real mouse and key input and compares what the module reads back,
 * hears and sees painted. The fixture packs one look in two skin layouts, starts the host, creates
 * the control and sets limits that make two pixels equal one value. Mouse coordinates in the tests
 * rest on that scale, so changing the limits, the width or the handle image moves every spot they
 * aim at. Range messages pile up until they are taken, so a test first discards those of its own
 * preparation.
 */
#include "InstanceTest.h"

#include "controls/values/PSRangeControl.h"

#include <ModuleNotifications.h>

using namespace juce::Colours;

// GoogleTest looks this up in the namespace of the type, so it stays outside the unnamed namespace
// below. A failed check then prints, for example, "-10 to 50" instead of raw bytes.
inline void PrintTo (const ValueSpan& span, std::ostream* stream)
{
    *stream << span.start << " to " << span.end;
}

namespace
{
// Needed inside the check macros: the preprocessor splits at commas within braces, so EXPECT_EQ
// (Current(), { 0, 50 }) would count as three arguments.
ValueSpan Span (int start, int end)
{
    return { start, end };
}

/** A range from -10 to 117 on a track of 254 pixels: value v begins at x = 2 v + 20. Handles are 8 by 10 pixels. */
class Ranges : public InstanceTest
{
protected:
    void SetUp() override
    {
        packer.AddResource ("image", "handle", Png (16, 20, blue));
        const juce::String handles = R"(<leftHandle><normal image="handle"/></leftHandle>
                                        <rightHandle><normal image="handle"/></rightHandle>)";
        const juce::String props = R"(bgcolor="ff000000" trackColor="ff808080" rangeColor="ffff0000" trackOffset="5"
                                      trackSize="12" rangeSize="10" textColor="ffffffff")";
        packer.AddSkin ("range", "grouped",
                        "<skin>" + handles + "<Props><background " + props + "/><track " + props + "/><text " + props
                            + "/></Props></skin>");

        juce::String oneByOne;

        // Here each property gets an element of its own, while the skin above puts them all on
        // background, track and text.
        for (const auto* name :
             { "bgcolor", "trackColor", "rangeColor", "trackOffset", "trackSize", "rangeSize", "textColor" })
            oneByOne << "<" << name << " " << props << "/>";

        packer.AddSkin ("range", "versioned",
                        R"(<skin skinVersion="2">)" + handles + "<Props>" + oneByOne + "</Props></skin>");
        Start();

        handle = host().ModuleRangeControl_CreateRangeControlGUIObject (&zone);
        host().ModuleComponent_SetSkin (handle, "grouped");
        host().ModuleRangeControl_SetMinMaxRange (handle, -10, 117);
        Place (handle, { 0, 0, 254, 30 });

        // The data of a drag message is read as two ints, start and end. The code is checked first
        // because other messages need not carry such data.
        instrument().onMessage = [this] (const RecordingModule::Message& message, void* data)
        {
            if (message.code == ModuleNotifications::rangeDragged)
                proposed = { static_cast<int*> (data)[0], static_cast<int*> (data)[1] };

            return 0;
        };
    }

    PSRangeControl& range() { return ControlOf<PSRangeControl> (zone); }

    ValueSpan Current()
    {
        int start = 0, end = 0;
        host().ModuleRangeControl_GetCurrentRange (handle, start, end);
        return { start, end };
    }

    /** The range messages since the last time, with the spot of a hover. */
    std::vector<std::pair<int, int>> TakeRangeMessages()
    {
        std::vector<std::pair<int, int>> codes;

        // Taking empties the whole log, including messages of other kinds that are then dropped.
        // The filter relies on the range codes being numbered without foreign codes between the
        // first and the last.
        for (const auto& message : instrument().messages.Take())
            if (message.code >= ModuleNotifications::rangeChanged
                && message.code <= ModuleNotifications::rangeRightHandlePressed)
                codes.emplace_back (message.code, message.b);

        return codes;
    }

    // Text is the only white thing in these skins (black ground, grey track, red bar, blue
    // handles), so the count tells how much of a label is visible.
    int WhitePixelsIn (juce::Rectangle<int> area)
    {
        return CountPixels (Snapshot (range()).getClippedImage (area), white);
    }

    // Initialised while the fixture is constructed, before SetUp() runs. The handle stays 0 until
    // SetUp() has created the control.
    Recording<ModuleRangeControl>& zone = NewObject<ModuleRangeControl> ("Zone");
    Handle handle = 0;
    ValueSpan proposed;
};
}

TEST_F (Ranges, ADragOfAHandleIsShownAndAppliedOnceAsOneStepAlsoBelowZero)
{
    // Value 0 begins at x = 2 * 0 + 20, and the left handle is centred there, covering 16 to 24.
    // Both the hover and the press below therefore land on it.
    host().ModuleRangeControl_SetCurrentRange (handle, 0, 50);
    gui().undoManager.clearUndoHistory();
    TakeRangeMessages();

    MoveTo ({ range(), { 19, 3 } });
    MoveTo ({ range(), { 20, 4 } });
    Press ({ range(), { 20, 4 } });
    MoveBy ({ -10, 0 });
    // Two moves of 10 pixels make 20, which is 10 values: the start goes from 0 to -10, and the
    // end stays at 50.
    MoveBy ({ -10, 0 });
    EXPECT_EQ (Current(), Span (0, 50)) << "only shown until the release";
    Release();

    const auto messages = TakeRangeMessages();
    EXPECT_EQ (messages.front(), std::pair (ModuleNotifications::rangeHovered, 1));
    EXPECT_THAT (messages, testing::Contains (std::pair (ModuleNotifications::rangeLeftHandlePressed, 0)));
    EXPECT_THAT (messages, testing::Contains (std::pair (ModuleNotifications::rangeDragged, 0)));
    EXPECT_EQ (std::count (messages.begin(), messages.end(), std::pair (ModuleNotifications::rangeChanged, 0)), 1);
    EXPECT_EQ (messages.back(), std::pair (ModuleNotifications::rangeChanged, 0));
    EXPECT_EQ (proposed, Span (-10, 50));
    EXPECT_EQ (Current(), Span (-10, 50));
    EXPECT_EQ (gui().undoManager.getUndoDescriptions(), juce::StringArray ("Adjust Zone"));

    PressKey ("ctrl+z");
    EXPECT_EQ (Current(), Span (0, 50));
    EXPECT_THAT (TakeRangeMessages(), testing::Contains (std::pair (ModuleNotifications::rangeChanged, 0)));
}

TEST_F (Ranges, TheRangeStaysWithinTheLimitsWhoeverSetsThem)
{
    struct Case
    {
        ValueSpan limits, before, asked, after;
    };

    // Both ends are clamped first, so 200 to 210 becomes 127 to 127. An end below the start is
    // raised to it, so 50 to 40 becomes 50 to 50.
    const Case cases[] = {
        { { 0, 127 }, { 0, 127 }, { 200, 210 }, { 127, 127 } },
        { { 0, 127 }, { 0, 127 }, { -5, 300 }, { 0, 127 } },
        { { 0, 127 }, { 20, 30 }, { 50, 40 }, { 50, 50 } },
    };

    for (const auto& [limits, before, asked, after] : cases)
    {
        host().ModuleRangeControl_SetMinMaxRange (handle, limits.start, limits.end);
        host().ModuleRangeControl_SetCurrentRange (handle, before.start, before.end);
        host().ModuleRangeControl_SetCurrentRange (handle, asked.start, asked.end);
        EXPECT_EQ (Current(), after) << asked.start << " to " << asked.end;
    }

    // The steps build on one another. Narrowing pulls the range in, limits of 10 to 5 leave only
    // 10, and widening to 0 to 127 does not bring the earlier range back.
    const std::pair<ValueSpan, ValueSpan> newLimits[] = { { { 10, 20 }, { 10, 20 } },
                                                          { { 10, 5 }, { 10, 10 } },
                                                          { { 0, 127 }, { 10, 10 } } };

    host().ModuleRangeControl_SetCurrentRange (handle, 0, 127);

    for (const auto& [limits, after] : newLimits)
    {
        host().ModuleRangeControl_SetMinMaxRange (handle, limits.start, limits.end);
        EXPECT_EQ (Current(), after) << limits.start << " to " << limits.end;
    }

    int min = 0, max = 0;
    host().ModuleRangeControl_GetMinMaxRange (handle, min, max);
    EXPECT_EQ (Span (min, max), Span (0, 127));
}

TEST_F (Ranges, LimitsWithoutWidthOrATrackWithoutPixelsGiveTheLeftEndAndTheMinimum)
{
    // With minimum equal to maximum there is no width to divide by. The right handle is then
    // centred on x = 0, so its 8 pixels end at 4, and dragging must leave the value at 5.
    host().ModuleRangeControl_SetMinMaxRange (handle, 5, 5);
    EXPECT_EQ (range().GetHandleRectangle (TRangeMouseSpot::rightHandle).getRight(), 4);
    Drag ({ range(), { 100, 10 } }, { 40, 0 });
    EXPECT_EQ (Current(), Span (5, 5));

    host().ModuleRangeControl_SetMinMaxRange (handle, 0, 127);
    // Padding of 127 on both sides uses up all 254 pixels. The left handle is centred on x = 127
    // and so starts at 123; the snapshot then makes the control paint in that state.
    host().ModuleRangeControl_SetTrackPadding (handle, 127);
    EXPECT_EQ (range().GetHandleRectangle (TRangeMouseSpot::leftHandle).getX(), 127 - 4);
    Snapshot (range());
}

TEST_F (Ranges, EachLabelSitsBesideItsOwnHandleAndShowsAllItsDigits)
{
    host().ModuleRangeControl_SetMinMaxRange (handle, 0, 127);
    host().ModuleRangeControl_SetCurrentRange (handle, 10, 100);
    host().ModuleRangeControl_SetShowRightHandle (handle, false);
    host().ModuleRangeControl_SetRangeValueJustification (handle, 0);

    // Inside: the start label begins where the left handle ends, at 2 * 10 + 4.
    EXPECT_GT (WhitePixelsIn ({ 24, 0, 30, 30 }), 0);
    EXPECT_EQ (WhitePixelsIn ({ 100, 0, 154, 30 }), 0);

    // Measured in the wider of the two fonts, however small the display font is.
    const juce::Rectangle<int> startLabel { 24, 0, 76, 30 };
    host().ModuleRangeControl_SetRangeValueFont (handle, 16, true, false, nullptr);
    host().ModuleRangeControl_SetFont (handle, 30, true, false, nullptr);
    // Taken with the display font at 30, then compared with the count at 4. Requiring more than 0
    // keeps two empty labels from passing as equal.
    const int whole = WhitePixelsIn (startLabel);
    host().ModuleRangeControl_SetFont (handle, 4, false, false, nullptr);
    EXPECT_GT (whole, 0);
    EXPECT_EQ (WhitePixelsIn (startLabel), whole);
}

TEST_F (Ranges, BothSkinLayoutsPaintAlike)
{
    host().ModuleRangeControl_SetCurrentRange (handle, 0, 50);
    EXPECT_EQ (PixelOf (range(), 60, 11), red) << "the bar, from 2 * 0 + 20 to 2 * 51 + 20";
    EXPECT_EQ (PixelOf (range(), 200, 11), juce::Colour (0xff808080)) << "the track beyond it";

    const auto grouped = Snapshot (range());
    host().ModuleComponent_SetSkin (handle, "versioned");
    EXPECT_TRUE (SamePixels (Snapshot (range()), grouped));
    EXPECT_EQ (range().GetTrackSize(), 12);
}

TEST_F (Ranges, TextsForTheModuleAreCopiedSafelyAndNoteNamesCountUpward)
{
    host().ModuleRangeControl_SetDisplayText (handle, "Zone A");
    char buffer[8] = "xxxxxxx";
    host().ModuleRangeControl_GetDisplayText (handle, nullptr, 8);
    // A size of 0 must not even write the terminator, so the seven letters survive. "Zone A" with
    // its terminator takes 7 of the 8 bytes.
    host().ModuleRangeControl_GetDisplayText (handle, buffer, 0);
    EXPECT_STREQ (buffer, "xxxxxxx");
    host().ModuleRangeControl_GetDisplayText (handle, buffer, 8);
    EXPECT_STREQ (buffer, "Zone A");

    host().ModuleRangeControl_SetMinMaxRange (handle, -2, 60);
    host().ModuleRangeControl_CreateKeyboardValuesForRange (handle, 0);
    host().ModuleRangeControl_SetCurrentRange (handle, -2, 60);
    // Octaves are rounded down, not towards zero: 60 is 5 * 12 + 0, giving C4, and -2 is -1 * 12 +
    // 10, giving A# one octave below -1. The middle hyphen joins the two names.
    EXPECT_EQ (range().GetTooltipText(), "A#-2-C4");

    const int values[] { 0, 60 }, positions[] { 0, 100 };
    host().ModuleRangeControl_SetSnapMap (handle, values, positions, 2);
    // The control's own handle stands where a keyboard is expected, so the call must leave the
    // two-entry map as it is.
    host().ModuleRangeControl_BuildSnapMapFromKeyboard ((int) handle, (int) handle);
    EXPECT_EQ (range().snapMap.size(), 2u) << "no keyboard, no change";
    EXPECT_FALSE (range().pianoSnap);
}

TEST_F (Ranges, APresetHoldsTheRangeAndItsLimits)
{
    host().ModuleRangeControl_SetCurrentRange (handle, -3, 40);
    juce::ValueTree preset ("pd");
    panel().SaveToPresetTree (preset);

    EXPECT_EQ (preset["Zone"], juce::var ("-"));

    // The first pair is spelled out because it fixes the element type of the list; the braced ones
    // are converted to it.
    for (const auto& [suffix, value] :
         { std::pair ("-currentStart", -3), { "-currentEnd", 40 }, { "-maxStart", -10 }, { "-maxEnd", 117 } })
        EXPECT_EQ ((int) preset["Zone" + juce::String (suffix)], value) << suffix;

    // Cuts the range to 0 to 10. Loading must restore the limits before the range, or -3 to 40
    // would be clamped to these narrow limits and stay so.
    host().ModuleRangeControl_SetMinMaxRange (handle, 0, 10);
    gui().undoManager.clearUndoHistory();
    TakeRangeMessages();
    panel().LoadFromPresetTree (preset);

    int min = 0, max = 0;
    host().ModuleRangeControl_GetMinMaxRange (handle, min, max);
    EXPECT_EQ (Span (min, max), Span (-10, 117));
    EXPECT_EQ (Current(), Span (-3, 40));
    // Limits and range come back together, yet the module hears of one change, and loading adds no
    // undo step.
    EXPECT_THAT (TakeRangeMessages(), ElementsAre (std::pair (ModuleNotifications::rangeChanged, 0)));
    EXPECT_FALSE (gui().undoManager.canUndo());
}
