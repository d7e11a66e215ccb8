/*
 * Steps a three-state switch by clicks, presets and module calls, and compares the state shown
 * with the values the module heard. The skin has one coloured picture per state, and the number of
 * states follows from it. Taking the recorded calls empties them, so each check sees only what
 * happened since the one before.
 */
#include "InstanceTest.h"

#include "controls/values/PSSwitch.h"
#include "mapping/ControlMappingManager.h"

#include <controls/ModuleSwitch.h>

using namespace juce::Colours;

namespace
{
class Switches : public InstanceTest
{
protected:
    void SetUp() override
    {
        juce::String states;

        for (const auto& [index, colour] : { std::pair (0, red), { 1, lime }, { 2, blue } })
        {
            const auto name = "state" + juce::String (index);
            packer.AddResource ("image", name, Png (30, 30, colour));
            states << "<" << name << "><normal image=\"" << name << "\"/></" << name << ">";
        }

        packer.AddSkin ("switch", "three", "<skin>" + states + "</skin>");
        Start();

        handle = host().ModuleSwitch_CreateSwitchGUIObject (&mode, 0);
        host().ModuleComponent_SetSkin (handle, "three");
        Place (handle, { 0, 0, 30, 30 });
    }

    PSSwitch& control() { return ControlOf<PSSwitch> (mode); }
    int State() { return (int) control().getValue(); }

    Recording<ModuleSwitch>& mode = NewObject<ModuleSwitch> ("Mode");
    Handle handle = 0;
};
}

TEST_F (Switches, ClicksWalkToAndFroAndAnAltClickRestsOnTheDefault)
{
    EXPECT_EQ (host().ModuleSwitch_GetNumStates (handle), 3);
    host().ModuleSwitch_SetInitialState (handle, 1);
    std::vector<int> states;

    // The switch starts at 0, since setting the initial state does not move it. Clicks climb to 2,
    // turn round, descend to 0 and turn again.
    for (int i = 0; i < 5; ++i)
    {
        Click (control());
        states.push_back (State());
    }

    EXPECT_THAT (states, ElementsAre (1, 2, 1, 0, 1));
    EXPECT_EQ (PixelOf (control(), 15, 15), lime);

    // This click carries on upwards to 2. Alt is held only within the block below, and that click
    // lands on 1, the state set as initial.
    Click (control());
    {
        const HeldKey alt ("Alt_L");
        Click (control());
    }
    EXPECT_EQ (State(), 1);
    EXPECT_EQ (mode.value, 1.0);
}

TEST_F (Switches, AValueFromAPresetOrTheModuleIsClampedBeforeItIsShownAndHeard)
{
    juce::ValueTree preset ("pd");
    // States run from 0 to 2, so 7 becomes 2 and the -3 below becomes 0. The module must hear the
    // clamped number, not the one asked for.
    preset.setProperty ("Mode", 7.0, nullptr);
    panel().LoadFromPresetTree (preset);
    EXPECT_EQ (State(), 2);
    EXPECT_THAT (mode.calls.Take(), ElementsAre ("value 2"));

    panel().Use (handle)->SetComponentValue (-3.0, true, true, false, true);
    EXPECT_EQ (State(), 0);
    EXPECT_THAT (mode.calls.Take(), ElementsAre ("value 0"));
}

TEST_F (Switches, AClickInLearnModeStepsNothingAndLeavesNoGestureOpen)
{
    host().ModuleComponent_SetWantsMouseNotifications (handle, true);
    core().mappingManager->ToggleLearnMode();
    Click (control());
    // The call flips the mode, so this second one ends it before the checks.
    core().mappingManager->ToggleLearnMode();

    EXPECT_EQ (State(), 0);
    const auto calls = mode.calls.Take();
    EXPECT_THAT (calls, testing::Contains (testing::StartsWith ("down")));
    EXPECT_THAT (calls, testing::Not (testing::Contains (testing::StartsWith ("up"))));
    EXPECT_FALSE (gui().undoManager.canUndo());

    // A switch still held by the mouse would not take this value, so reaching 2 shows that the
    // press has ended even though no "up" was reported.
    host().ModuleComponent_UpdateGUIValue (handle, 2.0, false);
    gui().updateQueue.RunActions();
    EXPECT_EQ (State(), 2) << "the release let go of the switch";
}
