/*
 * Drives plain and radio toggles with mouse and keyboard and checks that the shown state, the
 * stored value, the module's calls and the undo history agree. Toggles with the same nonzero group
 * switch each other off, so one click there changes two controls but must remain one undo step.
 * The tests of plain toggles cover odd ways to end a press, skins with masks and presets. A final
 * test runs as a plug-in and watches the gestures of the automation parameter instead.
 */
#include "InstanceTest.h"

#include "controls/framework/AutoParameter.h"
#include "controls/values/PSToggle.h"

#include <controls/ModuleToggle.h>

using namespace juce::Colours;

namespace
{
class Toggles : public InstanceTest
{
protected:
    void SetUp() override
    {
        packer.AddResource ("image", "off", Png (40, 40, red));
        packer.AddResource ("image", "on", Png (40, 40, lime));
        packer.AddResource ("image", "left half", Png (40, 40, white, { 0, 0, 20, 40 }));
        packer.AddSkin ("toggle", "half",
                        R"(<skin><button><normal image="off"/><hitTest image="left half"/></button>
                                 <buttonDown><normal image="on"/></buttonDown></skin>)");
        Start();
    }

    /** 40 pixels square, in a row from the left. A group of 0 is none. */
    Recording<ModuleToggle>& AddToggle (const char* name, bool on, int group = 0)
    {
        auto& object = NewObject<ModuleToggle> (name);
        // The counter moves each new toggle 50 pixels to the right, leaving gaps of 10, so toggles
        // overlap only where a test places them so.
        Place (host().ModuleToggle_CreateToggleGUIObject (&object, on, group), { 50 * numToggles++, 0, 40, 40 });
        return object;
    }

    PSToggle& toggle (const ModuleComponent& object) { return ControlOf<PSToggle> (object); }
    double StoredValue (const ModuleComponent& object) { return panel().Use (object.handle)->GetComponentValue(); }

    int numToggles = 0;
};
}

TEST_F (Toggles, ARadioClickReportsBothTogglesAndOneUndoRestoresThem)
{
    auto& saw = AddToggle ("Saw", true, 3);
    auto& square = AddToggle ("Square", false, 3);

    Click (toggle (square));
    EXPECT_THAT (square.calls.Take(), ElementsAre ("value 1"));
    EXPECT_THAT (saw.calls.Take(), ElementsAre ("value 0"));
    // A single entry covers both changes, named after the toggle that was clicked; undoing it must
    // switch Saw on again as well as Square off.
    EXPECT_EQ (gui().undoManager.getUndoDescriptions(), juce::StringArray ("Push Square"));

    PressKey ("ctrl+z");
    EXPECT_TRUE (toggle (saw).getToggleState());
    EXPECT_FALSE (toggle (square).getToggleState());
}

TEST_F (Toggles, EachStateHasItsPicturesAndClicksPassWhereTheHitTestIsTransparent)
{
    auto& below = AddToggle ("Below", false);
    auto& drive = AddToggle ("Drive", false);
    host().ModuleComponent_SetSkin (drive.handle, "half");
    // Puts Drive exactly over Below, so a click that Drive's mask refuses has another toggle to
    // land on.
    Place (drive.handle, toggle (below).getBounds());

    EXPECT_EQ (PixelOf (toggle (drive), 30, 20), red);
    Click ({ toggle (drive), { 30, 20 } });
    EXPECT_THAT (drive.calls.Take(), IsEmpty());
    EXPECT_THAT (below.calls.Take(), ElementsAre ("value 1"));

    Click ({ toggle (drive), { 10, 20 } });
    EXPECT_THAT (drive.calls.Take(), ElementsAre ("value 1"));
    // The mask limits clicks, not painting: the right half shows the new picture although it
    // cannot be clicked.
    EXPECT_EQ (PixelOf (toggle (drive), 30, 20), lime);
}

