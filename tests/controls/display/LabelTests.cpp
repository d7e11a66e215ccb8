/*
 * Drives text labels through the host interface and through simulated mouse and keyboard, and
 * checks both what they show and what their module object is told. The object logs its calls as
 * strings, text before event, and a test takes the log out and compares it. Taking empties the
 * log, so calls caused by preparation are thrown away before the step under test. Texts set on
 * another thread arrive later, so that test waits for the label to show them.
 */
#include "InstanceTest.h"

#include "controls/display/PSLabel.h"

#include <controls/ModuleLabel.h>

using namespace juce::Colours;

namespace
{
struct LabelObject : Recording<ModuleLabel>
{
    using Recording::Recording;
    // Compares addresses, not contents: the notification has to pass the object's own buffer, and
    // any other pointer is logged as "elsewhere".
    void OnTextChanged (const char* buffer) override { Note ("text %.20s", buffer == text ? buffer : "elsewhere"); }
};

class Labels : public InstanceTest
{
protected:
    void SetUp() override
    {
        packer.AddFont ("Typewriter",
                        BytesOf (juce::File ("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf")));
        Start();
        handle = host().ModuleLabel_CreateLabelGUIObject (&object, "50");
        Place (handle, { 100, 200, 120, 30 });
    }

    PSLabel& label() { return ControlOf<PSLabel> (object); }

    void MakeNumber (int minimum, int maximum, int interval = 1)
    {
        host().ModuleLabel_SetIsNumberEditor (handle, true);
        host().ModuleLabel_SetNumberEditorRange (handle, minimum, maximum);
        host().ModuleLabel_SetNumberEditorInterval (handle, interval);
        host().ModuleLabel_SetNativeText (handle, "50");
        object.calls.Take();
    }

    void Retype (const juce::String& text)
    {
        DoubleClick (label());
        // One BackSpace empties the field only if the editor opens with all its text selected.
        PressKey ("BackSpace");
        Type (text);
        PressKey ("Return");
    }

    LabelObject object { "Count" };
    Handle handle = 0;
};
}

TEST_F (Labels, TypedTextReachesTheBufferAndThenBothNotificationsOnce)
{
    host().ModuleLabel_SetEditable (handle, false, true);
    Retype ("glass");
    host().ModuleLabel_SetNativeText (handle, "glass");

    EXPECT_THAT (object.calls.Take(), ElementsAre ("text glass", "event 17 0"));
}

TEST_F (Labels, AnOverLongTextIsCutBetweenCharactersAndAnnouncedOnce)
{
    struct Guarded : LabelObject
    {
        using LabelObject::LabelObject;
        char after[8] = "intact";
    };

    auto& guarded = Keep<Guarded> ("Notes");
    host().ModuleLabel_CreateLabelGUIObject (&guarded, nullptr);

    // A lone 0xe9 byte is é in Latin-1 and takes two bytes in UTF-8, so whole characters fill an
    // even number of bytes and one byte is left over before the terminator. Both lengths are cut
    // to the same text, so the second call announces nothing and the log holds one text and one
    // event.
    for (const size_t length : { 5000u, 6000u })
        host().ModuleLabel_SetNativeText (guarded.handle, std::string (length, '\xe9').c_str());

    EXPECT_STREQ (guarded.after, "intact");
    EXPECT_EQ (std::strlen (guarded.text), ModuleLabel::textCapacity - 2u);
    EXPECT_EQ (guarded.calls.Take().size(), 2u);
}

TEST_F (Labels, TextsFromTheAudioThreadCostNoAllocationAndOnlyTheLastIsAdopted)
{
    MakeNumber (0, 100);

    OnOtherThread (
        [&]
        {
            // This call stays outside the count, so only the cost of a repeated call is measured.
            host().ModuleLabel_SetNativeText (handle, "1");
            EXPECT_EQ (CountAllocations ([&] { host().ModuleLabel_SetNativeText (handle, "70"); }), 0);
        });

    ASSERT_TRUE (WaitUntil ([&] { return label().getText() == "70"; }));
    EXPECT_THAT (object.calls.Take(), ElementsAre ("text 70", "event 17 0"));

    Drag (label(), { 0, -10 });
    EXPECT_STREQ (object.text, "75");
}

