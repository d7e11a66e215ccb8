#include "InstanceTest.h"
#include "RealApplication.h"
#include "StandInStore.h"

#include "keyboards/PSKeyboard.h"
#include "online/StoreJson.h"

#include <ModulePacker.h>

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

TEST (Playing, AModuleThatCrashesWhileItIsLinkedGivesWayToTheStoresBuildWhichPlaysWithoutARestart)
{
    const TemporaryFolders folders;
    StandInStore store;
    store.Put (
        { JsonObject (
              { { "id", 1001 }, { "type", "plugins" }, { "build", "plugindatafile" }, { "compatible_build", 2 } }),
          true, BuiltFile ("demo/plugindatafile") });
    store.WriteSettings (folders / "user/TamselAudio/NB-VEX/Settings/NB-VEX.settings");
    ModulePacker().Write (BytesOf (BuiltFile ("crashing-constructor-module.so")), Instance::GetModuleFile());

    const DummySoundCard card;
    RealApplication app ({ "-user", StandInStore::email, "-pass", StandInStore::password });
    ASSERT_TRUE (app.HasWindow()) << app.GetOutput();
    ASSERT_TRUE (WaitUntil ([] { return LogText().contains ("Loaded the module"); })) << app.GetOutput();
    EXPECT_TRUE (LogText().contains ("could not be loaded: its code crashed while it was being linked")) << LogText();

    app.Do ("key Escape key ctrl+k");
    EXPECT_TRUE (SoundsWhileHeld (app, "keydown h", "keyup h", 69));
    app.Do ("keyup h");

    // Nothing of the crash is left to report at the end, not even memory that a jump out of the loader skipped.
    EXPECT_EQ (app.Quit(), 0) << app.GetOutput();
}
