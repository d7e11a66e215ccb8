/*
 * Tests picture controls: animation modes, strips of cells, scaling and rotation, the choice of
 * picture by theme or layer, and how resources are held while a control is hidden. The fixture
 * packs small pictures of one colour each, so a single pixel tells which picture or frame is
 * showing. Most tests create a control, give it pictures through the host and read its centre
 * pixel or its frame number. Animations are mostly stepped by calling the timer's callback
 * directly, which keeps them independent of real time. Only the test with a minimised window needs
 * a window manager and real frames.
 */
#include "InstanceTest.h"
#include "Process.h"
#include "RepaintSpy.h"
#include "SampleGif.h"
#include "Waiting.h"

#include "controls/display/PSImage.h"
#include "support/Showing.h"

#include <controls/ModuleComponentContainer.h>

using namespace juce::Colours;

namespace
{
class Images : public InstanceTest
{
protected:
    void SetUp() override
    {
        // The resource called green is filled with lime, so that is the colour to expect wherever
        // it shows.
        for (const auto& [name, colour] : { std::pair ("red", red), { "green", lime }, { "blue", blue } })
            packer.AddResource ("image", name, Png (20, 20, colour));

        juce::Image grid (juce::Image::ARGB, 60, 40, true);

        // Cells run row by row, three to a row: cell 4 starts at 4 % 3 * 20 = 20 across and 4 / 3
        // * 20 = 20 down, and is cyan.
        for (int cell = 0; cell < 6; ++cell)
            grid.clear ({ cell % 3 * 20, cell / 3 * 20, 20, 20 }, cellColours[cell]);

        packer.AddResource ("image", "grid", ToPng (grid));
        packer.AddResource ("image", "large", Png (80, 80, white));
        // White only along its upper edge, so that a turn of the picture can be seen.
        packer.AddResource ("image", "top", Png (20, 20, white, { 0, 0, 20, 5 }));
        packer.AddResource ("image", "gif", SampleGif());
        packer.AddResource ("image", "long", BytesOf (CorpusFile ("long.gif")));
        packer.AddResource ("image", "composed", BytesOf (CorpusFile ("composed.gif")));
        packer.AddSkin (
            "animation", "two",
            R"(<skin><frame0><normal image="red"/></frame0><frame1><normal image="blue"/></frame1></skin>)");
        Start();
    }

    // Replaces handle, so the helpers below act on the control created last. A test with two
    // controls has to keep the earlier handle or a reference itself.
    void Create (bool isAnimation, int size = 20)
    {
        handle = host().ModuleImage_CreateImageGUIObject (&NewObject<ModuleImage> ("Picture"), isAnimation);
        Place (handle, { 0, 0, size, size });
    }

    PSImage& image() { return dynamic_cast<PSImage&> (*panel().GetPSComponent (handle)); }
    juce::Colour Shown() { return PixelOf (image(), image().getWidth() / 2, image().getHeight() / 2); }
    int NumFrames() { return host().ModuleImage_GetNumberOfFrames (handle); }
    void SetVisible (bool visible) { host().ModuleComponent_SetVisible (handle, visible); }
    // Tests compare this with a count they took earlier and do not assume that it starts at zero.
    int UsesOf (const char* name) { return ResourceManager::FindResource (packer.GetID (name), false)->useCount; }

    /** The frame now and after each tick, and a full stop if the animation ends. */
    std::string Ticks (int count)
    {
        auto frames = std::to_string (host().ModuleImage_GetCurrentFrame (handle));

        // Each step calls the timer's callback by hand, so the text holds count + 1 frame numbers
        // unless the animation stops first.
        for (; count > 0 && image().isTimerRunning(); --count)
        {
            image().timerCallback();
            frames += std::to_string (host().ModuleImage_GetCurrentFrame (handle));
        }

        return image().isTimerRunning() ? frames : frames + ".";
    }

    const juce::Colour cellColours[6] { red, lime, blue, yellow, cyan, magenta };
    Handle handle = 0;
};
}

