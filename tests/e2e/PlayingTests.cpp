#include "InstanceTest.h"
#include "RealApplication.h"

#include "keyboards/PSKeyboard.h"

namespace
{
bool SoundsNote (int note)
{
    const auto hertz = juce::MidiMessage::getMidiNoteInHertz (note);

    return WaitUntil (
        [&]
        {
            const auto audio = DummySoundCard::Record();
            return FirstSound (audio) >= 0
                   && std::abs (PitchOf (audio, DummySoundCard::sampleRate) / hertz - 1.0) < 0.02;
        });
}

/** Where the demo's panel has the key, in fractions of the window's width. */
juce::Point<float> FindPanelKey (int note)
{
    Instance instance;
    instance.StartDemo();

    const auto& keys = instance.ControlNamed<PSKeyboard> ("Keys").keyboardComponent;
    const auto front = keys.GetKeyRectangle (note).getRelativePoint (0.5f, 0.85f);
    return instance.editor().getLocalPoint (&keys, front) / (float) instance.editor().getWidth();
}

/** Holds the key down until the note sounds: the first press may come before the window that takes it has the focus. */
bool SoundsWhileHeld (const RealApplication& app, const char* key, int note)
{
    const auto hertz = juce::MidiMessage::getMidiNoteInHertz (note);

    return WaitUntil (
        [&]
        {
            app.Do (juce::String ("keydown ") + key);
            const auto audio = DummySoundCard::Record();

            if (FirstSound (audio) >= 0 && std::abs (PitchOf (audio, DummySoundCard::sampleRate) / hertz - 1.0) < 0.02)
                return true;

            app.Do (juce::String ("keyup ") + key);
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
    app.Do (juce::String::formatted ("mousemove %d %d mousedown 1", key.x, key.y));
    EXPECT_TRUE (SoundsNote (62));
    app.Do ("mouseup 1");
    EXPECT_TRUE (FallsSilent());

    app.Do ("key ctrl+k");
    EXPECT_TRUE (SoundsWhileHeld (app, "h", 69));
    app.Do ("keyup h key z keydown h");
    EXPECT_TRUE (SoundsNote (57));
    app.Do ("key Escape");
    EXPECT_TRUE (FallsSilent());
    app.Do ("keyup h");
}