TEST_F (Toggles, EveryFlipOfAPlainToggleReachesTheModuleOnceHoweverThePressEnds)
{
    auto& drive = AddToggle ("Drive", false);

    Click (toggle (drive));
    EXPECT_THAT (drive.calls.Take(), ElementsAre ("value 1"));

    Press (toggle (drive));
    // Disabled while the button is still down: the flip to 0 must be reported all the same, and
    // only once.
    host().ModuleComponent_SetEnabled (drive.handle, false);
    Release();
    EXPECT_THAT (drive.calls.Take(), ElementsAre ("value 0"));
    host().ModuleComponent_SetEnabled (drive.handle, true);

    Press (toggle (drive));
    {
        // Ctrl goes down after the press and is held only for the release, which must not swallow
        // the flip or report it twice.
        const HeldKey ctrl ("Control_L");
        Release();
    }
    EXPECT_THAT (drive.calls.Take(), ElementsAre ("value 1"));

    toggle (drive).grabKeyboardFocus();
    PressKey ("Return");
    // The key press may take effect later, so the test waits for the state before it reads the
    // calls.
    EXPECT_TRUE (WaitUntil ([&] { return ! toggle (drive).getToggleState(); }));
    DeliverMessages();
    EXPECT_THAT (drive.calls.Take(), ElementsAre ("value 0"));
    EXPECT_EQ (StoredValue (drive), 0.0);
    // One step for each of the four flips: on, off, on, off.
    EXPECT_EQ (gui().undoManager.getUndoDescriptions().size(), 4);
}

TEST_F (Toggles, TheStoredValueIsTheShownStateSoAPresetThatSwitchesOffTellsTheModule)
{
    auto& drive = AddToggle ("Drive", true);
    auto& saw = AddToggle ("Saw", true, 3);
    AddToggle ("Square", false, 3);
    EXPECT_EQ (StoredValue (drive), 1.0);

    // The request to switch off is refused for a radio toggle, and the stored value must stay at 1
    // too, or it would contradict what is shown.
    host().ModuleComponent_UpdateGUIValue (saw.handle, 0.0, false);
    gui().updateQueue.RunActions();
    EXPECT_TRUE (toggle (saw).getToggleState()) << "only a sibling switches a radio toggle off";
    EXPECT_EQ (StoredValue (saw), 1.0);

    juce::ValueTree preset ("pd");
    panel().SaveToPresetTree (preset);
    preset.setProperty ("Drive", false, nullptr);
    // Throws away earlier calls, so the "value 0" below can only come from loading the preset.
    drive.calls.Take();
    panel().LoadFromPresetTree (preset);

    EXPECT_THAT (drive.calls.Take(), ElementsAre ("value 0"));
    EXPECT_FALSE (gui().undoManager.canUndo());
}

TEST_F (Toggles, AGroupSetFromOutsideLeavesTheUndoStepsOfLaterClicksWhole)
{
    auto& saw = AddToggle ("Saw", true, 3);
    auto& square = AddToggle ("Square", false, 3);

    // Turns Square on without a click; the change waits in the queue until RunActions(), and Saw
    // goes off with it.
    panel().Use (square.handle)->thread_safe_SetComponentValue (1.0, true, true, true, true, true);
    gui().updateQueue.RunActions();
    EXPECT_FALSE (toggle (saw).getToggleState());
    gui().undoManager.clearUndoHistory();

    Click (toggle (saw));
    // Undo must return to the state just before the click, with Square on, and not to the one
    // before the outside change, when Saw was on.
    gui().undoManager.undo();
    EXPECT_FALSE (toggle (saw).getToggleState());
    EXPECT_TRUE (toggle (square).getToggleState());
}

TEST_F (InstanceTest, InAPlugInEveryTogglePressIsOneWholeGesture)
{
    // Both callbacks are pure virtual in the listener, so the value one is overridden although
    // only gestures are noted.
    struct GestureLog : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { calls.emplace_back (starting ? "begin" : "end"); }
        std::vector<std::string> calls;
    };

    std::vector<Recording<ModuleToggle>*> toggles;
    // Assigned before Start(), which runs it; the list it fills by reference is read only
    // afterwards.
    buildPanel = [&]
    {
        for (const auto& [name, group] : { std::pair ("Drive", 0), { "Saw", 3 }, { "Square", 3 } })
        {
            auto& object = NewObject<ModuleToggle> (name);
            const auto handle = host().ModuleToggle_CreateToggleGUIObject (&object, false, group);
            Place (handle, { 50 * (int) toggles.size(), 0, 40, 40 });
            toggles.push_back (&object);
        }
    };

    hostKind = HostKind::plugIn;
    Start();

    // Index 0 is the plain toggle and 2 a radio one, so both kinds must give exactly one begin and
    // one end.
    for (auto* object : { toggles[0], toggles[2] })
    {
        auto* parameter = panel().Use (object->handle)->GetAutoParameter();
        ASSERT_NE (parameter, nullptr);
        GestureLog log;
        parameter->addListener (&log);
        Click (ControlOf (*object));
        // The log lives for one pass of the loop, so it has to be unregistered before it is
        // destroyed.
        parameter->removeListener (&log);
        EXPECT_THAT (log.calls, ElementsAre ("begin", "end")) << object->name;
    }
}
