// The real window as the window manager and the pointer meet it: on the screen, in its proportions, and its tips.

#include "InstanceTest.h"
#include "RealApplication.h"
#include "RealScreen.h"

#include "gui/GuiManager.h"
#include "toolbar/PSToolbar.h"
#include "toolbar/ToolbarItemIDs.h"

namespace
{
/** The editor's size and its toolbar items' centres, in its own pixels at 100 % and without the side panel. */
struct Toolbar
{
    juce::Rectangle<int> editor;
    std::map<int, juce::Point<int>> items;
};

Toolbar FindToolbar()
{
    const TemporaryFolders folders;
    Instance instance;
    instance.StartDemo();

    Toolbar found;
    found.editor = instance.editor().getLocalBounds();
    auto& toolbar = *instance.gui().toolbar;

    for (int i = 0; i < toolbar.getNumItems(); ++i)
        if (auto* item = toolbar.getItemComponent (i); item != nullptr && item->isShowing())
            found.items[toolbar.getItemId (i)] =
                instance.editor().getLocalPoint (item, item->getLocalBounds().getCentre());

    return found;
}

class Window : public testing::Test
{
protected:
    Window() { Instance::InstallDemo(); }

    static void MoveTo (juce::Point<int> screen, const juce::String& then = {})
    {
        RealApplication::Do ("mousemove " + juce::String (screen.x) + " " + juce::String (screen.y) + " " + then, {});
    }

    /** Whether a tip, light on dark, is in the one picture and not the other: redrawn parts may differ by a shade. */
    static bool Differ (const std::vector<std::uint32_t>& one, const std::vector<std::uint32_t>& other)
    {
        constexpr int shades = 24;
        const auto channel = [] (std::uint32_t colour, int shift) { return (int) ((colour >> shift) & 0xffu); };

        for (size_t i = 0; i < std::min (one.size(), other.size()); ++i)
            for (const int shift : { 0, 8, 16 })
                if (std::abs (channel (one[i], shift) - channel (other[i], shift)) > shades)
                    return true;

        return one.size() != other.size();
    }

    static bool HasProportions (juce::Rectangle<int> bounds, double ratio)
    {
        return bounds.getHeight() > 0 && std::abs (bounds.toDouble().getAspectRatio() / ratio - 1.0) < 0.01;
    }

    const Toolbar toolbar = FindToolbar();
    TemporaryFolders folders;
};
}

TEST_F (Window, TheSidePanelAtTheLargestZoomStaysOnTheScreenAndAResizeOfAnyShapeKeepsTheProportions)
{
    // A screen 1920 pixels wide, where 150 % and the side panel would take 2025.
    constexpr int screenWidth = 1920, sidePanelWidth = 390;
    const OtherDisplay screen (screenWidth, 1080);

    const RealApplication app;
    ASSERT_TRUE (app.HasWindow()) << app.GetOutput();

    // Pressed again only while it can still zoom in: at 150 % a press does nothing.
    const auto widest = toolbar.editor.getWidth() * 3 / 2;
    ASSERT_TRUE (WaitUntil ([&] { return app.Do ("key ctrl+equal"), app.GetBounds().getWidth() == widest; }));

    app.Do ("key ctrl+2");
    const auto onScreen = [&]
    {
        const auto bounds = app.GetBounds();
        return bounds.getWidth() > widest && bounds.getX() >= 0 && bounds.getRight() <= screenWidth;
    };
    EXPECT_TRUE (WaitUntil (onScreen)) << app.GetBounds().toString();

    // Zooming in while the side panel shows keeps to the largest zoom that fits too, as the window shows once the
    // panel is hidden again.
    app.Do ("key ctrl+equal ctrl+2");
    EXPECT_TRUE (WaitUntil (
        [&]
        {
            const auto width = app.GetBounds().getWidth();
            return width < widest && width > widest * 9 / 10;
        }))
        << app.GetBounds().toString();
    app.Do ("key ctrl+2");
    EXPECT_TRUE (WaitUntil (onScreen)) << app.GetBounds().toString();

    const auto ratio = (toolbar.editor.getWidth() + sidePanelWidth) / (double) toolbar.editor.getHeight();

    for (const auto* size : { "1500 500", "1000 700" })
    {
        const auto before = app.GetBounds();
        app.Do (juce::String ("windowsize WINDOW ") + size);
        EXPECT_TRUE (WaitUntil (
            [&]
            {
                const auto bounds = app.GetBounds();
                return bounds.getWidth() != before.getWidth() && HasProportions (bounds, ratio);
            }))
            << size << " gave " << app.GetBounds().toString();
    }
}

