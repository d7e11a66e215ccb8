/*
 * Tests a curve control by dragging its handles and reading the curve back, both as positions from
 * 0 to 1 and as pixels. The fixture also listens to the control as a change broadcaster, to tell
 * user edits from plain setters. Drags are measured over 200 pixels, the 208 of the control
 * without a margin of 4 on either side.
 */
#include "InstanceTest.h"

#include "controls/display/editors/PSCurveControl.h"

using Point = juce::Point<float>;

namespace
{
class Curves : public InstanceTest, private juce::ChangeListener
{
protected:
    void SetUp() override
    {
        // Start needs the recipe for the panel, so it is assigned first; the listener can be added
        // only once the control exists.
        buildPanel = [this]
        {
            handle = host().ModuleCurve_CreateCurveGUIObject (&object);
            Place (handle, { 20, 20, 208, 208 });
            host().ModuleCurve_SetStartValue (handle, 0.0f);
            host().ModuleCurve_SetEndValue (handle, 1.0f);
        };

        Start();
        curve().addChangeListener (this);
    }

    PSCurveControl& curve() { return ControlOf<PSCurveControl> (object); }
    Point At (float t) { return host().ModuleCurve_GetCurvePosition (handle, t); }

    std::array<float, 4> ControlPoints()
    {
        std::array<float, 4> values {};
        host().ModuleCurve_GetNormalizedControlPts (handle, values[0], values[1], values[2], values[3]);
        return values;
    }

    bool ListenerHeard()
    {
        // Change messages are delivered asynchronously, so they are flushed first. The flag is
        // cleared on reading, so each call answers for the time since the last one.
        DeliverMessages();
        return std::exchange (heard, false);
    }

    Recording<ModuleCurve>& object = NewObject<ModuleCurve> ("Velocity");
    Handle handle = 0;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { heard = true; }

    bool heard = false;
};
}

TEST_F (Curves, DraggedHandlesAreReadBackAndSurviveAPreset)
{
    host().ModuleCurve_SetCurveType (handle, TCurveType::cubic);
    host().ModuleComponent_SetWantsMouseNotifications (handle, true);

    // Both handles start in the centre. The first drag takes one to (54, 54), or 0.25 and 0.75;
    // the second takes the one left behind, whose x stops at 1. The third starts on neither handle
    // and must change nothing.
    Drag (curve(), { -50, -50 });
    Drag (curve(), { 400, 50 });
    Drag ({ curve(), { 20, 190 } }, { 30, -30 });

    const auto dragged = ControlPoints();
    EXPECT_THAT (dragged, ElementsAre (0.25f, 0.75f, 1.0f, 0.25f));
    // The cubic formula with t = 0.5 gives x = (3 * 0.25 + 3 * 1 + 1) / 8 = 0.59375.
    EXPECT_EQ (At (0.5f), Point (0.59375f, 0.5f));
    EXPECT_THAT (object.calls.Take(), testing::Contains ("up 54 54 16"));
    EXPECT_TRUE (gui().bPresetDirty);

    juce::ValueTree preset ("pd");
    panel().SaveToPresetTree (preset);
    panel().LoadFromPresetTree (juce::ValueTree ("pd"));
    EXPECT_THAT (ControlPoints(), testing::Each (0.5f));

    panel().LoadFromPresetTree (preset);
    EXPECT_EQ (ControlPoints(), dragged);

    panel().LoadFromPresetTree (juce::ValueTree ("pd"));
    OnOtherThread ([&] { curve().LoadFromPresetTree (preset); });
    // A load from another thread is applied by the queue, so it has to run before the points are
    // read.
    gui().updateQueue.RunActions();
    EXPECT_EQ (ControlPoints(), dragged);
}

TEST_F (Curves, AListenerHearsDragStepsTheReleaseAndTheResetButNotTheSetters)
{
    prefs().DoubleClickToEdit = false;
    host().ModuleCurve_SetControlPoint1EditType (handle, TCurveEditType::bendByY);
    host().ModuleCurve_SetControlPoint1 (handle, 0.75f, 0.75f, true);
    host().ModuleComponent_UpdateGUIValue (handle, 0.75, false);
    Click (curve());
    EXPECT_FALSE (ListenerHeard());

    // Bending works from any spot and by relative movement: 100 pixels down take y from 0.75 to
    // 0.25. The handle is held to x = 1 - y, so x ends at 0.75 again, and the curve's middle is
    // 0.25 + 0.5 * 0.75 = 0.625 across.
    Press ({ curve(), { 10, 10 } });
    MoveBy ({ 0, 100 });
    EXPECT_TRUE (ListenerHeard());
    Release();
    EXPECT_TRUE (ListenerHeard()) << "although x is back where it started";
    EXPECT_EQ (At (0.5f), Point (0.625f, 0.375f));

    DoubleClick (curve());
    EXPECT_TRUE (ListenerHeard());
    EXPECT_EQ (At (0.25f), Point (0.25f, 0.25f));
}

TEST_F (Curves, AVerticalCurveRunsDownwardAndOnlyAnEditableOneMoves)
{
    host().ModuleCurve_SetHorizontal (handle, false);
    host().ModuleCurve_SetControlPoint1EditType (handle, TCurveEditType::bendByX);
    Drag (curve(), { 20, 50 });
    EXPECT_EQ (curve().GetComponentValue(), 0.75);

    // This curve has one control point, so the second argument must come back untouched; -1 makes
    // that visible.
    Point start, end, first, second (-1.0f, -1.0f);
    host().ModuleCurve_GetStartAndEndPoints (handle, start, end);
    host().ModuleCurve_GetControlPoints (handle, first, second);
    EXPECT_THAT ((std::array { start, end, first, second }),
                 ElementsAre (Point (1, 1), Point (207, 207), Point (52.5f, 155.5f), Point (-1, -1)));

    host().ModuleCurve_SetEditable (handle, false);
    Drag (curve(), { 20, -50 });
    EXPECT_EQ (curve().GetComponentValue(), 0.75);

    // Bounds given in reverse are put in order, and a t beyond 1 counts as the end.
    host().ModuleCurve_SetRange (handle, 0.5f, 0.25f);
    EXPECT_EQ (At (0.0f).y, 0.25f);
    EXPECT_EQ (At (7.0f).y, 0.5f);
}

TEST_F (Curves, ColoursAndHandlesFollowTheMouse)
{
    using namespace juce::Colours;
    const juce::Colour handleColour (0xffff3737);

    host().ModuleCurve_SetBackgroundColor (handle, blue, TCurveMouseState::all);
    host().ModuleCurve_SetBackgroundColor (handle, black, TCurveMouseState::down);
    host().ModuleCurve_SetCurveColor (handle, lime, TCurveMouseState::all);
    host().ModuleCurve_SetCurveThickness (handle, 4.0f);
    // With the handle in the top left corner, the curve's middle lies a quarter in from the left
    // and the top, at 54, and leaves the centre to the background.
    host().ModuleCurve_SetControlPoint1 (handle, 0.0f, 1.0f, false);

    MoveTo ({ panel(), { 400, 300 } });
    EXPECT_EQ (PixelOf (curve(), 54, 54), lime);
    EXPECT_EQ (PixelOf (curve(), 104, 104), blue);
    EXPECT_EQ (CountPixels (Snapshot (curve()), handleColour), 0);

    Press (curve());
    EXPECT_EQ (PixelOf (curve(), 104, 104), black);
    EXPECT_EQ (PixelOf (curve(), 7, 7), handleColour);
    Release();
}
