/*
 * Checks the drawn controls by setting them up through host calls and reading back pixels, bounds
 * and repaint areas. Each test starts the instance, creates objects, places their controls on the
 * panel and then compares snapshots taken at chosen points. The canvas tests supply the picture
 * from the object itself, so replacing that picture between two snapshots is all it takes to
 * change what the next paint finds. Where controls overlap, the order of creation decides which
 * lies on top.
 */
#include "InstanceTest.h"
#include "RepaintSpy.h"

#include <controls/ModuleCanvas.h>
#include <controls/ModuleEllipse.h>
#include <controls/ModuleLine.h>
#include <controls/ModuleRectangle.h>

using namespace juce::Colours;

namespace
{
using Drawing = InstanceTest;

// Hands the canvas a pointer to its own picture, so a test changes what is drawn by assigning to
// image, and the object has to outlive the painting.
struct CanvasObject : Recording<ModuleCanvas>
{
    using Recording::Recording;

    const juce::Image* GetImage (int left, int top, int right, int bottom) override
    {
        request = juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
        return &image;
    }

    juce::Image image;
    juce::Rectangle<int> request;
};

juce::Image Filled (juce::Image::PixelFormat format, int width, int height, juce::Colour colour)
{
    juce::Image image (format, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}
}

TEST_F (Drawing, ACanvasShowsTheModulesImageAtEitherDensityAndReportsTheMouse)
{
    Start();
    auto& object = Keep<CanvasObject> ("Scope");
    const auto handle = host().ModuleCanvas_CreateImageGUIObject (&object, 200, 100);
    auto& canvas = ControlOf (object);

    // The area's right edge is 10 + 30 = 40 and its bottom is 20 + 40 = 60. The canvas asks for
    // everything from its origin to there, not only for the area.
    canvas.createComponentSnapshot ({ 10, 20, 30, 40 });
    EXPECT_EQ (object.request, juce::Rectangle (40, 60));

    object.image = juce::Image (juce::Image::ARGB, 400, 200, true);
    // At high density two picture pixels make one of the canvas, so this patch covers 190 to 199
    // by 90 to 99. With the canvas at 10, 10 that includes 205, 105 on the panel.
    object.image.clear ({ 380, 180, 20, 20 }, red);
    host().ModuleCanvas_SetHighDensity (handle, true);
    Place (handle, { 10, 10, 200, 100 });
    EXPECT_EQ (canvas.getBoundsInParent(), juce::Rectangle (10, 10, 200, 100));
    EXPECT_EQ (PixelOf (panel(), 205, 105), red);

    Click ({ canvas, { 40, 60 } });
    EXPECT_THAT (object.calls.Take(), testing::Contains ("down 40 60 16"));
}

TEST_F (Drawing, WhatACanvasHidesIsNotPaintedAndShowsAgainWhereItsPictureNoLongerHidesIt)
{
    Start();
    auto& box = NewObject<ModuleRectangle> ("Below");
    Place (host().ModuleRectangle_CreateRectangleGUIObject (&box), { 10, 10, 100, 50 });
    host().ModuleRectangle_SetRectangleColor (box.handle, 255, 0, 0, 255);
    auto& object = Keep<CanvasObject> ("Scope");
    Place (host().ModuleCanvas_CreateImageGUIObject (&object, 100, 50), { 10, 10, 100, 50 });
    auto& below = RepaintSpy::On (ControlOf (box));

    const auto hide = [&]
    {
        object.image = Filled (juce::Image::RGB, 100, 50, blue);
        Snapshot (panel());
    };

    hide();
    // The snapshot in hide() may still have painted the box, so counting starts after it.
    below.paints = 0;
    EXPECT_EQ (PixelOf (panel(), 60, 35), blue);
    EXPECT_EQ (below.paints, 0);

    struct Case
    {
        const char* what;
        juce::Image picture;
        juce::Point<int> showing;
    };

    for (const auto& [what, picture, showing] :
         { Case { "no picture", {}, { 60, 35 } },
           Case { "a picture with clear pixels", Filled (juce::Image::ARGB, 100, 50, transparentBlack), { 60, 35 } },
           Case { "a smaller picture", Filled (juce::Image::RGB, 50, 50, blue), { 90, 35 } } })
    {
        // Each case starts again from a canvas that hides the box, since the change away from that
        // state is what is tested.
        hide();
        object.image = picture;
        // The smaller picture covers the panel from x = 10 to 59, so its case looks at x = 90.
        EXPECT_EQ (PixelOf (panel(), showing.x, showing.y), red) << what;
        EXPECT_EQ (PixelOf (panel(), showing.x, showing.y), red) << what << ", at the next paint too";
    }
}

TEST_F (Drawing, ACanvasWhosePictureNoLongerHidesItShowsATurnedCanvasBelowIt)
{
    Start();
    auto& turned = Keep<CanvasObject> ("Dense");
    const auto dense = host().ModuleCanvas_CreateImageGUIObject (&turned, 100, 50);
    host().ModuleCanvas_SetHighDensity (dense, true);
    Place (dense, { 10, 10, 100, 50 });
    // Twice the canvas's size on both axes, which at high density fills the 100 by 50 exactly.
    turned.image = Filled (juce::Image::ARGB, 200, 100, green);
    auto& object = Keep<CanvasObject> ("Scope");
    Place (host().ModuleCanvas_CreateImageGUIObject (&object, 100, 50), { 10, 10, 100, 50 });

    object.image = Filled (juce::Image::RGB, 100, 50, blue);
    Snapshot (panel());
    ASSERT_EQ (PixelOf (panel(), 60, 35), blue);

    object.image = {};
    EXPECT_EQ (PixelOf (panel(), 60, 35), green);
    EXPECT_EQ (PixelOf (panel(), 60, 35), green) << "at the next paint too";
}

TEST_F (Drawing, TwoAreasInvalidatedFromAWorkerAreBothRepainted)
{
    Start();
    auto& object = Keep<CanvasObject> ("Scope");
    const auto handle = host().ModuleCanvas_CreateImageGUIObject (&object, 200, 100);
    auto& repaints = RepaintSpy::On (ControlOf (object));

    OnOtherThread (
        [&]
        {
            host().ModuleCanvas_InvalidateRect (handle, 0, 0, 10, 10);
            host().ModuleCanvas_InvalidateRect (handle, 50, 60, 10, 10);
        });

    ASSERT_TRUE (WaitUntil ([&] { return ! repaints.areas.empty(); }));
    // The two areas arrive as one that encloses both: from 0, 0 to 50 + 10 = 60 and 60 + 10 = 70.
    EXPECT_THAT (repaints.areas, ElementsAre (juce::Rectangle (60, 70)));
}

TEST_F (Drawing, ALineTakesItsBoundsFromItsEndsAndTellsItsObject)
{
    Start();
    auto& object = NewObject<ModuleLine> ("Rule");
    const auto handle = host().ModuleLine_CreateLineGUIObject (&object);
    host().ModuleLine_SetLineColor (handle, 255, 0, 0, 255);
    host().ModuleLine_SetLineWidth (handle, 3.0f);
    host().ModuleLine_SetPosition (handle, 110, 20, 10, 20);

    // The ends were given right to left, yet the bounds start at the left one. The length of 100
    // plus the line's width of 3 makes 103.
    EXPECT_THAT (object.bounds, ElementsAre (8, 18, 103, 3));
    EXPECT_EQ (CountPixels (Snapshot (ControlOf (object)), red), 99 * 3);

    host().ModuleLine_SetStartPosition (handle, 0, 0);
    host().ModuleLine_SetEndPosition (handle, 100, 100);
    host().ModuleLine_SetHasArrow (handle, true);
    host().ModuleLine_SetArrowWidth (handle, 20.0f);
    // The head is wider than the line, so half of its 20 is added on every side: 0 - 10 = -10, and
    // 100 + 20 = 120.
    EXPECT_THAT (object.bounds, ElementsAre (-10, -10, 120, 120));
    EXPECT_NE (PixelOf (panel(), 86, 80), red) << "a head needs a length";

    host().ModuleLine_SetArrowLength (handle, 30.0f);
    EXPECT_EQ (PixelOf (panel(), 86, 80), red);
}

TEST_F (Drawing, ShapesDrawTheirBordersInsideAndLetClicksThrough)
{
    Start();
    auto& knob = AddKnob ("Below");
    auto& box = NewObject<ModuleRectangle> ("Box");
    auto& ring = NewObject<ModuleEllipse> ("Ring");
    Place (host().ModuleRectangle_CreateRectangleGUIObject (&box), ControlOf (knob).getBounds());
    Place (host().ModuleEllipse_CreateEllipseGUIObject (&ring), ControlOf (knob).getBounds());

    // The red of 256 wraps to 0, so the fill is pure blue. Clamped to 255 it would be magenta, and
    // no pixel would count below.
    host().ModuleRectangle_SetRectangleColor (box.handle, 256, 0, 255, 255);
    host().ModuleRectangle_SetBorderColor (box.handle, 255, 0, 0, 255);
    host().ModuleRectangle_SetBorderSize (box.handle, 2);
    // A border of 2 on each side leaves 56 of the control's 60 pixels in both directions.
    EXPECT_EQ (CountPixels (Snapshot (ControlOf (box)), blue), 56 * 56);
    host().ModuleRectangle_SetCornerSize (box.handle, 6);
    EXPECT_EQ (PixelOf (ControlOf (box), 0, 30), red);
    EXPECT_EQ (PixelOf (ControlOf (box), 1, 30), blue);

    host().ModuleEllipse_SetEllipseColor (ring.handle, 0, 0, 0, 0);
    host().ModuleEllipse_SetBorderColor (ring.handle, 255, 0, 0, 255);
    host().ModuleEllipse_SetBorderSize (ring.handle, 4);
    EXPECT_EQ (PixelOf (ControlOf (ring), 2, 30), red);
    EXPECT_EQ (PixelOf (ControlOf (ring), 5, 30), juce::Colour());

    // The drag starts where both shapes lie over the knob, so its value moves only if they let the
    // mouse through.
    Drag (ControlOf (knob), { 0, -50 });
    EXPECT_GT (knob.value, 0.0);
}
