/*
 * Draws cables on the panel of a running instance and checks the result by reading pixels out of
 * snapshots and by looking at the state of the cable objects. The fixture fixes the colour and the
 * transparency, so that a test can compare a pixel with one known green. Most tests place jacks,
 * connect them, then move the pointer or change a preference and look again. What takes time, such
 * as a bend, a travelling dot or an opening platter, is awaited with WaitUntil and not assumed to
 * be done. One test runs on the plain instance fixture, where the panel has no cable manager.
 */
#include "CableFixture.h"

#include "cables/CableMgrCableDrawer.h"
#include "cables/CableMgrSignalDrawer.h"
#include "effects/PSComponentContainer.h"
#include "toolbar/CustomTransparencyButton.h"
#include "toolbar/PSToolbar.h"
#include "toolbar/ToolbarItemIDs.h"

#include <controls/ModuleComponentContainer.h>

namespace
{
// Gives each test opaque cables in one fixed green, 0xff20c040, which the tests repeat as their
// expected colour.
class CableDrawing : public CableTest
{
protected:
    void SetUp() override
    {
        // Has to come first: it starts the instance, without which there is no manager, and resets
        // the cable settings, which would undo the transparency set below.
        CableTest::SetUp();
        prefs().cableSettings.transparencyLevel = 1.0f;
        manager().OnPrefsChanged();
        manager().randomCableColour = false;
        manager().cableColour = juce::Colour (0xff20c040);
    }

    // Takes a new snapshot of the whole panel on each call, so it shows the state at that moment.
    // Fractions of a coordinate are cut off, not rounded.
    juce::Colour PixelAt (juce::Point<float> point)
    {
        const auto image = Snapshot (panel());
        return image.getPixelAt ((int) point.x, (int) point.y);
    }

    /** A cable across the panel that bends away from the pointer, once it has come to rest; null when it fails. */
    Cable* ARestingCableThatMovesAway()
    {
        prefs().cableSettings.cablesMoveAway = true;
        auto* cable = Connect (AddJack ("Out", JackType::standardOutput, { 100, 200 }),
                               AddJack ("In", JackType::standardInput, { 400, 200 }));

        // The null test stands first so that the lambda never reads through a null cable. The two
        // points are compared exactly, so the cable must have arrived, not just be close.
        if (cable == nullptr || ! WaitUntil ([&] { return cable->controlPoint == cable->restControlPoint; }))
            return nullptr;

        return cable;
    }
};

// Compares channel by channel and ignores alpha. The tolerance is inclusive: against a green
// channel of 192, a value of 180 still passes at the default 12 and 179 does not.
bool IsNear (juce::Colour a, juce::Colour b, int tolerance = 12)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
}

TEST_F (CableDrawing, ACableSagsAndHasARimAShadowAndPlugs)
{
    auto& out = AddJack ("Out", JackType::standardOutput, { 100, 100 });
    auto& in = AddJack ("In", JackType::standardInput, { 300, 100 });
    // Read before the cable exists, at the very point where the shadow is looked for later, so the
    // two brightnesses differ only by what the cable adds.
    const auto background = PixelAt ({ 219, 140 });
    auto* cable = Connect (out, in);
    ASSERT_NE (cable, nullptr);
    const juce::Colour green (0xff20c040);

    // Plugs 200 pixels apart hang 40 pixels below them, halfway at half of that.
    EXPECT_EQ (cable->restControlPoint, juce::Point (212.0f, 152.0f));
    // Jacks are 24 pixels square, so the plugs sit at (112, 112) and (312, 112). The control point
    // is 40 below their middle, at (212, 152), and the curve reaches half that depth: 112 + 20 =
    // 132.
    const auto lowest = cable->mainPath.getPointAlongPath (cable->pathLength / 2);
    EXPECT_NEAR (lowest.x, 212.0f, 1.0f);
    EXPECT_NEAR (lowest.y, 132.0f, 1.0f);
    EXPECT_EQ (cable->thickness, 6.0f);

    // The rim is wider than the body, and the shadow falls 7 pixels right and down.
    const auto rim = PixelAt ({ 212, 134 });
    EXPECT_TRUE (IsNear (rim, green.darker (0.4f), 20)) << rim.toDisplayString (true);
    const auto shadow = PixelAt ({ 219, 140 });
    EXPECT_LT (shadow.getBrightness(), background.getBrightness());

    // The plug's disc, in the cable's colour, over the jack, and the plug's picture around it.
    EXPECT_TRUE (IsNear (PixelOf (in, 12, 12), green)) << PixelOf (in, 12, 12).toDisplayString (true);
    // Ten pixels above the jack's centre, still inside the jack but outside the coloured disc.
    EXPECT_FALSE (IsNear (PixelOf (in, 12, 2), green));

    // Without the 3D look the centre line carries the plain cable colour, so the narrow default
    // tolerance is enough here.
    prefs().cableSettings.threeDCables = false;
    manager().OnPrefsChanged();
    EXPECT_TRUE (IsNear (PixelAt ({ 212, 132 }), green)) << PixelAt ({ 212, 132 }).toDisplayString (true);
}

