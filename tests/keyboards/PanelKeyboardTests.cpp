/*
 * Checks the on-screen piano that a module creates through host calls: what the module is told,
 * what is painted, and what may happen on which thread. The fixture packs two skins, starts an
 * instance and places one keyboard. Notes then come from the mouse, computer keys, host calls or
 * MIDI buffers, Heard() returns the notifications they caused, and single pixels show which keys
 * are lit. Work begun on another thread shows on the keyboard only after the message loop has run,
 * hence the many waits. The last test leaves the fixture aside and measures the sound of a demo
 * instance.
 */
#include "Audio.h"
#include "InstanceTest.h"

#include "controls/values/PSRangeControl.h"
#include "keyboards/PSKeyboard.h"

using namespace juce::Colours;
using Point = juce::Point<int>;

namespace
{
/** Stands in for a component's cached picture, to learn which of its areas are repainted. */
struct RepaintWatcher final : juce::CachedComponentImage
{
    // Paints nothing: the tests that install a watcher look at the invalidated area alone and
    // never at the picture.
    void paint (juce::Graphics&) override {}
    void releaseResources() override {}
    // Counts as a huge area, so a repaint of the whole component can never pass for the repaint of
    // one key.
    bool invalidateAll() override { return invalidate ({ 10000, 10000 }); }

    // JUCE ignores an empty rectangle in a union, so after a reset the first area is taken over
    // exactly. Returning false tells JUCE that the repaint need not travel on to the parent.
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        dirty = dirty.getUnion (area);
        return false;
    }

    juce::Rectangle<int> dirty;
};

/** The octave from note 60, with white keys of 20 by 100 pixels. */
class PanelKeyboards : public InstanceTest
{
protected:
    void SetUp() override
    {
        for (const auto& [name, colour] : { std::pair ("red", red), { "green", lime }, { "blue", blue } })
            packer.AddResource ("image", name, Png (20, 100, colour));

        // A white key width of 10, and opaque yellow for white keys that are drawn without
        // pictures. Yellow in a snapshot therefore means that the skin's pictures were not used.
        juce::String sections = R"(<Shapes><whiteKeyWidth wkwidth="10"/></Shapes>
            <ColorsOnlyUsedInColorOnlyMode><whiteNotecolor wncolor="ffffff00"/></ColorsOnlyUsedInColorOnlyMode>)";

        for (const juce::String key : { "C", "D", "E", "F", "G", "A", "B" })
            sections += "<" + key + R"(><normal image="red"/><pushed image="green"/></)" + key + ">";

        // The two skins differ only in the picture for the top C, which "partial" lacks. That one
        // gap must be enough to make the keyboard give up pictures altogether.
        packer.AddSkin ("keyboard", "partial", "<skin>" + sections + "</skin>");
        packer.AddSkin ("keyboard", "full", "<skin>" + sections + R"(<topC><normal image="blue"/></topC></skin>)");

        Start();
        handle = host().ModuleKeyboard_CreateKeyboardGUIObject (&object, 7);
        host().ModuleKeyboard_SetKeyRange (handle, 60, 72);
        host().ModuleKeyboard_SetKeySizes (handle, 20.0f, 0.7f, 0.7f);
        host().ModuleKeyboard_SetKeyboardColors (handle, white, black, black, {}, {}, black, white, grey, white, {});
        // From 60 to 72 there are eight white keys, which at 20 pixels each fill the width of 160.
        // Hence x 10 lies on note 60, x 30 on 62 and x 50 on 64.
        Place (handle, { 20, 20, 160, 100 });
    }

    PSKeyboard& keyboard() { return ControlOf<PSKeyboard> (object); }
    // Row 90 lies in front of the black keys, so only white keys are seen here, and white is the
    // colour they were given for rest.
    bool IsLit (int x) { return PixelOf (keyboard(), x, 90) != white; }

    /** Since the last time, as "code note" or "code note velocity channel". */
    std::vector<juce::String> Heard()
    {
        // The user's own playing arrives as 39 for a key going down and 40 for its end, with the
        // note alone. Notes from the module or from MIDI arrive as 41 and 42 and add velocity and
        // channel. The velocity is a whole number there, so 0.5 reads as 0: note 60 on channel 1
        // gives "41 60 0 1".
        std::vector<juce::String> texts;

        for (const auto& message : instrument().messages.Take())
            if (message.control == &object)
                texts.push_back (juce::String::formatted (
                    message.code > ModuleNotifications::keyboardNoteOff ? "%d %d %d %d" : "%d %d", message.code,
                    (int) message.a, message.b, message.c));

        return texts;
    }

    Recording<ModuleKeyboard>& object = NewObject<ModuleKeyboard> ("Keys");
    Handle handle = 0;
};
}

