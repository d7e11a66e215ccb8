#include "InstanceTest.h"
#include "RealApplication.h"

#include "keyboards/PSKeyboard.h"

namespace
{
/** Where the demo's panel has the key, in fractions of the window's width. */
juce::Point<float> FindPanelKey (int note)
{
    Instance instance;
    instance.StartDemo();

    const auto& keys = instance.ControlNamed<PSKeyboard> ("Keys").keyboardComponent;
    const auto front = keys.GetKeyRectangle (note).getRelativePoint (0.5f, 0.85f);
    return instance.editor().getLocalPoint (&keys, front) / (float) instance.editor().getWidth();
}

/** Holds the key or button down until the note sounds: the first press may come before the window that takes it has
    the focus, or while a slow build is still busy with its start. */
bool SoundsWhileHeld (const RealApplication& app, const juce::String& press, const juce::String& release, int note)
{
    const auto hertz = juce::MidiMessage::getMidiNoteInHertz (note);

    return WaitUntil (
        [&]
        {
            app.Do (press);
            const auto audio = DummySoundCard::Record();

            if (FirstSound (audio) >= 0 && std::abs (PitchOf (audio, DummySoundCard::sampleRate) / hertz - 1.0) < 0.02)
                return true;

            app.Do (release);
            return false;
        });
}

bool FallsSilent()
{
    return WaitUntil ([] { return FirstSound (DummySoundCard::Record()) < 0; });
}
}

TEST (Playing, TheComputerKeysAndThePanelKeyboardSoundAtTheirPitch)
{
    const TemporaryFolders folders;
    const auto place = FindPanelKey (62);
    const DummySoundCard card;
    const RealApplication app;
    ASSERT_TRUE (app.HasWindow()) << app.GetOutput();

    const auto bounds = app.GetBounds();
    const auto key = bounds.getPosition() + (place * bounds.getWidth()).roundToInt();
    EXPECT_TRUE (
        SoundsWhileHeld (app, juce::String::formatted ("mousemove %d %d mousedown 1", key.x, key.y), "mouseup 1", 62));
    app.Do ("mouseup 1");
    EXPECT_TRUE (FallsSilent());

    app.Do ("key ctrl+k");
    EXPECT_TRUE (SoundsWhileHeld (app, "keydown h", "keyup h", 69));
    app.Do ("keyup h key z");
    EXPECT_TRUE (SoundsWhileHeld (app, "keydown h", "keyup h", 57));
    app.Do ("key Escape");
    EXPECT_TRUE (FallsSilent());
    app.Do ("keyup h");
}