TEST_F (CableDrawing, ThreeDCablesAndShadowsFollowTheSettingsWithoutAMove)
{
    auto& out = AddJack ("Out", JackType::standardOutput, { 100, 100 });
    auto& in = AddJack ("In", JackType::standardInput, { 300, 100 });
    prefs().cableSettings.threeDCables = false;
    prefs().cableSettings.cableShadows = false;
    auto* cable = Connect (out, in);
    ASSERT_NE (cable, nullptr);
    EXPECT_TRUE (cable->rimPath.isEmpty());

    prefs().cableSettings.threeDCables = true;
    prefs().cableSettings.cableShadows = true;
    // No jack moves between the two checks, so this call alone has to bring the paths up to date
    // for a cable that already exists.
    manager().OnPrefsChanged();

    EXPECT_FALSE (cable->rimPath.isEmpty());
    EXPECT_FALSE (cable->shadowPath.isEmpty());
}

TEST_F (CableDrawing, DotsTravelOnlyWhileThereIsASignal)
{
    auto& out = AddJack ("Out", JackType::standardOutput, { 100, 100 });
    auto& in = AddJack ("In", JackType::standardInput, { 300, 100 });
    auto* cable = Connect (out, in);
    ASSERT_NE (cable, nullptr);
    MoveTo (out);

    // This wait is meant to run out: with the level still at 0.0, no dot may appear during the
    // whole of it.
    EXPECT_FALSE (WaitUntil ([&] { return ! cable->ants.empty(); }, 3000));

    // The last cable object the module made is the module's side of the cable just connected, and
    // its level is what GetSignalLevel reports.
    patching().made.back()->level = 0.5;
    ASSERT_TRUE (WaitUntil ([&] { return ! cable->ants.empty(); }));
    const auto start = cable->ants.front().distance;
    // The list is tested again inside the condition because dots can go between two polls, and
    // front() on an empty vector is undefined.
    ASSERT_TRUE (WaitUntil ([&] { return ! cable->ants.empty() && cable->ants.front().distance > start + 20.0f; }));
    // The signal drawer is captured by itself, so jacks, cables and panel cannot add to the count
    // of opaque pixels.
    const auto dots = Snapshot (manager().GetSignalDrawer());
    int seen = 0;

    for (int y = 0; y < dots.getHeight(); ++y)
        for (int x = 0; x < dots.getWidth(); ++x)
            seen += dots.getPixelAt (x, y).getAlpha() > 100 ? 1 : 0;

    EXPECT_GT (seen, 0);

    patching().made.back()->level = 0.0;
    MoveTo ({ panel(), { 600, 400 } });
    EXPECT_TRUE (WaitUntil ([&] { return cable->ants.empty(); }));
}

TEST_F (CableDrawing, ThePlatterOpensInsideThePanelAndClosesToItsExactBounds)
{
    prefs().cableSettings.doJackPlatterAnimations = false;
    auto& group = NewObject<ModuleComponentContainer> ("Group");
    const auto container = host().ModuleComponentContainer_CreateComponentContainerGUIObject (&group);
    Place (container, { 500, 20, 200, 200 });

    auto& jacks = AddMultiJack ("Outputs", JackType::standardOutput, { 180, 0 }, 10);
    ASSERT_TRUE (host().ModuleComponentContainer_AddChildComponent (container, jacks.GetID()));
    host().ModuleComponent_SetPosition (jacks.GetID(), 170, 10);
    // Taken only after the multi-jack has its parent and its final position, since getBounds is
    // relative to the parent; an earlier value could not be compared with the bounds after
    // closing.
    const auto closed = jacks.getBounds();

    jacks.AnimateToPlatter (false);
    // Waited for even though animations are switched off, so the test doesn't rely on the platter
    // being open as soon as the call returns.
    ASSERT_TRUE (WaitUntil ([&] { return ! jacks.isAnimating; }));

    // Converted to the manager's coordinates, because the check below asks whether the platter
    // lies inside the manager's own bounds.
    const auto open = manager().getLocalArea (&jacks, jacks.getLocalBounds());
    EXPECT_EQ (open.getWidth(), 114);
    EXPECT_TRUE (manager().getLocalBounds().contains (open)) << open.toString();
    EXPECT_TRUE (jacks.GetJack (3)->isVisible());

    jacks.AnimateToNormal();
    ASSERT_TRUE (WaitUntil ([&] { return ! jacks.isAnimating; }));
    EXPECT_EQ (jacks.getBounds(), closed);
    EXPECT_FALSE (jacks.GetJack (3)->isVisible());
}