TEST_F (Labels, ANumberFollowsDragAndWheel)
{
    struct Case
    {
        int minimum, maximum, interval, pixelsUp;
        const char* expected;
    };

    // A drag of 200 pixels spans the range: 50 pixels of 0 to 100 give 25. With interval 10, 38
    // pixels give 19, and the result falls back to 60. A reversed range turns the direction round,
    // 50 - 25 = 25. In the widest one 1999999998 * 20 / 200 is cut to 199999999, and the product
    // alone exceeds 32 bits.
    for (const auto& one : { Case { 0, 100, 1, 50, "75" },
                             { 0, 100, 1, -150, "0" },
                             { 0, 100, 10, 38, "60" },
                             { 100, 0, 1, 50, "25" },
                             { -999999999, 999999999, 1, 20, "200000049" } })
    {
        MakeNumber (one.minimum, one.maximum, one.interval);
        Drag (label(), { 0, -one.pixelsUp });
        EXPECT_STREQ (object.text, one.expected);
    }

    MakeNumber (0, 100);
    {
        const HeldKey fine ("Control_L");
        Drag (label(), { 0, -50 });
    }
    EXPECT_STREQ (object.text, "55");

    MakeNumber (0, 100, 7);
    host().ModuleLabel_SetNumberEditorUsesMouseWheel (handle, true);
    // 43 is one interval of 7 below 50, so this first turn, made before the preference is set, has
    // to change nothing.
    Wheel (label(), 1);
    prefs().bMouseWheelingOverControlsAdjustsValue = true;
    Wheel (label(), -1);
    EXPECT_STREQ (object.text, "43");
}

TEST_F (Labels, ANumberRejectsBadTextAndComesBackFromAPresetSilently)
{
    MakeNumber (-100, 100);
    host().ModuleLabel_SetEditable (handle, false, true);

    for (const auto* bad : { "5-", "--5", "", "101" })
        Retype (bad);

    // This is 2 to the power 64 plus 5: a parser that wraps round would read 5, which lies in the
    // range.
    host().ModuleLabel_SetNativeText (handle, "18446744073709551621");
    EXPECT_EQ (label().getText(), "50");

    Retype ("-x12");
    EXPECT_STREQ (object.text, "-12");

    juce::ValueTree preset ("pd");
    panel().SaveToPresetTree (preset);
    host().ModuleLabel_SetNativeText (handle, "99");
    object.calls.Take();
    panel().LoadFromPresetTree (preset);
    DeliverMessages();
    EXPECT_EQ (label().getText(), "-12");
    EXPECT_THAT (object.calls.Take(), IsEmpty());

    host().ModuleLabel_SetNumberEditorRange (handle, 0, 10);
    EXPECT_STREQ (object.text, "0");
}

TEST_F (Labels, AModulesFontStaysWhenItIsMadeBold)
{
    const auto ink = [&] { return CountPixels (Snapshot (label()), black); };

    host().ModuleLabel_SetFont (handle, "TYPEWRITER", 24, false, false);
    const int plainInk = ink();
    host().ModuleLabel_SetFont (handle, "typewriter", 24, true, false);
    host().ModuleLabel_SetKerning (handle, 0.1f);

    EXPECT_GT (ink(), plainInk);
    // Narrow and wide letters are equally wide only in a font of fixed width, so the bold style
    // has not brought in a proportional substitute.
    EXPECT_FLOAT_EQ (label().getFont().getStringWidthFloat ("iii"), label().getFont().getStringWidthFloat ("WWW"));

    host().ModuleLabel_SetFont (handle, "Arial Black", 24, true, true);
    EXPECT_EQ (label().getFont().getStyleFlags(), juce::Font::plain);
}

TEST_F (Labels, HoveringAndLeavingUseTheThemesColours)
{
    const auto textColour = [&] { return label().findColour (juce::Label::textColourId); };

    host().PSModule_AddTheme ("Day");
    host().PSModule_AddTheme ("Night");
    host().ModuleLabel_SetHasCustomTextHoverColor (handle, true);
    // Four groups of red, green, blue and alpha: red text, lime hover text, blue background and a
    // transparent last one. The theme is found although its name differs in case.
    host().ModuleLabel_SetColorsForTheme (handle, "night", 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0);
    host().PSModule_SetActiveTheme ("Night");
    EXPECT_EQ (PixelOf (label(), 100, 15), blue);

    MoveTo (label());
    EXPECT_EQ (textColour(), lime);
    MoveBy ({ 0, 60 });
    EXPECT_EQ (textColour(), red);
}