TEST_F (Images, AGifAnimatesInEveryMode)
{
    using enum AnimationMode;
    Create (true);
    host().ModuleImage_AddNewImage (handle, "gif");

    // A single forward run goes 0, 1, 2, and the next tick finds nothing further, keeps 2 and
    // stops the timer, hence "0122.". Plain loops wrap without a pause, while the ping-pong modes
    // hold the end frame for one more tick where they turn.
    for (const auto& [mode, loop, expected] : { std::tuple (forward, false, "0122."),
                                                { forward, true, "01201201" },
                                                { backward, false, "2100." },
                                                { backward, true, "21021021" },
                                                { pingPongToFirst, false, "22100." },
                                                { pingPongToFirst, true, "22100122" },
                                                { pingPongToLast, false, "0122." },
                                                { pingPongToLast, true, "01221001" } })
    {
        host().ModuleImage_StartAnimation (handle, mode, loop, 1000, -1);
        EXPECT_EQ (Ticks (7), expected);
    }

    host().ModuleImage_StartAnimation (handle, backward, false, 1000, 9);
    host().ModuleImage_SetAnimationSpeed (handle, 1000, 0.25f, true);
    // The position falls by 0.25 a tick: 2, 1.75, 1.5, 1.25, 1, 0.75, 0.5. Rounding 1.5 gives 2
    // and 0.5 gives 0, which makes 2221110. The starting frame of 9 is beyond the last, and the
    // run still begins at 2.
    EXPECT_EQ (Ticks (6), "2221110") << "halves go to the even frame";

    host().ModuleImage_StartAnimation (handle, forward, false, 1, 0);
    // This run is left to the real timer. It stops on the last frame, which is white in the upper
    // 20 of its 27 rows and so at the centre.
    ASSERT_TRUE (WaitUntil ([&] { return ! image().isTimerRunning(); }));
    EXPECT_EQ (Shown(), white);
}

TEST_F (Images, ALongGifIsCutWhereWhatItKeepsPassesThePixelBudgetAndTheCutIsLogged)
{
    // Each dot drawn over the screen is kept as a whole screen, and the budget holds eight of them.
    Create (true);
    host().ModuleImage_AddNewImage (handle, "composed");
    EXPECT_EQ (NumFrames(), 8);
    EXPECT_TRUE (LogText().contains ("GIF animation cut after 8 pictures"));
    host().ModuleComponent_FreeComponent (handle);

    // None of these covers the whole screen, with nothing before it to be drawn over: each is an empty entry, which
    // keeps nothing, however big the picture.
    Create (true);
    host().ModuleImage_AddNewImage (handle, "long");
    EXPECT_EQ (NumFrames(), 9);
    // Equal first and last positions mean that the message is in the log just once, although two
    // files were loaded.
    EXPECT_EQ (LogText().indexOf ("GIF animation cut"), LogText().lastIndexOf ("GIF animation cut"))
        << "only the first was cut";
}

TEST_F (Images, AnAnimationWithoutFramesOrCellWidthStaysAtFrameZero)
{
    Create (true);
    host().ModuleImage_StartAnimation (handle, AnimationMode::forward, true, 1000, 5);
    // With no frames there is no end to reach: the timer keeps running, the requested start at 5
    // has no effect, and the text has no full stop.
    EXPECT_EQ (Ticks (2), "000");

    host().ModuleImage_AddNewImage (handle, "grid");
    host().ModuleImage_SetIsArtStrip (handle, true, 0, 0);
    // A cell width of 0 counts as no frames at all, and the timer started above goes on at frame
    // 0.
    EXPECT_EQ (NumFrames(), 0);
    EXPECT_EQ (Ticks (2), "000");
}

TEST_F (Images, EachCellOfAStripOrGridFillsTheControl)
{
    Create (true, 60);
    // The picture, its cell size and its layout are all set while the control is hidden, and have
    // to be in force once it shows.
    SetVisible (false);
    host().ModuleImage_AddNewImage (handle, "grid");
    host().ModuleImage_SetIsArtStrip (handle, true, 20, 20);
    // Two rows of three cells, six frames in all, as the grid was drawn.
    host().ModuleImage_SetCustomArtStripLayout (handle, 2, 3, 6);
    SetVisible (true);

    for (int cell = 0; cell < 6; ++cell)
    {
        host().ModuleImage_SetCurrentFrame (handle, cell);
        // A cell of 20 is stretched to the control's 60, so points near two opposite corners have
        // the same cell's colour.
        EXPECT_EQ (PixelOf (image(), 5, 5), cellColours[cell]);
        EXPECT_EQ (PixelOf (image(), 54, 54), cellColours[cell]);
    }

    host().ModuleImage_SetCustomArtStripLayout (handle, 0, 0, 0);
    // Without a custom layout only the strip's width counts: 60 / 20 = 3 frames.
    EXPECT_EQ (NumFrames(), 3);

    int wanted = 1;
    // The callback reads wanted through the pointer it is given, so the variable has to live as
    // long as the control may still paint.
    host().ModuleImage_SetGetFrameCallback (
        handle, [] (void* frame) { return *static_cast<int*> (frame); }, &wanted);
    EXPECT_EQ (Shown(), lime);
    // Only the variable changes here and no host call follows, so the new frame can only come from
    // asking the callback again. A frame far out of range draws nothing.
    wanted = std::numeric_limits<int>::max();
    EXPECT_EQ (Shown(), juce::Colour());
}