TEST_F (PanelKeyboards, AGlissandoInEachOrientationEndsEachNoteBeforeTheNextAndTheLastOutside)
{
    // Translates a place on the keys into component coordinates: "along" runs from the low to the
    // high notes, "depth" from the back of the keys to their front edge. The place (18, 85)
    // becomes (18, 85), (15, 18) and (85, 142) in the three layouts.
    const std::pair<KeyboardOrientation, Point (*) (int along, int depth)> layouts[] = {
        { KeyboardOrientation::horizontal, [] (int along, int depth) { return Point (along, depth); } },
        { KeyboardOrientation::verticalFacingLeft, [] (int along, int depth) { return Point (100 - depth, along); } },
        { KeyboardOrientation::verticalFacingRight, [] (int along, int depth) { return Point (depth, 160 - along); } }
    };

    for (const auto& [orientation, at] : layouts)
    {
        const bool horizontal = orientation == KeyboardOrientation::horizontal;
        host().ModuleKeyboard_SetOrientation (handle, orientation);
        host().ModuleComponent_SetSize (handle, horizontal ? 160 : 100, horizontal ? 100 : 160);

        // At along 18, depth 85 is the front of white key 60, while depth 30 is on black key 61.
        // Leaving the component with the button held does not end note 64; its end is reported
        // with the release out there.
        Press ({ keyboard(), at (18, 85) });
        MoveTo ({ keyboard(), at (18, 30) });
        MoveTo ({ keyboard(), at (50, 85) });
        MoveTo ({ keyboard(), { 300, 300 } });
        EXPECT_THAT (Heard(), ElementsAre ("39 60", "40 60", "39 61", "40 61", "39 64"));
        Release();
        EXPECT_THAT (Heard(), ElementsAre ("40 64"));

        // Both ends belong to the range: notes 62 to 64 cover 20 to 60 along the keys, so 18 and
        // 62 stay clear while 22 and 58 are tinted.
        host().ModuleKeyboard_ShowRangeOverlay ((int) handle, 62, 64, 255, 0, 0, 255);
        // A structured binding cannot be captured by name in C++17, hence the copy "at = at".
        const auto tinted = [&, at = at] (int along)
        { return PixelOf (keyboard(), at (along, 90).x, at (along, 90).y) == red; };
        EXPECT_THAT ((std::array { tinted (18), tinted (22), tinted (58), tinted (62) }),
                     ElementsAre (false, true, true, false));

        // A range that reaches beyond the MIDI notes is not cut to fit; it removes the tint.
        host().ModuleKeyboard_ShowRangeOverlay ((int) handle, -5, 300, 255, 0, 0, 255);
        EXPECT_EQ (CountPixels (Snapshot (keyboard()), red), 0);
    }
}

