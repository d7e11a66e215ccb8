/*
 * Drives a knob as a user, a module and an audio thread would, and checks its value, its undo
 * steps, what its module hears and what it draws. The fixture packs a few plain pictures and
 * skins, starts the instance and adds the knob "Cutoff". Most tests then act through simulated
 * mouse and keys or through host calls. The recording module's calls.Take() hands over the
 * notifications since it was last asked, so the order of those checks matters. The last test uses
 * the demo instead and types values with units into its knobs.
 */
#include "InstanceTest.h"

#include "controls/values/PSKnob.h"
#include "gui/PSToolTip.h"

using namespace juce::Colours;

namespace
{
class Knobs : public InstanceTest
{
protected:
    void SetUp() override
    {
        // The picture named "green" is lime, so the tests look for lime where it is drawn.
        for (const auto& [name, colour] : { std::pair ("red", red), { "green", lime }, { "blue", blue } })
            packer.AddResource ("image", name, Png (60, 60, colour));

        // White only at x 25 to 35 and y 0 to 20, so it points to twelve o'clock until the knob
        // turns it.
        packer.AddResource ("image", "pointer", Png (60, 60, white, { 25, 0, 10, 20 }));
        packer.AddResource ("image", "left half", Png (60, 60, white, { 0, 0, 30, 60 }));
        packer.AddSkin (
            "knob", "layers",
            R"(<skin><knobBack><normal image="red"/></knobBack><knobTop><normal image="pointer"/></knobTop></skin>)");
        packer.AddSkin ("knob", "strip",
                        R"(<skin><state0><normal image="red"/></state0><state1><normal image="green"/></state1>
                                            <state2><normal image="blue"/></state2><hitTest><hitTest image="left half"/></hitTest></skin>)");
        packer.AddSkin (
            "dial-ring", "ring",
            R"(<skin dialSize="12"><dialOff><normal image="blue"/></dialOff><dialOn><normal image="green"/></dialOn></skin>)");

        Start();
        object = &AddKnob ("Cutoff");
        handle = object->handle;
        // The angles run clockwise from twelve o'clock, from 225 degrees round to 135, a sweep of
        // 270. Value 0.5 is thus 225 + 135 = 360, straight up.
        host().ModuleKnob_SetKnobParams (handle, 225.0f, 135.0f);
    }

    PSKnob& knob() { return ControlOf<PSKnob> (*object); }
    // Sets the value as the host does. The tests rely on the module not being told of it.
    void Show (double value) { host().ModuleComponent_UpdateGUIValue (handle, value, false); }

    Recording<ModuleKnob>* object = nullptr;
    Handle handle = 0;
};
}

TEST_F (Knobs, ADragIsOneUndoStepAndUndoAndRedoReachTheModule)
{
    Drag (knob(), { 0, -100 });

    // A drag of 250 pixels covers the whole range, so 100 pixels give 0.4. Drag moves in two
    // halves, which is why the module hears 0.2 first.
    EXPECT_THAT (object->calls.Take(), ElementsAre ("value 0.2", "value 0.4"));
    EXPECT_EQ (object->numGestureStarts, 1);
    EXPECT_EQ (gui().undoManager.getUndoDescriptions(), juce::StringArray ("Set Cutoff"));
    EXPECT_TRUE (gui().bPresetDirty);

    PressKey ("ctrl+z");
    PressKey ("ctrl+y");
    // Undo goes back to the value before the whole drag, not to the 0.2 on the way.
    EXPECT_THAT (object->calls.Take(), ElementsAre ("value 0", "value 0.4"));
    EXPECT_DOUBLE_EQ (knob().getValue(), 0.4);
}