TEST_F (Images, TheHighResolutionPictureIsDrawnOnlyWhenEnlargedAndRotationTurnsAboutThePivot)
{
    Create (false);
    host().ModuleImage_SetCurrentImages (handle, "red", "large");
    EXPECT_EQ (Shown(), red);
    // At 20 by 20 the normal picture fits one to one. Enlarged to 40 by 40, the control takes the
    // one of 80 by 80 instead.
    host().ModuleComponent_SetSize (handle, 40, 40);
    EXPECT_EQ (Shown(), white);

    host().ModuleImage_SetCurrentImage (handle, "top");
    host().ModuleImage_SetRotationAngleRadians (handle, juce::MathConstants<float>::halfPi);
    // The picture is drawn at twice its size, so its white edge is 10 deep. A quarter turn
    // clockwise about the centre moves it from the top to the right, to x = 30 to 39.
    EXPECT_EQ (PixelOf (image(), 36, 20), white);
    EXPECT_EQ (PixelOf (image(), 20, 4), juce::Colour());

    host().ModuleImage_SetRotationPoint (handle, { 5.0f, 5.0f });
    // The pivot is in the picture's own pixels, so 5, 5 lies at 10, 10 in the control. The white
    // edge turns to x = 10 to 19; about a pivot at 5, 5 of the control it would end at x = 9.
    EXPECT_EQ (PixelOf (image(), 15, 20), white);
}

TEST_F (Images, ATurnInAMinimisedWindowPaintsNothingUntilItShowsAgain)
{
    // Minimising takes a window manager.
    const Process windowManager ({ "openbox", "--sm-disable" });
    // The desktop count becomes readable once the window manager answers, and minimising before
    // that would have nothing to act on.
    ASSERT_TRUE (WaitUntil ([] { return Process::Run ({ "xdotool", "get_num_desktops" }).getIntValue() > 0; }));

    // Another picture beside it, which the window paints even while minimised when it is asked to, and in the same
    // frame as anything else that waits.
    Create (false);
    // Create() is about to replace handle, and the first picture is needed until the end of the
    // test.
    const auto beside = handle;
    Place (beside, { 40, 0, 20, 20 });
    const auto& besidePaints = RepaintSpy::On (image());

    Create (false);
    host().ModuleImage_SetCurrentImage (handle, "top");
    auto& turned = image();
    const auto& turnedPaints = RepaintSpy::On (turned);
    float angle = 0.0f;
    ASSERT_TRUE (WaitUntil ([&] { return turnedPaints.paints > 0 && besidePaints.paints > 0; })) << "as created";

    // The window manager marks the window minimised before it takes it off the screen, and until then the display
    // may still ask it to paint; a busy machine tells of the mark first.
    const auto isViewable = [&]
    {
        const auto window = (juce::pointer_sized_uint) turned.getPeer()->getNativeHandle();
        return Process::Run ({ "xwininfo", "-id", juce::String (window) }).contains ("IsViewable");
    };

    for (const bool minimised : { true, false })
    {
        turned.getPeer()->setMinimised (minimised);
        // Both the program's own view of the window and the display's have to agree before any
        // paint is counted.
        ASSERT_TRUE (
            WaitUntil ([&] { return IsShowingOnScreen (turned) == ! minimised && isViewable() == ! minimised; }));

        // The frame that paints the other picture paints whatever else waits with it: first whatever minimising or
        // restoring asked for, then what the turn asks for.
        const auto paintsOfTurn = [&] (const std::function<void()>& change)
        {
            const auto before = turnedPaints.paints, besideBefore = besidePaints.paints;
            change();
            panel().GetPSComponent (beside)->GetComponent()->repaint();
            EXPECT_TRUE (WaitUntil ([&] { return besidePaints.paints > besideBefore; }));
            return turnedPaints.paints - before;
        };

        // What the display asked for before the window went can reach it a frame or two late.
        ASSERT_TRUE (WaitUntil ([&] { return paintsOfTurn ([] {}) == 0; }));
        // The angle grows with each call, so the second turn is a real change too.
        EXPECT_EQ (paintsOfTurn ([&] { host().ModuleImage_SetRotationAngleRadians (handle, angle += 0.1f); }) > 0,
                   ! minimised);
    }
}