namespace
{
using WithoutCables = InstanceTest;
}

// Derives from InstanceTest directly, so nothing of CableTest::SetUp runs and the test has to
// start the instance itself.
TEST_F (WithoutCables, JacksLoadAndTakeClicksWithNoCableManager)
{
    Start();
    ASSERT_EQ (panel().GetCableMgr(), nullptr);

    auto& multiObject = Keep<TestMultiJack> ("Outputs", host(), JackType::standardOutput);
    const auto multiJack = host().ModuleMultiJack_CreateMultiJackGUIObject (&multiObject, JackType::standardOutput);
    Place (multiJack, { 100, 100, 24, 24 });
    // Comes after the GUI object is made, as AddJack hands the multi-jack's handle to the host.
    multiObject.AddJack();
    const auto jack = host().ModuleJack_CreateJackGUIObject (&NewObject<ModuleJack> ("In"), JackType::standardInput);
    Place (jack, { 300, 100, 24, 24 });

    for (auto* control :
         { &ControlOf (multiObject), dynamic_cast<juce::Component*> (panel().GetPSComponent (jack).get()) })
    {
        // Nothing is asserted in this loop; the test passes if every gesture gets through on both
        // controls without a manager to turn to.
        Click (*control);
        Drag (*control, { 80, 40 });
        Click (*control, MouseButton::right);
        PressKey ("Escape");
    }

    host().ModuleComponent_FreeComponent (multiJack);
}

TEST_F (CableDrawing, TheIntensitySetsTheDotsPaceAndNewCablesAreBrightEnoughToSee)
{
    auto& settings = manager().Prefs();

    // The expected values lie on straight lines, interval = 2090 - 1600 × intensity and speed = 60
    // + 184 × intensity. At 0.5 that is 1290 and 152. An intensity of 2.0 gives what 1.0 would,
    // 490 and 244, so it is capped at 1.
    for (const auto& [intensity, interval, speed] :
         { std::tuple (0.5, 1290, 152.0f), { 2.0, 490, 244.0f }, { 0.01, 2074, 61.84f } })
    {
        manager().UpdateAntensity (intensity, false);
        EXPECT_TRUE (settings.signalAnimationOn);
        EXPECT_EQ (settings.antSpawnIntervalMs, interval);
        EXPECT_FLOAT_EQ (settings.antSpeed, speed);
    }

    // The loop ended on 0.01 and passed false each time, so 0.5 is the value from before it.
    EXPECT_EQ (settings.antensity, 0.5) << "only stored when asked";
    // Half of the smallest intensity above, and low enough to switch the animation off, where 0.01
    // left it on.
    manager().UpdateAntensity (0.005, true);
    EXPECT_FALSE (settings.signalAnimationOn);
    EXPECT_EQ (settings.antensity, 0.005);

    EXPECT_EQ (manager().CableColor(), juce::Colour (0xff20c040));
    manager().randomCableColour = true;

    for (int i = 0; i < 200; ++i)
    {
        const auto colour = manager().CableColor();
        const double r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
        // Weighted brightness as the eye sees it; the weights add up to 1, so white gives 1.
        const auto perceived = std::sqrt (0.241 * r * r + 0.691 * g * g + 0.068 * b * b);
        // A colour is either bright enough already or has had its brightness set to 0.7, give or
        // take the rounding to 8 bits. Pure blue would fail both: it is perceived at about 0.26
        // and has a brightness of 1.
        EXPECT_TRUE (perceived >= 0.7 || std::abs (colour.getBrightness() - 0.7f) < 0.01f) << colour.toString();
        EXPECT_TRUE (colour.isOpaque());
    }
}