TEST_F (PanelKeyboards, WhateverTakesAHeldKeyAwayReportsItsEnd)
{
    const std::function<void()> changes[] = { [this] { gui().grabKeyboardFocus(); },
                                              [this] { host().ModuleKeyboard_SetKeyPressBaseOctave (handle, 4); },
                                              [this] { host().ModuleKeyboard_RemoveKeyPressForNote (handle, 2); },
                                              [this] { host().ModuleKeyboard_SetMidiChannel (handle, 20); } };

    for (const auto& change : changes)
    {
        // Both settings are renewed in each round, because the changes overwrite the octave or
        // remove the key. Octave 5 and offset 2 make Q play 5 * 12 + 2 = 62.
        host().ModuleKeyboard_SetKeyPressBaseOctave (handle, 5);
        host().ModuleKeyboard_SetKeyPressForNote (handle, 'Q', 2);
        Click ({ keyboard(), { 5, 90 } });

        // The key stays down until the end of the round, so the "40 62" expected below must come
        // from the change and not from letting go.
        const HeldKey key ("q");
        change();
        EXPECT_THAT (Heard(), ElementsAre ("39 60", "40 60", "39 62", "40 62")) << &change - changes;
    }

    Press ({ keyboard(), { 5, 90 } });
    host().ModuleKeyboard_SetNoteOff (handle, 16, 60, 0.0f);
    DeliverMessages();
    gui().grabKeyboardFocus();
    EXPECT_THAT (Heard(), ElementsAre ("39 60", "42 60 0 16", "40 60"))
        << "the module's note-off does not hide the user's";
    Release();
}

TEST_F (PanelKeyboards, MidiFromTheAudioThreadLightsKeysWithoutAllocatingOrWaitingForTheModule)
{
    const auto feed = [this] (const juce::MidiBuffer& midi)
    {
        // The count is taken inside the other thread and around the host call alone, so the cost
        // of starting the thread is left out.
        int allocations = 0;
        OnOtherThread (
            [&] { allocations = CountAllocations ([&] { host().ModuleKeyboard_ProcessMidiBuffer (handle, &midi); }); });
        return allocations;
    };

    juce::MidiBuffer chord;

    // Note 30 lies below the keyboard's range and must neither light a key nor be reported.
    for (const int note : { 30, 60, 64 })
        chord.addEvent (juce::MidiMessage::noteOn (2, note, 1.0f), 0);

    feed (chord);
    // The audio thread only leaves the news behind. The key lights up later, once WaitUntil lets
    // messages through.
    EXPECT_FALSE (IsLit (10));
    ASSERT_TRUE (WaitUntil ([this] { return IsLit (10) && IsLit (50); }));
    EXPECT_THAT (Heard(), ElementsAre ("41 60 1 2", "41 64 1 2"));

    // This would wait for ever if the module were called under a lock that the audio thread needs.
    instrument().onMessage = [this] (auto&, void*)
    {
        // Channel 9 has no notes here, so the call goes through the keyboard's state without
        // ending those on channel 2 that are still being watched.
        OnOtherThread ([this] { host().ModuleKeyboard_SetAllNotesOff (handle, 9); });
        return 0;
    };

    // The byte 0x91 is a note-on for channel 2, and velocity 0 makes it a note-off by the rules of
    // MIDI, so the module hears 42.
    EXPECT_EQ (feed (MidiAt (0, juce::MidiMessage (0x91, 60, 0))), 0);
    ASSERT_TRUE (WaitUntil ([this] { return ! host().ModuleKeyboard_IsNoteOn (handle, 2, 60); }));
    EXPECT_THAT (Heard(), ElementsAre ("42 60 0 2"));
    EXPECT_FALSE (IsLit (10));
}