TEST_F (Images, ThemesAndLayersChooseThePicture)
{
    for (const auto* theme : { "Day", "Night", "Dusk" })
        host().PSModule_AddTheme (theme);

    Create (true);
    auto& animation = image();
    host().ModuleImage_AddNewImage (handle, "red");
    // The theme was added as "Night" and is named here in other letters: case makes no difference,
    // neither for themes nor for the layers below.
    host().ModuleImage_AddNewImageForTheme (handle, "green", "NIGHT");
    Create (false);
    host().ModuleImage_SetCurrentImage (handle, "red");
    host().ModuleImage_SetImagesForTheme (handle, "night", "blue", nullptr);

    // Dusk has no pictures of its own, so those of Night stay. That can only be seen with Night
    // made active first.
    for (const auto* theme : { "Night", "Dusk" })
    {
        host().PSModule_SetActiveTheme (theme);
        EXPECT_EQ (Shown(), blue);
        EXPECT_EQ (PixelOf (animation, 10, 10), lime);
    }

    const auto pages = host().ModuleComponentContainer_CreateComponentContainerGUIObject (
        &NewObject<ModuleComponentContainer> ("Pages"));
    host().ModuleImage_SetImagesForContainerLayer (handle, "one", "green", nullptr);

    // The layer "One" has a picture of its own. "Two" has none, so the control goes back to the
    // blue it had before.
    for (const auto& [layer, colour] : { std::pair ("One", lime), { "Two", blue } })
    {
        host().ModuleComponentContainer_AddLayer (pages, layer);
        host().ModuleComponentContainer_AddComponentToLayer (pages, handle, layer);
        host().ModuleComponentContainer_ShowLayer (pages, layer);
        EXPECT_EQ (Shown(), colour);
    }
}

TEST_F (Images, HidingAndShowingKeepFramesAndResourceUses)
{
    const int unused = UsesOf ("gif");
    Create (true);
    host().ModuleComponent_SetSkin (handle, "two");
    host().ModuleImage_AddNewImage (handle, "gif");

    for (const bool unloads : { true, false })
    {
        host().ModuleComponent_SetUnloadSkinOnHide (handle, unloads);
        SetVisible (false);
        // Unloading on hide gives the use of the resource back until the control shows again;
        // otherwise the use is kept throughout.
        EXPECT_EQ (UsesOf ("gif"), unloads ? unused : unused + 1);
        SetVisible (true);
        // Two frames from the skin and three from the GIF.
        EXPECT_EQ (NumFrames(), 5);
        EXPECT_EQ (UsesOf ("gif"), unused + 1);
    }

    host().ModuleComponent_SetUnloadSkinOnHide (handle, true);
    // Setting one picture drops every frame collected so far, and a reload after hiding must not
    // bring the skin's frames back.
    host().ModuleImage_SetCurrentImage (handle, "green");
    SetVisible (false);
    SetVisible (true);
    EXPECT_EQ (Shown(), lime) << "the skin's frames were replaced";

    int size = 0;
    const auto* bytes = host().ModuleImage_GetImageResource (handle, "gif", size);
    host().ModuleImage_AddImageFromMemory (handle, bytes, size);
    host().ModuleImage_FreeImageResource (handle, "gif");
    // The second release has no use left to give back, and the count must not fall below where it
    // began.
    host().ModuleImage_FreeImageResource (handle, "gif");
    EXPECT_EQ (UsesOf ("gif"), unused);

    const auto png = Png (20, 20, red);
    host().ModuleImage_AddImageFromMemory (handle, png.getData(), (int) png.getSize() / 2);
    SetVisible (false);
    SetVisible (true);
    // One frame of green, three from the GIF's bytes and one from the half PNG. They are kept
    // through hiding although unloading is on.
    EXPECT_EQ (NumFrames(), 5) << "nothing could rebuild frames from memory";
}
