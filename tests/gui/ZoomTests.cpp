/*
 * Checks how the editor scales around a panel that keeps its own 700-pixel width. The cases cover
 * zooming by key, a panel too large to open unscaled, full screen, and the mode where the panel
 * scrolls in a viewport. Start() comes before any access to the window, and buildPanel has to be
 * set ahead of it.
 */
#include "InstanceTest.h"

namespace
{
using Zoom = InstanceTest;
}

TEST_F (Zoom, ScalesWithoutMovingControlsKeepsClicksOnTargetAndSurvivesARestart)
{
    Start();
    auto& knob = AddKnob ("Cutoff");
    const auto bounds = ControlOf (knob).getBounds();

    // Five steps of 10 % already reach 700 * 1.5 = 1050, so the last two presses must change
    // nothing.
    for (int i = 0; i < 7; ++i)
        PressKey ("ctrl+equal");

    EXPECT_EQ (editor().getWidth(), 1050) << "150 % at most";
    EXPECT_EQ (ControlOf (knob).getBounds(), bounds);
    EXPECT_EQ (panel().getWidth(), 700);

    Drag (ControlOf (knob), { 0, -75 });
    EXPECT_NEAR (knob.value, 0.2, 0.01);

    // One step down gives 140 %, and 700 * 1.4 = 980 must outlast the restart.
    PressKey ("ctrl+minus");
    Restart();
    EXPECT_EQ (editor().getWidth(), 980);

    instrument().recordsResizes = true;
    // Drops earlier messages, so that back() below belongs to the reset key.
    instrument().messages.Take();
    PressKey ("0");
    EXPECT_EQ (editor().getLocalBounds(), juce::Rectangle (700, 487));
    EXPECT_EQ (instrument().messages.Take().back().a, 700);
}

TEST_F (Zoom, APanelThatIsLargerThanTheScreenOpensScaledToFit)
{
    buildPanel = [this] { host().PSModule_SetInitialSize (3000, 1000); };
    Start();
    EXPECT_EQ (editor().getWidth(), 2390);
}

TEST_F (Zoom, FullScreenCentresThePanelAtItsLargestAndLeavesTheZoomAlone)
{
    Start();

    // Only a window manager can enlarge a window that has a native frame.
    dynamic_cast<juce::DocumentWindow&> (*window).setUsingNativeTitleBar (false);
    gui().SetZoom (0.8, true);
    window->setFullScreen (true);
    ASSERT_TRUE (gui().IsFullScreen());

    // Full screen may exceed the 150 % limit of the keys, while the stored zoom stays 0.8.
    EXPECT_NEAR (gui().GetScale(), 1.7f, 0.06f);
    EXPECT_NEAR (panel().getBounds().getCentreX(), gui().getWidth() / 2, 1);
    EXPECT_NEAR (prefs().WindowZoom, 0.8, 0.001);
}

TEST_F (Zoom, InFocusModeThePanelGlidesAndFollowsADragAtItsOwnEdge)
{
    Start();
    gui().UseViewPortForModule (true);
    panel().setSize (2000, 2000);
    gui().ScrollSmoothlyTo ({ 300, 400 });
    ASSERT_TRUE (WaitUntil ([&] { return gui().viewport->getViewPosition() == juce::Point (300, 400); }));

    // The pointer is held 10 pixels below the top edge, so only y runs, from 400 to 0.
    Press ({ *gui().viewport, { 300, 10 } });
    gui().EnableAutoScroll (true);
    EXPECT_TRUE (WaitUntil ([&] { return gui().viewport->getViewPosition() == juce::Point (300, 0); }));
    Release();

    gui().UseViewPortForModule (false);
    EXPECT_EQ (panel().getWidth(), 700);
}