TEST_F (PanelKeyboards, NoKeyStaysLitAfterAllNotesOffOrForAChannelThatDoesNotExist)
{
    host().ModuleKeyboard_SetNoteOn (handle, 1, 60, 0.5f);
    // MIDI has 16 channels. The module is still told about channel 40, but no key may light up,
    // since nothing would put it out again.
    host().ModuleKeyboard_SetNoteOn (handle, 40, 62, 0.5f);
    DeliverMessages();
    EXPECT_TRUE (IsLit (10));
    EXPECT_FALSE (IsLit (30));

    // Channel 0 stands for all channels, as the notes on 1 and 3 both go. Note 64 is switched off
    // before its messages are delivered, so the module never hears of it, while 60 had been
    // reported and gets its end.
    host().ModuleKeyboard_SetNoteOn (handle, 3, 64, 0.5f);
    OnOtherThread ([this] { host().ModuleKeyboard_SetAllNotesOff (handle, 0); });
    DeliverMessages();
    EXPECT_THAT (Heard(), ElementsAre ("41 60 0 1", "41 62 0 40", "40 60"));
    EXPECT_FALSE (IsLit (10) || IsLit (50));

    // The keyboard also takes a normalised value as a note: half of 127 is 63.5, which arrives as
    // note 63.
    keyboard().thread_safe_SetComponentNormalizedValue (0.5, true, true, false, false);
    DeliverMessages();
    EXPECT_THAT (Heard(), ElementsAre ("41 63 1 1"));
}

TEST_F (PanelKeyboards, AChangedKeyRepaintsOnlyItselfFromAnyThread)
{
    // The component takes ownership of the watcher, so the raw pointer is good only as long as the
    // keyboard keeps this cached image.
    auto* watcher = new RepaintWatcher();
    keyboard().setCachedComponentImage (watcher);
    const juce::Rectangle key (40, 0, 20, 100);

    watcher->dirty = {};
    host().ModuleKeyboard_SetNoteOn (handle, 1, 64, 1.0f);
    DeliverMessages();
    EXPECT_EQ (std::exchange (watcher->dirty, {}), key);

    // From another thread nothing may be invalidated directly. The area stays empty until the
    // message loop runs, and then it is again the one key.
    OnOtherThread ([this] { host().ModuleKeyboard_SetAllNotesOff (handle, 1); });
    EXPECT_TRUE (watcher->dirty.isEmpty());
    EXPECT_TRUE (WaitUntil ([&] { return watcher->dirty == key; }));
}

TEST_F (PanelKeyboards, OnlyASkinWithEveryWhiteKeyDrawsPictures)
{
    // With the skin's key width of 10, x 5 is note 60, x 15 is 62 and x 75 is the eighth white
    // key, 72. Note 62 is held, so the full skin shows red, the pushed lime and the top C's blue.
    const auto keyColours = [this] {
        return std::array { PixelOf (keyboard(), 5, 90), PixelOf (keyboard(), 15, 90), PixelOf (keyboard(), 75, 90) };
    };

    host().ModuleKeyboard_SetNoteOn (handle, 1, 62, 1.0f);
    host().ModuleComponent_SetSkin (handle, "full");
    DeliverMessages();
    EXPECT_THAT (keyColours(), ElementsAre (red, lime, blue));

    host().ModuleComponent_SetVisible (handle, false);
    EXPECT_THAT (keyColours(), testing::Each (yellow)) << "the pictures are given up";
    host().ModuleComponent_SetVisible (handle, true);
    EXPECT_THAT (keyColours(), ElementsAre (red, lime, blue));

    host().ModuleComponent_SetSkin (handle, "partial");
    EXPECT_THAT (keyColours(), testing::Each (yellow));
}

