/*
 * Drives the mapping table in the side panel with mouse, keyboard and menus, and checks the
 * records, widths, pixels and undo steps that result. Tests that need rows add them with Map
 * before they call Open, and reach the editors through Cell. Cells are looked up again after a
 * type is chosen, because the editors in a row depend on its type.
 */
#include "MappingFixture.h"

#include "mapping/ControllerMinMaxKnob.h"
#include "mapping/MyCurveControl.h"

namespace
{
class MappingTable : public MappingFixture
{
protected:
    void Open()
    {
        PressKey ("ctrl+2");
        ASSERT_NE (gui().sidePanel, nullptr);
    }
};
}

TEST_F (MappingTable, TheSidePanelWidensTheEditorComesBackAndEndsLearningWhenItCloses)
{
    Open();
    // The open side panel adds 390 pixels on the left: 700 + 390 = 1090, and panel() then starts
    // at 390.
    EXPECT_EQ (editor().getWidth(), 1090);
    EXPECT_EQ (panel().getX(), 390);

    Restart();
    EXPECT_EQ (editor().getWidth(), 1090);
    ASSERT_TRUE (ClickButton (gui(), "MIDI Learn"));
    EXPECT_NE (
        FindWidget<juce::Button> (gui(), [] (auto& button) { return button.getButtonText() == "Stop Learning"; }),
        nullptr);

    PressKey ("ctrl+2");
    EXPECT_FALSE (mappings().IsLearning());
    EXPECT_EQ (editor().getWidth(), 700);
}

TEST_F (MappingTable, EachKindHasItsOwnEditorsAndChoosingOneIsAStep)
{
    Map ("Cutoff", Kind::controller, 7, { .curve = 0.5 });
    Open();
    EXPECT_TRUE (Cell<juce::ComboBox> (0, valueColumn)->getText().startsWith ("7 (Volume"));

    // Only the first entry names std::tuple, which settles the element type for the braced ones
    // after it. Pressure has no value to choose, so a missing box passes as empty text.
    for (const auto& [type, value, hasKnobs, hasCurve] : { std::tuple ("Note", "C3", true, false),
                                                           { "MMC", "Play", false, false },
                                                           { "Pressure", "", true, true },
                                                           { "Key", "A", true, false } })
    {
        Click (*Cell<juce::ComboBox> (0, typeColumn));
        ASSERT_TRUE (WaitUntil ([] { return ! MenuItems().isEmpty(); }) && ChooseMenuItem (type));

        const auto* valueBox = Cell<juce::ComboBox> (0, valueColumn);
        EXPECT_EQ (valueBox != nullptr ? valueBox->getText() : "", value);
        EXPECT_EQ (Cell<ControllerMinMaxKnob> (0, maxColumn) != nullptr, hasKnobs) << type;
        EXPECT_EQ (Cell<MyCurveControl> (0, curveColumn) != nullptr, hasCurve) << type;
    }

    // JUCE keeps id 0 for "nothing selected", so an item's id is its key code plus one: 'J' is 74
    // and its item 75.
    Cell<juce::ComboBox> (0, valueColumn)->setSelectedId ('J' + 1, juce::sendNotificationSync);
    gui().grabKeyboardFocus();
    KeyDown ("j");
    EXPECT_EQ (cutoff->value, 1.0);
    KeyUp ("j");

    // Four types and one key make five steps; the mapping added by Map is not among them.
    EXPECT_EQ (gui().undoManager.getUndoDescriptions().size(), 5);

    while (gui().undoManager.canUndo())
        gui().undoManager.undo();

    EXPECT_EQ (Row (0).GetSource().number, 7);
    EXPECT_EQ (Row (0).curve, 0.5);
}

TEST_F (MappingTable, AfterASortEditsAndTheirUndoReachOnlyTheirOwnMapping)
{
    // All three share one source and two of them share a control, so the maximum is what tells
    // them apart. Sorting turns 0.1, 0.5, 0.9 into 0.9, 0.5, 0.1.
    Map ("Cutoff", Kind::controller, 7, { .controller_max = 0.1 });
    Map ("Volume", Kind::controller, 7, { .controller_max = 0.5 });
    Map ("Cutoff", Kind::controller, 7, { .controller_max = 0.9 });
    Open();
    table().getHeader().setSortColumnId (maxColumn, true);
    DeliverMessages();
    ASSERT_EQ (Row (0).controller_max, 0.9);

    // A click without movement must not count as a step: the three expected below are the two
    // drags and the toggle.
    Click (*Cell<ControllerMinMaxKnob> (0, minColumn));
    Drag (*Cell<ControllerMinMaxKnob> (0, minColumn), { 0, -50 });
    Click (*Cell<juce::ToggleButton> (0, presetColumn));
    Drag (*Cell<MyCurveControl> (0, curveColumn), { 0, -6 });

    const auto isUntouched = [&] (size_t row)
    { return Row (row).controller_min == 0.0 && Row (row).isGlobal && Row (row).curve == 0.0; };

    EXPECT_DOUBLE_EQ (Row (0).controller_min, 0.2);
    EXPECT_FALSE (Row (0).isGlobal);
    EXPECT_GT (Row (0).curve, 0.0);
    EXPECT_TRUE (isUntouched (1) && isUntouched (2));
    ASSERT_EQ (gui().undoManager.getUndoDescriptions().size(), 3);

    for (int i = 0; i < 3; ++i)
        gui().undoManager.undo();

    EXPECT_TRUE (isUntouched (0) && isUntouched (1) && isUntouched (2));
    EXPECT_EQ (Row (2).controller_max, 0.1);
}

TEST_F (MappingTable, TypedValuesArePercentagesAndARowShowsItsControlsLevel)
{
    Map ("Cutoff", Kind::controller, 7);
    Open();

    Click (*Cell<ControllerMinMaxKnob> (0, maxColumn), MouseButton::right);
    EXPECT_EQ (MenuItems(), juce::StringArray ("Edit Value", "Return To Default Value"));
    ASSERT_TRUE (ChooseMenuItem ("Edit Value"));
    Type ("40");
    PressKey ("Return");
    EXPECT_DOUBLE_EQ (Row (0).controller_max, 0.4);

    auto& curve = *Cell<MyCurveControl> (0, curveColumn);
    DoubleClick (curve);
    Type ("25");
    PressKey ("Return");
    // The stored sign is the opposite of the one shown: typing 25 stores -0.25 and reads as
    // +25.0%.
    EXPECT_EQ (Row (0).curve, -0.25);
    EXPECT_EQ (curve.GetTooltipText(), "+25.0% (Exp)");

    host().ModuleComponent_UpdateGUIValue (cutoff->handle, 0.5, false);
    EXPECT_TRUE (WaitUntil ([&] { return CountPixels (Snapshot (table()), juce::Colours::hotpink) == 2 * 16; }));
}
