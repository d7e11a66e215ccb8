/*
 * Checks how a button answers the mouse and what it paints. Each button belongs to a recording
 * object, whose log shows the values and events that the module received, and painting is judged
 * by single pixels. Pictures are added to the packer before the instance starts, and the buttons
 * then refer to them by name.
 */
#include "InstanceTest.h"

#include "controls/display/PSButton.h"

#include <controls/ModuleButton.h>

using namespace juce::Colours;

namespace
{
class Buttons : public InstanceTest
{
protected:
    void SetUp() override
    {
        packer.AddResource ("image", "dot", Png (10, 10, lime));
        packer.AddResource ("image", "pressed dot", Png (10, 10, blue));
        Start();
    }

    /** 40 pixels square, in a row from the left. */
    Recording<ModuleButton>& AddButton (const char* name)
    {
        auto& object = NewObject<ModuleButton> (name);
        // The running count puts buttons at 0, 50 and 100, which leaves gaps of 10 pixels between
        // them.
        Place (host().ModuleButton_CreateButtonGUIObject (&object), { 50 * numButtons++, 0, 40, 40 });
        return object;
    }

    PSButton& button (const ModuleComponent& object) { return ControlOf<PSButton> (object); }

    int numButtons = 0;
};

/** A GIF that another program wrote, as a module's picture, whole and cut off at every length. */
class GifOverlays : public Buttons
{
protected:
    void SetUp() override
    {
        packer.AddResource ("image", "whole", gif);

        // Begins at one byte and stops one short of the whole, so each picture is a true beginning
        // of the file.
        for (size_t size = 1; size < gif.getSize(); ++size)
            packer.AddResource ("image", "cut " + juce::String (size), { gif.getData(), size });

        // Comes last because it ends by starting the instance, and the pictures must be packed by
        // then.
        Buttons::SetUp();
    }

    // Read while the fixture is constructed, so the bytes are there when SetUp cuts them up.
    const juce::MemoryBlock gif = BytesOf (CorpusFile ("icon.gif"));
};
}

TEST_F (Buttons, AHeldButtonRepeatsWithoutAReleaseValueAndAClickIsOneThenZero)
{
    auto& play = AddButton ("Play");
    host().ModuleButton_SetAutoRepeat (play.handle, true);
    Press (button (play));
    std::vector<std::string> calls;
    // Each look empties the log, so the calls are gathered here until there are five.
    EXPECT_TRUE (WaitUntil (
        [&]
        {
            for (auto& call : play.calls.Take())
                calls.push_back (call);

            return calls.size() >= 5;
        }));
    Release();

    EXPECT_THAT (calls, ElementsAre ("value 1", "value 0", "value 1", "value 0", "value 1"));
    // The repeats send their own zeros, so the release adds none and the value stays at 1. With
    // repeating off, a click sends the plain pair.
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

    // Plain lies between the two but is left out of drag mode, and must hear nothing of the sweep.
    for (const auto* object : { &first, &last })
        host().ModuleButton_SetDragMode (object->handle, true);

    Press (button (first));
    MoveTo (button (last));
    MoveTo (button (first));
    Release();

    // The pressed button sends its 0 once, and coming back to it brings no second 1. The last
    // button was never pressed, so it hears events but gets no value.
    EXPECT_THAT (first.calls.Take(), ElementsAre ("value 1", "event 13 0", "value 0", "event 16 0"));
    EXPECT_THAT (last.calls.Take(), ElementsAre ("event 14 0", "event 15 0"));
    EXPECT_THAT (plain.calls.Take(), IsEmpty());
}

TEST_F (Buttons, AnOverlayIsDrawnOnceShownCentredAndWithThePictureOfItsState)
{
    auto& play = AddButton ("Play");
    host().ModuleButton_SetImageOverlay (play.handle, "dot");
    EXPECT_NE (PixelOf (button (play), 20, 20), lime);

    host().ModuleButton_ShowOverlay (play.handle, true);
    // Ten pixels centred in 40 run from 15 to 24, so these two are opposite corners of the picture
    // and 14 lies just outside.
    EXPECT_EQ (PixelOf (button (play), 15, 15), lime);
    EXPECT_EQ (PixelOf (button (play), 24, 24), lime);
    EXPECT_NE (PixelOf (button (play), 14, 20), lime);

    // This picture shows while the button is held, and the general overlay returns on release.
    host().ModuleButton_SetButtonStateImageOverlay (play.handle, "pressed dot", 2);
    Press (button (play));
    EXPECT_EQ (PixelOf (button (play), 20, 20), blue);
    Release();
    EXPECT_EQ (PixelOf (button (play), 20, 20), lime);
}

TEST_F (GifOverlays, ShowTheReferencePixelsAndNeverCrashWhenCutOff)
{
    auto& play = AddButton ("Play");
    host().ModuleButton_ShowOverlay (play.handle, true);

    for (size_t size = 1; size < gif.getSize(); ++size)
    {
        host().ModuleButton_SetImageOverlay (play.handle, ("cut " + juce::String (size)).toRawUTF8());
        // The colour is of no interest: asking for a pixel makes the button paint, and so use the
        // broken picture.
        PixelOf (button (play), 20, 20);
    }

    // ImageMagick's reading of the 24 by 16 pixels, which the 40 pixel button shows in its middle.
    host().ModuleButton_SetImageOverlay (play.handle, "whole");
    const auto reference = BytesOf (CorpusFile ("icon.rgba"));
    const auto* rgba = static_cast<const juce::uint8*> (reference.getData());
    // The loop below reads 1536 bytes with no check of its own, so the size is settled first.
    ASSERT_EQ (reference.getSize(), 24u * 16u * 4u);

    // The picture starts at (40 - 24) / 2 = 8 across and (40 - 16) / 2 = 12 down. The pointer
    // moves on four bytes a pixel, row by row, so x has to be the inner loop.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x, rgba += 4)
            ASSERT_EQ (PixelOf (button (play), 8 + x, 12 + y), juce::Colour (rgba[0], rgba[1], rgba[2], rgba[3]))
                << x << ", " << y;
}