TEST_F (Knobs, EditsJoinAModulesBatchOrOnlyMarkThePresetWhenUndoIsOff)
{
    Click (knob());
    EXPECT_FALSE (gui().bPresetDirty) << "nothing changed";

    prefs().AddUndoForControls = false;
    Drag (knob(), { 0, -25 });
    EXPECT_TRUE (gui().bPresetDirty);
    EXPECT_FALSE (gui().undoManager.canUndo());

    prefs().AddUndoForControls = true;
    host().PSModule_StartBatchUndo ("Morph");
    // Two drags, which would be two steps of their own, come out as the single step "Morph".
    Drag (knob(), { 0, -25 });
    Drag (knob(), { 0, -25 });
    host().PSModule_EndBatchUndo();
    EXPECT_EQ (gui().undoManager.getUndoDescriptions(), juce::StringArray ("Morph"));
}

TEST_F (Knobs, ATypedValueIsOneStepAndEscapeChangesNothing)
{
    DoubleClick (knob());
    Type ("0.9");
    PressKey ("Escape");
    EXPECT_THAT (object->calls.Take(), IsEmpty());

    DoubleClick (knob());
    // A comma is accepted as the decimal sign.
    Type ("0,25");
    PressKey ("Return");
    EXPECT_THAT (object->calls.Take(), ElementsAre ("value 0.25"));
    EXPECT_EQ (gui().undoManager.getUndoDescriptions(), juce::StringArray ("Edit Cutoff"));

    // The shortcut works only if the keyboard focus left the text editor when Return closed it.
    PressKey ("ctrl+z");
    EXPECT_EQ (knob().getValue(), 0.0) << "the keys are back with the panel";
}

TEST_F (Knobs, TheBubbleFollowsADragAndStillOpensAfterAnEditedControlWasFreed)
{
    prefs().bShowTooltipsOnMouseDown = true;
    auto& other = AddKnob ("Other");
    // The double click opens the text editor of the other knob, which is then freed while it is
    // being edited. The bubble of the first knob must still open after that.
    DoubleClick (ControlOf (other));
    host().ModuleComponent_FreeComponent (other.handle);

    const auto shows = [&] (const char* text)
    { return FindWidget<PSToolTip> (gui(), [&] (auto& tip) { return tip.GetShownText() == text; }) != nullptr; };

    Press (knob());
    MoveBy ({ 0, -25 });
    EXPECT_TRUE (WaitUntil ([&] { return shows ("0.1"); }));
    Release();
    EXPECT_TRUE (WaitUntil ([&] { return FindWidget<PSToolTip> (gui()) == nullptr; }));

    MoveTo (knob());
    EXPECT_TRUE (WaitUntil ([&] { return shows ("0.1"); })) << "the pointer rests on it";
}

TEST_F (Knobs, AValueFromTheAudioThreadReachesTheModuleAtOnceAndIsNotEchoed)
{
    OnOtherThread ([&]
                   { panel().Use (handle)->thread_safe_SetComponentNormalizedValue (0.5, true, true, true, true); });
    // The module has the value before this thread has worked off any update, while the knob itself
    // follows later.
    EXPECT_THAT (object->calls.Take(), ElementsAre ("value 0.5"));
    EXPECT_TRUE (WaitUntil ([&] { return knob().getValue() == 0.5; }));

    Drag (knob(), { 0, -50 });
    // A second "value 0.5" at the head of this list would mean that the knob's own update was
    // reported back to the module.
    EXPECT_THAT (object->calls.Take(), ElementsAre ("value 0.6", "value 0.7"));

    // The 0.1 from the other thread is still waiting in the queue when 0.9 is set directly.
    // Running the queue must then drop it.
    OnOtherThread ([&] { Show (0.1); });
    knob().RestoreValue (0.9);
    gui().updateQueue.RunActions();
    EXPECT_EQ (knob().getValue(), 0.9) << "the older value must not land on the newer";
}

TEST_F (Knobs, SettingAValueAtAudioRateAllocatesOnlyTheFirstTime)
{
    // Recording is switched off so that the module's own log does not allocate during the count.
    object->isRecording = false;
    const auto set = [&] (double value) { panel().Use (handle)->RestoreValue (value); };
    OnOtherThread ([&] { set (0.1); });
    // The first call and its update are done before counting, since they are allowed to allocate.
    gui().updateQueue.RunActions();

    OnOtherThread (
        [&]
        {
            EXPECT_EQ (CountAllocations (
                           [&]
                           {
                               // The test does not run the queue between these calls, so 1000
                               // pending values must not take new memory either.
                               for (int i = 0; i < 1000; ++i)
                                   set (i / 1000.0);
                           }),
                       0);
        });
}

