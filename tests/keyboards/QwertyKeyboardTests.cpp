/*
 * Plays notes, bends and modulation through the computer keyboard window and checks the MIDI that
 * reaches the instrument. The fixture records every message the instrument receives and opens the
 * window with ctrl+k. Tests then press keys or use the window's controls and compare the record,
 * which grows only while audio blocks run, so Played() and BendReaches() run blocks themselves.
 * Much of the file is about endings: a note or bend must not hang when the window closes, steps
 * aside or loses the keyboard.
 */
#include "InstanceTest.h"

#include "gui/SafeDialogManager.h"
#include "keyboards/MTK.h"

namespace
{
class QwertyKeyboard : public InstanceTest
{
protected:
    void SetUp() override
    {
        Start();
        instrument().onSample = [this] (ModuleFrame&, const juce::MidiBuffer& midi)
        {
            for (const auto event : midi)
                Note (event.getMessage());
        };

        PressKey ("ctrl+k");
        // A failed assertion in SetUp keeps the test body from running, so the tests may use
        // window() without looking first.
        ASSERT_TRUE (gui().IsMTKShown());
    }

    MTK& window() { return *gui().qwertyKeyboard; }
    SafeDialog& frame() { return *FindWidget<SafeDialog> (gui()); }
    juce::Viewport& view() { return *FindWidget<juce::Viewport> (window()); }

    // The name must exist in the window, because the search result is dereferenced directly.
    juce::Component& Part (const juce::String& name)
    {
        return *FindWidget<juce::Component> (window(), [&] (auto& part) { return part.getName() == name; });
    }

    /** What has reached the instrument since the last time, except for pitch bend. */
    std::vector<juce::String> Played()
    {
        // Key presses reach the instrument with the next block, so one is run before the record is
        // handed over and emptied.
        RunBlock();
        return std::exchange (played, {});
    }

    bool BendReaches (int position)
    {
        // Runs a block at each poll, since a bend glides over many blocks. The list is not emptied
        // here, so only its latest entry is compared.
        return WaitUntil ([&] { return RunBlock(), ! bends.empty() && bends.back() == position; });
    }

    void PressKeys (const juce::String& names)
    {
        for (const auto& name : juce::StringArray::fromTokens (names, false))
            PressKey (name);
    }

    // The middle of the 14-bit pitch wheel range from 0 to 16383.
    static constexpr int centre = 8192;
    std::vector<int> bends;

private:
    void Note (const juce::MidiMessage& message)
    {
        // Bends go to a list of their own, because a glide sends many of them between the notes.
        // Messages that are neither bends nor notes are kept as hexadecimal bytes, such as "b0 01
        // 7f" for controller 1 at 127 on channel 1.
        if (message.isPitchWheel())
            bends.push_back (message.getPitchWheelValue());
        else if (message.isNoteOn())
            played.push_back (juce::String::formatted ("on %d %d", message.getNoteNumber(), message.getVelocity()));
        else if (message.isNoteOff())
            played.push_back ("off " + juce::String (message.getNoteNumber()));
        else
            played.push_back (juce::String::toHexString (message.getRawData(), message.getRawDataSize()));
    }

    std::vector<juce::String> played;
};
}

TEST_F (QwertyKeyboard, TransposingMovesThePitchWithinItsLimits)
{
    // The rows build on each other, as the transposition is never reset. Z and X move by an
    // octave, C and V by one white key: after "x v" the layout starts at D, so A plays 62 and Q
    // the black key below it, 61. Two steps down lead over C to B, 59. The last two rows push
    // against the limits: five octaves up would pass 107, and the way down ends at note 0.
    const std::pair<juce::String, int> cases[] = {
        { "a", 60 },
        { "semicolon", 76 },
        { "z w", 49 },
        { "x v q", 61 },
        { "a", 62 },
        { "c c a", 59 },
        { "x x x x x v v a", 107 },
        { "z z z z z z z z z" + juce::String::repeatedString (" c", 12) + " a", 0 }
    };

    for (const auto& [keys, note] : cases)
    {
        PressKeys (keys);
        EXPECT_THAT (Played(), ElementsAre ("on " + juce::String (note) + " 90", "off " + juce::String (note))) << keys;
    }
}