TEST_F (CableDrawing, WhileCablesAreHiddenOnlyThoseOfTheJackUnderThePointerShow)
{
    auto& firstOut = AddJack ("Out 1", JackType::standardOutput, { 100, 100 });
    auto& firstIn = AddJack ("In 1", JackType::standardInput, { 300, 100 });
    auto& secondOut = AddJack ("Out 2", JackType::standardOutput, { 100, 250 });
    auto& secondIn = AddJack ("In 2", JackType::standardInput, { 300, 250 });
    prefs().cableSettings.threeDCables = false;
    auto* first = Connect (firstOut, firstIn);
    auto* second = Connect (secondOut, secondIn);
    ASSERT_TRUE (first != nullptr && second != nullptr);

    manager().ShowCables (false);
    // The pointer rests on the input end, so a cable has to show from either of its jacks, not
    // just from the output.
    MoveTo (secondIn);
    const juce::Colour green (0xff20c040);
    const auto middleOf = [] (Cable& cable) { return cable.mainPath.getPointAlongPath (cable.pathLength / 2); };

    EXPECT_FALSE (IsNear (PixelAt (middleOf (*first)), green));
    EXPECT_TRUE (IsNear (PixelAt (middleOf (*second)), green)) << PixelAt (middleOf (*second)).toDisplayString (true);

    MoveTo ({ panel(), { 600, 420 } });
    EXPECT_FALSE (IsNear (PixelAt (middleOf (*second)), green));

    manager().ShowCables (true);
    EXPECT_TRUE (IsNear (PixelAt (middleOf (*first)), green));
}

TEST_F (CableDrawing, ACableBendsAwayFromThePointerAndComesBack)
{
    auto* cable = ARestingCableThatMovesAway();
    ASSERT_NE (cable, nullptr);
    const auto rest = cable->controlPoint;

    MoveTo ({ panel(), cable->mainPath.getPointAlongPath (cable->pathLength / 2).roundToInt() });
    MoveBy ({ 1, 0 });
    EXPECT_TRUE (cable->isPushedAway);
    // The plugs are at a height of 200 + 12 = 212, so the control point must rise above 122,
    // although it hangs below the plugs at rest. The flag is set at once, but this movement takes
    // time.
    ASSERT_TRUE (WaitUntil ([&] { return cable->controlPoint.y < 212.0f - 90.0f; }));

    MoveTo ({ panel(), { 650, 420 } });
    MoveBy ({ 1, 0 });
    ASSERT_TRUE (WaitUntil ([&] { return cable->controlPoint == rest; }));
    EXPECT_FALSE (cable->isPushedAway);
}

TEST_F (CableDrawing, TheCableBendsAwayOverAKnobOnlyWhileTheKnobIsEnabled)
{
    auto* cable = ARestingCableThatMovesAway();
    ASSERT_NE (cable, nullptr);

    auto& knob = AddKnob ("Cutoff");
    const auto middle = cable->mainPath.getPointAlongPath (cable->pathLength / 2).roundToInt();
    // Centred on the cable's middle, so the point (30, 30) inside the 60 pixel knob lies right on
    // the cable, and the knob is what the pointer meets there.
    Place (knob.handle, juce::Rectangle<int> (60, 60).withCentre (middle));
    host().ModuleComponent_SetEnabled (knob.handle, false);
    auto& control = ControlOf (knob);

    MoveTo ({ control, { 30, 30 } });
    MoveBy ({ 1, 0 });
    EXPECT_FALSE (cable->isPushedAway);

    // The pointer moves just one more pixel after this, so the enabled state is what makes the
    // difference between the two results.
    host().ModuleComponent_SetEnabled (knob.handle, true);
    MoveBy ({ 1, 0 });
    EXPECT_TRUE (cable->isPushedAway);
}

TEST_F (CableDrawing, ANewTransparencyRedrawsEveryCableFromTheToolbarOrTheSettings)
{
    auto& out = AddJack ("Out", JackType::standardOutput, { 100, 100 });
    auto& in = AddJack ("In", JackType::standardInput, { 300, 100 });
    prefs().cableSettings.threeDCables = false;
    auto* cable = Connect (out, in);
    ASSERT_NE (cable, nullptr);
    MoveTo ({ panel(), { 600, 420 } });
    const auto middle = cable->mainPath.getPointAlongPath (cable->pathLength / 2);
    const juce::Colour green (0xff20c040);
    ASSERT_TRUE (IsNear (PixelAt (middle), green)) << PixelAt (middle).toDisplayString (true);

    auto* item = gui().toolbar->FindItemAs<CustomTransparencyButton> (ToolbarItemIDs::transparency);
    ASSERT_NE (item, nullptr);
    // The synchronous notification runs the slider's listeners before setValue returns; delivering
    // messages afterwards lets any queued work finish before the snapshot.
    item->popupSlider.slider.setValue (0.2, juce::sendNotificationSync);
    DeliverMessages();
    // A wide tolerance makes this negative check stricter: at least one channel has to be more
    // than 60 away from the opaque green.
    EXPECT_FALSE (IsNear (PixelAt (middle), green, 60)) << "from the toolbar";

    prefs().cableSettings.transparencyLevel = 1.0f;
    // Writing the field tells nobody, so the change reaches the cables through this notification,
    // without a direct call to the manager.
    prefs().NotifyChanged();
    DeliverMessages();
    EXPECT_TRUE (IsNear (PixelAt (middle), green)) << "from the settings";
}