TEST_F (Window, AZoomWithoutTheSidePanelTakesAnyFactorAndLeavesTheWindowWhereTheUserPutIt)
{
    // A screen just narrower than the window at 100 %: it opens smaller, and 100 % can still be asked for.
    const int natural = toolbar.editor.getWidth();
    const OtherDisplay screen (natural, 1080);

    const RealApplication app;
    ASSERT_TRUE (app.HasWindow()) << app.GetOutput();
    ASSERT_LT (app.GetBounds().getWidth(), natural);

    app.Do ("key 0");
    EXPECT_TRUE (WaitUntil ([&] { return app.GetBounds().getWidth() == natural; })) << app.GetBounds().toString();

    // Parked partly off the screen, it stays there as it zooms out. (Zooming in, the window manager may pull it in.)
    app.Do ("windowmove --sync WINDOW 300 100");
    const auto parked = app.GetBounds();

    for (int step = 1; step <= 2; ++step)
    {
        const auto before = app.GetBounds();
        app.Do ("key ctrl+minus");
        EXPECT_TRUE (WaitUntil ([&] { return app.GetBounds().getWidth() < before.getWidth(); })) << step;
        EXPECT_EQ (app.GetBounds().getPosition(), parked.getPosition()) << step;
    }
}

TEST_F (Window, AToolbarTipGoesWhenItsItemIsLeftOrClicked)
{
    const RealApplication app;
    ASSERT_TRUE (app.HasWindow()) << app.GetOutput();
    const auto corner = app.GetBounds().getPosition();
    const auto at = [&] (int id) { return corner + toolbar.items.at (id); };

    // Below the toolbar around the Panic item, where the lower half of its tip shows, and where a tip that stayed
    // would be seen.
    const auto strip = [&]
    { return RealScreen::Pixels (at (ToolbarItemIDs::midiPanic).x - 200, corner.y + TOOLBAR_HEIGHT + 1, 400, 40); };

    // A slow start may not have drawn the panel yet: the strip is taken once it shows the panel's header and has
    // stayed the same a few times over.
    MoveTo (corner - juce::Point (20, 20));
    auto undisturbed = strip();
    int unchanged = 0;
    ASSERT_TRUE (WaitUntil (
        [&]
        {
            const auto now = strip();
            const bool drawn = Differ (now, std::vector<std::uint32_t> (now.size(), now.front()));
            unchanged = drawn && ! Differ (now, std::exchange (undisturbed, now)) ? unchanged + 1 : 0;
            return unchanged >= 5;
        }));
    const auto shown = [&] { return Differ (strip(), undisturbed); };

    // Left for the panel: no tip is left behind.
    MoveTo (at (ToolbarItemIDs::midiPanic));
    ASSERT_TRUE (WaitUntil (shown));
    MoveTo (corner + toolbar.editor.getCentre());
    EXPECT_TRUE (WaitUntil ([&] { return ! shown(); }));

    // Clicked away on another item: the Panic tip goes, and only the other item's may show, far from it.
    MoveTo (at (ToolbarItemIDs::midiPanic));
    ASSERT_TRUE (WaitUntil (shown));
    MoveTo (at (ToolbarItemIDs::newPreset), "click 1");
    EXPECT_TRUE (WaitUntil ([&] { return ! shown(); }));
}