TEST_F (Knobs, TheHandWinsAndAKnobDisabledUnderItEndsItsGesture)
{
    Press (knob());
    MoveBy ({ 0, -50 });
    // A value from the host is ignored while the mouse holds the knob, which stays at 50 / 250 =
    // 0.2.
    Show (0.9);
    EXPECT_DOUBLE_EQ (knob().getValue(), 0.2);

    host().ModuleComponent_SetEnabled (handle, false);
    Release();
    // Values from the host land again, so disabling the knob has ended the gesture. The drag up to
    // then can still be undone.
    Show (0.7);
    EXPECT_EQ (knob().getValue(), 0.7);
    EXPECT_TRUE (gui().undoManager.canUndo());
}

TEST_F (Knobs, AltClickDoubleClickAndTheMenuReturnToTheDefault)
{
    // Eleven steps from 0 to 10 are whole numbers, so the 8.4 shown below becomes 8. The default
    // is 5.
    host().ModuleKnob_SetKnobRange (handle, 0.0, 10.0, 5.0, false, 11);
    // With editing switched off, a double click returns the knob to its default instead of opening
    // the text editor.
    prefs().DoubleClickToEdit = false;

    const std::function<void()> gestures[] = {
        [&]
        {
            const HeldKey alt ("Alt_L");
            Click (knob());
        },
        [&] { DoubleClick (knob()); },
        [&]
        {
            Click (knob(), MouseButton::right);
            EXPECT_TRUE (ChooseMenuItem ("Return To Default Value"));
        },
    };

    for (const auto& gesture : gestures)
    {
        Show (8.4);
        gesture();
        gui().undoManager.undo();
        // Each gesture reports 5 and its undo reports 8. Taking the calls also empties the list
        // for the next gesture.
        EXPECT_THAT (object->calls.Take(), ElementsAre ("value 5", "value 8"));
    }
}

TEST_F (Knobs, TheWheelAdjustsOnlyWhenTheSettingIsOn)
{
    Wheel (knob(), 1);
    EXPECT_EQ (knob().getValue(), 0.0);

    prefs().bMouseWheelingOverControlsAdjustsValue = true;
    Wheel (knob(), 2);
    EXPECT_GT (knob().getValue(), 0.0);
    // Two notches of the wheel are two undo steps, unlike the moves within a drag.
    EXPECT_EQ (gui().undoManager.getUndoDescriptions().size(), 2);
}

TEST_F (Knobs, ASteppedKnobWrapsAroundEvenWithSkew)
{
    // Setting the range also puts the knob at its default, here the maximum 7, so a small drag
    // upwards passes the end.
    host().ModuleKnob_SetKnobRange (handle, 0.0, 7.0, 7.0, false, 8);
    host().ModuleKnob_SetKnobWrapsAround (handle, true);

    // Eight values make seven steps over 250 pixels, about 36 pixels each, so 38 is just over one
    // step: from 7 it wraps to 0, and the drag back wraps to 7.
    Drag (knob(), { 0, -38 });
    EXPECT_EQ (object->value, 0.0);

    host().ModuleKnob_SetRangeSkewValue (handle, 0.5, false);
    Drag (knob(), { 0, 38 });
    EXPECT_EQ (object->value, 7.0);
}

