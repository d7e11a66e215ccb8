#include "InstanceTest.h"

#include "controls/display/PSButton.h"

#include <controls/ModuleButton.h>

namespace
{
class Buttons : public InstanceTest
{
protected:
    void SetUp() override { Start(); }

    /** 40 pixels square, in a row from the left. */
    Recording<ModuleButton>& AddButton (const char* name)
    {
        auto& object = NewObject<ModuleButton> (name);
        Place (host().ModuleButton_CreateButtonGUIObject (&object), { 50 * numButtons++, 0, 40, 40 });
        return object;
    }

    PSButton& button (const ModuleComponent& object) { return ControlOf<PSButton> (object); }

    int numButtons = 0;
};
}

TEST_F (Buttons, AHeldButtonRepeatsWithoutAReleaseValueAndAClickIsOneThenZero)
{
    auto& play = AddButton ("Play");
    host().ModuleButton_SetAutoRepeat (play.handle, true);
    Press (button (play));
    std::vector<std::string> calls;
    EXPECT_TRUE (WaitUntil (
        [&]
        {
            for (auto& call : play.calls.Take())
                calls.push_back (call);

            return calls.size() >= 5;
        }));
    Release();

    EXPECT_THAT (calls, ElementsAre ("value 1", "value 0", "value 1", "value 0", "value 1"));
    EXPECT_THAT (play.calls.Take(), testing::Not (testing::Contains ("value 0")));
    EXPECT_EQ (button (play).GetComponentValue(), 1.0);

    host().ModuleButton_SetAutoRepeat (play.handle, false);
    Click (button (play));
    EXPECT_THAT (play.calls.Take(), ElementsAre ("value 1", "value 0"));
}

TEST_F (Buttons, ASweepTellsEachDragModeButtonWhenItIsEnteredAndLeft)
{
    auto& first = AddButton ("First");
    auto& plain = AddButton ("Plain");
    auto& last = AddButton ("Last");

    for (const auto* object : { &first, &last })
        host().ModuleButton_SetDragMode (object->handle, true);

    Press (button (first));
    MoveTo (button (last));
    MoveTo (button (first));
    Release();

    EXPECT_THAT (first.calls.Take(), ElementsAre ("value 1", "event 13 0", "value 0", "event 16 0"));
    EXPECT_THAT (last.calls.Take(), ElementsAre ("event 14 0", "event 15 0"));
    EXPECT_THAT (plain.calls.Take(), IsEmpty());
}