TEST_F (QwertyKeyboard, TheLegendAndTheViewFollowTheMappedKeys)
{
    // True only if both hold: the legend above the key has the accent colour, and the key lies
    // completely inside the scrolled view.
    const auto isMarkedAndInView = [this] (int note)
    {
        const auto key = window().keyboard.keyboardComponent.GetKeyRectangle (note).toNearestInt();
        return PixelOf (*view().getViewedComponent(), key.getCentreX(), 9) == MTKColours::accent
               && view().getViewArea().contains (key);
    };

    EXPECT_TRUE (isMarkedAndInView (62) && isMarkedAndInView (76));
    EXPECT_FALSE (isMarkedAndInView (59) || isMarkedAndInView (77));

    // Two octaves and one white key down move the first key from 60 over 36 to 35, and the tenth
    // white key, formerly 76, to 50.
    Click (Part ("Octave Down"));
    Click (Part ("Octave Down"));
    Click (Part ("Step Down"));
    EXPECT_TRUE (isMarkedAndInView (35) && isMarkedAndInView (50));
    EXPECT_FALSE (isMarkedAndInView (53));

    const int before = view().getViewPositionX();
    Wheel (view(), -1);
    EXPECT_EQ (view().getViewPositionX(), before + 18);
}

TEST_F (QwertyKeyboard, TheVelocityCaptionEndsBeforeItsNumberBegins)
{
    // The columns, in the panel's coordinates, where a label has drawn its text.
    const auto inkedColumns = [this] (const juce::String& name)
    {
        auto& label = Part (name);
        const auto picture = Snapshot (label);
        juce::Range<int> columns;

        // Fainter pixels at the edges of the letters do not count as ink. JUCE's getUnionWith (x)
        // moves the end to x itself, so ink in columns 3 to 5 gives a range from 3 to 5, whose end
        // is the last inked column.
        for (int x = 0; x < picture.getWidth(); ++x)
            for (int y = 0; y < picture.getHeight(); ++y)
                if (picture.getPixelAt (x, y).getAlpha() > 128)
                    columns = columns.isEmpty() ? juce::Range (x, x + 1) : columns.getUnionWith (x);

        return columns + label.getX();
    };

    const auto caption = inkedColumns ("velocityLabel");
    const auto number = inkedColumns ("velocityAmountLabel");
    // An empty range would make the comparison below meaningless, so both labels must have drawn
    // something.
    ASSERT_FALSE (caption.isEmpty() || number.isEmpty());
    EXPECT_LT (caption.getEnd(), number.getStart());
    EXPECT_EQ (dynamic_cast<juce::Label&> (Part ("velocityLabel")).getText(), "VELOCITY:");
}

TEST_F (QwertyKeyboard, BendGlidesAndSpringsBackAndDigitsSendModulation)
{
    {
        const HeldKey up ("equal");
        ASSERT_TRUE (BendReaches (16383));
        // Nothing has emptied the list since the window opened, so 19 counts the whole glide from
        // the centre, which must rise without ever turning back.
        EXPECT_EQ (bends.size(), 19u);
        EXPECT_TRUE (std::is_sorted (bends.begin(), bends.end()));
    }
    EXPECT_TRUE (BendReaches (centre));

    // Held at its end, the slider keeps the bend. Only the release lets it spring back to the
    // centre.
    Press (Part ("bendSlider"));
    MoveBy ({ -40, 0 });
    EXPECT_TRUE (BendReaches (0));
    Release();
    EXPECT_TRUE (BendReaches (centre));

    // The second 5 sends nothing, because the modulation already has that value.
    PressKeys ("5 5 9 0");
    EXPECT_THAT (Played(), ElementsAre ("b0 01 45", "b0 01 7f", "b0 01 00"));
}

TEST_F (QwertyKeyboard, TabHoldsNotesAndShiftTabLatchesUntilTheWindowIsClosed)
{
    KeyDown ("Tab");
    // While Tab is held, releasing A ends nothing, and striking it again does not repeat the note.
    // Both notes end when Tab goes up.
    PressKeys ("a s a");
    EXPECT_THAT (Played(), ElementsAre ("on 60 90", "on 62 90"));
    KeyUp ("Tab");
    EXPECT_THAT (Played(), ElementsAre ("off 62", "off 60"));

    // Neither a plain Tab nor closing and reopening the window with ctrl+k ends the latched note.
    // Escape does, and closes the window as well.
    PressKeys ("shift+Tab d Tab ctrl+k ctrl+k");
    EXPECT_THAT (Played(), ElementsAre ("on 64 90"));
    PressKey ("Escape");
    EXPECT_THAT (Played(), ElementsAre ("off 64"));
    EXPECT_FALSE (gui().IsMTKShown());
}

TEST_F (QwertyKeyboard, ResetUndoesEverySetting)
{
    Drag (Part ("velocitySlider"), { 100, 0 });
    // An octave and a white key up turn A from 60 into 74, and the 9 sends modulation 127. With
    // sustain on, note 74 stays until the reset, which also returns the modulation to 0. The
    // second A then plays 60 at velocity 90 again.
    PressKeys ("x v 9");
    Click (Part ("sustainButton"));
    PressKey ("a");
    Click (Part ("resetButton"));
    PressKey ("a");
    EXPECT_THAT (Played(), ElementsAre ("b0 01 7f", "on 74 127", "b0 01 00", "off 74", "on 60 90", "off 60"));
}