TEST_F (Knobs, RangeOperationsMapValuesAndProportions)
{
    host().ModuleKnob_SetKnobRange (handle, 20.0, 20000.0, 1000.0, false, 0);
    host().ModuleKnob_SetMidpointValue (handle, 1000.0);
    // The minimum cannot be the midpoint, so this call must leave the midpoint at 1000, as the
    // checks below show.
    host().ModuleKnob_SetMidpointValue (handle, 20.0);

    EXPECT_NEAR (host().ModuleKnob_GetValueToProportionOfLength (handle), 0.5, 1e-9);
    EXPECT_NEAR (host().ModuleKnob_GetProportionOfLengthToValue (handle, 0.5), 1000.0, 1e-6);
    EXPECT_EQ (host().ModuleKnob_GetValueToProportionOfLength (handle, 20000.0), 1.0);
    EXPECT_THAT (object->calls.Take(), IsEmpty());

    // The numbers fit 250 pixels divided by the sensitivity and kept between 25 and 1000: 250 / 3
    // gives 83, 250 / 0.2 = 1250 is held at 1000 and 250 / 20 = 12.5 at 25. A sensitivity of 0
    // gives 25 as well.
    for (const auto& [sensitivity, pixels] : { std::pair (0.2, 1000), { 3.0, 83 }, { 20.0, 25 }, { 0.0, 25 } })
    {
        host().ModuleKnob_SetMouseSensitivity (handle, sensitivity);
        EXPECT_EQ (knob().getMouseDragSensitivity(), pixels);
    }
}

TEST_F (Knobs, LayersTurnAndTheRingLightsUpToTheValue)
{
    host().ModuleComponent_SetSkin (handle, "layers");
    Show (0.5);
    EXPECT_EQ (PixelOf (knob(), 30, 8), white);

    // A third of the 270 degrees is 90, which turns the pointer from twelve to three o'clock.
    Show (0.5 + 1.0 / 3.0);
    EXPECT_EQ (PixelOf (knob(), 30, 8), red);
    EXPECT_EQ (PixelOf (knob(), 52, 30), white) << "three o'clock";

    host().ModuleKnob_SetRingSkin (handle, "ring");
    Show (0.6);
    // Nine o'clock stands for 0.5 - 1/3, about 0.17, and three o'clock for about 0.83, so 0.6
    // lights the first and not the second.
    EXPECT_EQ (PixelOf (knob(), 4, 30), lime);
    EXPECT_EQ (PixelOf (knob(), 55, 30), blue);
    EXPECT_EQ (PixelOf (knob(), 14, 30), red) << "inset by the ring";

    // This also sets the value to the default of 1.0. A bipolar ring lights from the top towards
    // the value, so the right side is lit and the left is not.
    host().ModuleKnob_SetKnobRange (handle, -1.0, 1.0, 1.0, true, 0);
    EXPECT_EQ (PixelOf (knob(), 4, 30), blue) << "bipolar";
    EXPECT_EQ (PixelOf (knob(), 55, 30), lime);

    // From here the ring has a value of its own, and -1.0 lights the left side although the knob
    // has not moved.
    host().ModuleKnob_SetKnobAdjustsRing (handle, false);
    host().ModuleKnob_SetRingValue (handle, -1.0);
    EXPECT_EQ (PixelOf (knob(), 4, 30), lime);
}

TEST_F (Knobs, AFilmStripShowsTheNearestFrameAndItsHitTestGoesWithIt)
{
    host().ModuleComponent_SetSkin (handle, "strip");

    // With three frames the frame is the value times 2, rounded: 0.24 gives 0.48 and frame 0, 0.25
    // gives 0.5 and frame 1, 0.75 gives 1.5 and frame 2.
    for (const auto& [value, colour] : { std::pair (0.24, red), { 0.25, lime }, { 0.75, blue } })
    {
        Show (value);
        EXPECT_EQ (PixelOf (knob(), 30, 30), colour) << value;
    }

    // The hit test picture is filled only up to x 30, so the right half does not take the mouse.
    // "layers" has no such picture, and with it the whole knob does again.
    EXPECT_TRUE (knob().hitTest (10, 30));
    EXPECT_FALSE (knob().hitTest (50, 30));

    host().ModuleComponent_SetSkin (handle, "layers");
    EXPECT_TRUE (knob().hitTest (50, 30));
}