TEST_F (PanelKeyboards, TheButtonsScrollByOctavesAsFarAsTheLastKey)
{
    // Clicks the scroll button, then the key that has come to lie at x 16, and returns the last
    // message, which names that key. The second click has to hit a key, as back() needs a message.
    const auto scrollAndPlay = [this] (int buttonX)
    {
        Click ({ keyboard(), { buttonX, 50 } });
        Click ({ keyboard(), { 16, 90 } });
        return Heard().back();
    };

    // The second step right gets no further than 76, from where eight white keys end exactly at
    // 88. The step left then goes to 72, the C below, and not a full twelve notes down.
    host().ModuleKeyboard_SetKeyRange (handle, 48, 88);
    EXPECT_EQ (scrollAndPlay (155), "40 72");
    EXPECT_EQ (scrollAndPlay (155), "40 76");
    EXPECT_EQ (scrollAndPlay (5), "40 72");

    host().ModuleKeyboard_SetScrollButtonsVisible (handle, false);
    EXPECT_EQ (scrollAndPlay (155), "40 48");

    // A range that is reversed and beyond both limits still leaves a playable key, note 127.
    host().ModuleKeyboard_SetKeyRange (handle, 200, -5);
    EXPECT_EQ (scrollAndPlay (5), "40 127");
}

TEST_F (PanelKeyboards, ARangeControlLinesItsHandlesUpWithTheKeys)
{
    auto& zone = NewObject<ModuleRangeControl> ("Zone");
    const auto range = host().ModuleRangeControl_CreateRangeControlGUIObject (&zone);
    Place (range, { 20, 130, 160, 20 });
    host().ModuleRangeControl_SetMinMaxRange (range, 60, 72);
    host().ModuleRangeControl_SetHandleFluffSize (range, 0);
    ControlOf<PSRangeControl> (zone).ApplyRange ({ 61, 64 });

    host().ModuleRangeControl_BuildSnapMapFromKeyboard ((int) range, (int) handle);
    // The second handle is no keyboard. The call must leave the positions learnt from the real
    // keyboard just before as they are.
    host().ModuleRangeControl_BuildSnapMapFromKeyboard ((int) range, (int) range);

    const auto& control = ControlOf<PSRangeControl> (zone);
    // Control and keyboard share their left edge and width, so positions can be compared directly.
    // Black key 61 begins at 11, inside the first white key, and 64 ends with the third white key
    // at 60.
    EXPECT_EQ (control.GetHandleRectangle (TRangeMouseSpot::leftHandle).getX(), 11);
    EXPECT_EQ (control.GetHandleRectangle (TRangeMouseSpot::rightHandle).getRight(), 60);
}

TEST (DemoKeyboard, AKeyOfThePanelSoundsOnTheFirstSampleAfterItAsANoteByMidiDoesAlsoAfterASilence)
{
    // Declared before the instance so that the folders outlive it.
    const TemporaryFolders folders;
    Instance demo;
    demo.StartDemo();
    const auto& keys = demo.ControlNamed<PSKeyboard> ("Keys").keyboardComponent;
    // At 85 percent of the key's length the spot is in front of the black keys.
    const Spot key { keys, keys.GetKeyRectangle (62).getRelativePoint (0.5f, 0.85f).toInt() };
    const auto restLong = [&] { demo.RunBlock ({}, 4 * 48000); };

    restLong();
    // The yardstick: a note by MIDI at position 0 sounds on the first sample of its block, and a
    // click on the panel must be no later.
    ASSERT_EQ (FirstSound (demo.RunBlock (MidiAt (0, NoteOn (60, 1)))), 0);
    demo.RunBlock (MidiAt (0, juce::MidiMessage::noteOff (1, 60)));

    // However far the silence has come in the stretches that the instrument skips while it rests.
    for (const int samplesBefore : { 1, 5, 13, 20, 31, 32, 47, 63 })
    {
        restLong();
        // A negative result means that the block held no sound, so the instrument really is at
        // rest before the press.
        ASSERT_LT (FirstSound (demo.RunBlock ({}, 4800)), 0);
        // The other runs in this loop, 192000, 4800 and twice 256 samples, are multiples of 64, so
        // this odd stretch is what shifts the press against any such grid.
        demo.RunBlock ({}, samplesBefore);
        Press (key);
        EXPECT_EQ (FirstSound (demo.RunBlock ({}, 256)), 0) << samplesBefore;
        Release();
        demo.RunBlock ({}, 256);
    }
}