TEST_F (QwertyKeyboard, NoNoteOrBendHangsWhenKeysCanNoLongerBeHeard)
{
    juce::TextEditor field;
    field.setSize (50, 20);
    gui().addAndMakeVisible (field);

    const std::pair<const char*, std::function<void()>> interruptions[] = {
        { "hidden", [this] { gui().ShowMTK (false); } },
        { "closed", [this] { Click (*FindWidget<juce::Button> (frame())); } },
        { "modal dialog", [this] { gui().DoMsgBox ("box", "Title", "Text", {}); } },
        { "preset list", [this] { gui().sendActionMessage ("preset-drop-showing"); } },
        { "text field", [&] { field.grabKeyboardFocus(); } },
        { "another application", [] { juce::Component::unfocusAllComponents(); } }
    };

    for (const auto& [name, interrupt] : interruptions)
    {
        SCOPED_TRACE (name);
        {
            // All three keys are still held down during the interruption, so the note's end and
            // the return to the centre cannot come from letting go.
            const HeldKey sustain ("Tab"), bend ("minus"), note ("a");
            ASSERT_TRUE (BendReaches (0));
            interrupt();
            ASSERT_TRUE (BendReaches (centre));
            EXPECT_THAT (Played(), ElementsAre ("on 60 90", "off 60"));
        }

        // Clears away whatever the interruption left behind. The window has to be hidden first,
        // since ctrl+k toggles it and would otherwise close it.
        gui().ShowMTK (false);
        SafeDialogManager::get()->CloseModalDialogs();
        DeliverMessages();
        gui().grabKeyboardFocus();
        PressKey ("ctrl+k");
        ASSERT_TRUE (window().isShowing());
    }

    const HeldKey note ("a");
    // The key goes down at 60 and the transposition changes under it, so the end must still name
    // 60. Further messages at the new pitch are allowed.
    Click (Part ("Octave Up"));
    EXPECT_THAT (Played(), testing::IsSupersetOf ({ "on 60 90", "off 60" }));
}

TEST_F (QwertyKeyboard, ItComesBackWhereItWasLeftAndPlaysAgain)
{
    Drag ({ frame(), { 100, 10 } }, { -30, 40 });
    Drag ({ frame(), { frame().getWidth() - 2, 80 } }, { -300, 0 });
    const auto bounds = window().getScreenBounds();
    EXPECT_EQ (bounds.withZeroOrigin(), juce::Rectangle (400, 115));

    // Of the letters typed from here on, only F may sound: A falls while the window is closed, S
    // while it steps aside for the preset list, D while a message box is open. Escape closes that
    // box and not the window.
    PressKeys ("ctrl+k a ctrl+k");
    gui().sendActionMessage ("preset-drop-showing");
    DeliverMessages();
    PressKey ("s");
    // IsMTKShown() is the user's wish, isShowing() the actual state. The two differ while the
    // window steps aside.
    EXPECT_TRUE (gui().IsMTKShown() && ! window().isShowing());

    gui().sendActionMessage ("preset-drop-hiding");
    gui().DoMsgBox ("box", "Title", "Text", {});
    DeliverMessages();
    PressKeys ("d Escape");
    DeliverMessages();
    PressKey ("f");
    EXPECT_THAT (Played(), ElementsAre ("on 65 90", "off 65"));
    EXPECT_EQ (window().getScreenBounds(), bounds);

    Click (Part ("tabButtonClose"));
    EXPECT_EQ (view().getWidth(), 334);
    window().setSize (1410, 115);
    window().setSize (400, 115);
    EXPECT_EQ (view().getViewPositionX(), 0);
}

TEST_F (QwertyKeyboard, ItsKeyClosesItForGoodAlsoWhileItStepsAside)
{
    gui().sendActionMessage ("preset-drop-showing");
    DeliverMessages();
    ASSERT_FALSE (window().isShowing());
    PressKey ("ctrl+k");
    EXPECT_FALSE (gui().IsMTKShown());

    gui().sendActionMessage ("preset-drop-hiding");
    DeliverMessages();
    EXPECT_FALSE (window().isShowing()) << "the browser's closing brings back no window that was closed";

    // The key comes before the news that the browser has closed, which would have brought the window back.
    PressKey ("ctrl+k");
    gui().sendActionMessage ("preset-drop-showing");
    DeliverMessages();
    gui().sendActionMessage ("preset-drop-hiding");
    // Passing false runs the command at once, whereas the action message just sent still waits in
    // the queue. That puts the closing first, and the late message must not undo it.
    gui().commandManager.invokeDirectly (0x700D, false);
    DeliverMessages();
    EXPECT_FALSE (gui().IsMTKShown() || window().isShowing());
}