TEST_F (Knobs, HidingDropsTheSkinAndAThemeChangesIt)
{
    // A reference, so it shows the current count when it is read after the knob was hidden.
    const auto& uses = ResourceManager::FindResource (packer.GetID ("pointer"), false)->useCount;
    host().PSModule_AddTheme ("Day");
    host().PSModule_AddTheme ("Night");
    host().ModuleComponent_SetSkin (handle, "layers");
    host().ModuleComponent_SetSkinForTheme (handle, "Night", "strip");
    Show (0.5);
    const auto before = Snapshot (knob());

    host().ModuleComponent_SetVisible (handle, false);
    EXPECT_EQ (uses, 1);
    host().ModuleComponent_SetVisible (handle, true);
    EXPECT_TRUE (SamePixels (Snapshot (knob()), before));

    // Changes the theme as the stored settings do, through a notification that arrives with the
    // messages. The call at the end sets it directly instead.
    prefs().activeTheme = "Night";
    prefs().NotifyChanged();
    DeliverMessages();
    EXPECT_EQ (PixelOf (knob(), 30, 30), lime);
    EXPECT_THAT (instrument().TakeCodes(), testing::Contains (ModuleNotifications::themeChanged));

    // "Day" has no skin of its own for this knob, so the general skin "layers" comes back.
    host().PSModule_SetActiveTheme ("Day");
    EXPECT_TRUE (SamePixels (Snapshot (knob()), before));
}

TEST_F (Knobs, TheStoredTooltipDelayHoldsFromTheStart)
{
    prefs().tooltipDelayMils = 1500;
    prefs().SaveAppProps();
    // Only the stored value can bring the delay into the new start, since nobody was notified of
    // the change.
    Restart();

    EXPECT_EQ (gui().tooltipManager.dwellDelayMs, 1500);
}

TEST (DemoKnobs, ReadATypedValueInTheUnitsTheyShowAndLeaveTextOfOtherUnitsAlone)
{
    // Declared before the instance so that the folders outlast it.
    const TemporaryFolders folders;
    Instance demo;
    demo.StartDemo();

    // Adds the delay and the drive, whose knobs some of the cases below need.
    for (const auto& control : demo.panel().GetControls())
        if (control != nullptr && (control->GetDisplayName() == "+ Delay" || control->GetDisplayName() == "+ Drive"))
            Click (*control->GetComponent());

    DeliverMessages();
    const auto knob = [&] (const juce::String& name) -> PSKnob&
    {
        // Matches the end of the name and takes the first knob that fits, so ":time" finds it
        // whatever stands before the colon. A name without a knob throws and fails the test.
        for (const auto& control : demo.panel().GetControls())
            if (auto* found = dynamic_cast<PSKnob*> (control.get());
                found != nullptr && found->GetName().endsWith (name))
                return *found;

        throw std::runtime_error (name.toStdString());
    };

    // Without a value, the text is no value of that knob and it stays where it was.
    const struct
    {
        const char* knob;
        const char* typed;
        std::optional<double> value;
    } cases[] = {
        { "Cutoff", "2k", 2000.0 },     { "Cutoff", "2 kHz", 2000.0 },  { "Cutoff", "1,5khz", 1500.0 },
        { "Cutoff", "440", 440.0 },     { "Cutoff", "500 ms", {} },     { "Cutoff", "loud", {} },
        { "Rate", "500 mHz", 0.5 },     { "Detune", "12 cents", 12.0 }, { "Sweep", "-2 oct", -2.0 },
        { "Volume", "-6 dB", 0.70795 }, { "Volume", "50 %", 0.5 },      { "Volume", "3 Hz", {} },
        { "Resonance", "-6 dB", {} },   { ":time", "500 ms", 0.5 },     { ":time", "0.25 s", 0.25 },
        { ":time", "80", 0.08 },        { ":gain", "12 dB", 3.98107 },  { ":gain", "8x", 8.0 },
        { ":mix", "-6 dB", 0.50119 },
    };

    for (const auto& [name, typed, value] : cases)
    {
        auto& control = knob (name);
        const auto before = control.getValue();
        DoubleClick (control);
        Type (typed);
        PressKey ("Return");
        DeliverMessages();
        // The expected decibel values are rounded to five places, hence the tolerance.
        EXPECT_NEAR (control.getValue(), value.value_or (before), 1.0e-4) << name << " \"" << typed << "\"";
    }
}
