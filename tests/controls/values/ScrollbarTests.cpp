/*
 * Checks that a scroll bar stores its new position in the module's object before it sends the
 * event about it. The recording notes both numbers at the moment of the event, so a late write
 * would show as a mismatch.
 */
#include "InstanceTest.h"

#include "controls/values/PSScrollbar.h"

#include <controls/ModuleScrollbar.h>

namespace
{
/** Notes where the position stood when each event arrived. */
struct ScrollRecording : Recording<ModuleScrollbar>
{
    using Recording::Recording;

    void OnEvent (int code, int position, int, int, void*, double) override
    {
        Note ("event %d %d at %d", code, position, (int) scrollPosition);
    }
};
}

TEST_F (InstanceTest, AScrollBarWritesItsPositionAndThenSendsItsEvent)
{
    Start();
    auto& list = Keep<ScrollRecording> ("List");
    const auto handle = host().ModuleScrollbar_CreateScrollbarGUIObject (&list, true, false);
    host().ModuleScrollbar_SetRange (handle, 0, 100);
    // A thumb of 20 in a range of 0 to 100 leaves 80 as the last position, hence the wait below
    // for less than 80.
    host().ModuleScrollbar_SetThumbSize (handle, 20);
    Place (handle, { 0, 0, 16, 200 });

    host().ModuleScrollbar_ScrollTo (handle, 500);
    DeliverMessages();
    EXPECT_THAT (list.calls.Take(), IsEmpty()) << "the module hears only of the user's moves";

    Drag ({ ControlOf (list), { 8, 190 } }, { 0, -100 });
    EXPECT_TRUE (WaitUntil ([&] { return list.scrollPosition < 80; }));
    DeliverMessages();

    const auto calls = list.calls.Take();
    // Stops the test here if nothing was heard, since back() on an empty vector is undefined.
    ASSERT_FALSE (calls.empty());
    EXPECT_EQ (calls.back(),
               "event 18 " + std::to_string (list.scrollPosition) + " at " + std::to_string (list.scrollPosition));
}
