// A new user's ways through the real application: the process as it is shipped, on a dummy sound card, driven
// with the window system's own input, and heard through what the card plays.

#include "InstanceTest.h"
#include "RealApplication.h"

#include "keyboards/PSKeyboard.h"
#include "mapping/PSTabPages.h"
#include "mapping/TabbedPanel.h"
#include "presets/PresetManager.h"
#include "presets/SavePresetWindow.h"
#include "settings/PSPreferencePanel.h"
#include "toolbar/PSToolbar.h"
#include "toolbar/ToolbarItemIDs.h"

namespace
{
constexpr int middleD = 62;

/** Where the things that a user reaches for are, in the editor's own pixels at 100 % and without the side panel. */
struct Layout
{
    juce::Rectangle<int> editor;
    juce::Point<int> key, hold, volume, addDrive, jackEnv, jackPitch;
    juce::Point<int> presetDisplay, favourite, firstPreset, settings, interfacePage, wheelSetting, mpeSetting;
    juce::Point<int> learn, presetName;
};

/** The first showing component under the root that fits. */
juce::Component* FindShowing (juce::Component& root, const std::function<bool (juce::Component&)>& fits)
{
    for (auto* child : root.getChildren())
    {
        if (! child->isShowing())
            continue;

        if (fits (*child))
            return child;

        if (auto* found = FindShowing (*child, fits))
            return found;
    }

    return nullptr;
}

bool Reads (juce::Component& component, const juce::String& text)
{
    const auto* button = dynamic_cast<juce::Button*> (&component);
    return component.getName() == text || (button != nullptr && button->getButtonText() == text);
}

Layout FindLayout (const ProductIdentity& identity)
{
    const TemporaryFolders folders;
    Instance instance;
    instance.identity = identity;
    instance.StartDemo();

    auto& editor = instance.editor();
    const auto centre = [&] (const juce::Component& part)
    { return editor.getLocalPoint (&part, part.getLocalBounds().getCentre()); };
    const auto displayed = [&] (const juce::String& text) -> juce::Component&
    {
        juce::Component* found = nullptr;
        instance.panel().ForEachControl (
            [&] (PSComponent& control) { found = control.GetDisplayName() == text ? control.GetComponent() : found; });
        return *found;
    };
    const auto toolbarItem = [&] (int id) -> juce::Component&
    {
        auto& toolbar = *instance.gui().toolbar;

        for (int i = 0; i < toolbar.getNumItems(); ++i)
            if (toolbar.getItemId (i) == id)
                return *toolbar.getItemComponent (i);

        return toolbar;
    };

    Layout layout;
    layout.editor = editor.getLocalBounds();

    const auto& keys = instance.ControlNamed<PSKeyboard> ("Keys").keyboardComponent;
    layout.key = editor.getLocalPoint (&keys, keys.GetKeyRectangle (middleD).getRelativePoint (0.5f, 0.85f).toInt());
    layout.hold = centre (instance.ControlNamed ("Hold"));
    layout.volume = centre (instance.ControlNamed ("Volume"));
    layout.addDrive = centre (displayed ("+ Drive"));

    if (identity.features.cables)
    {
        layout.jackEnv = centre (instance.ControlNamed ("Env"));
        layout.jackPitch = centre (instance.ControlNamed ("Pitch"));
    }

    auto& display = toolbarItem (ToolbarItemIDs::presetDisplay);
    layout.presetDisplay = centre (display);
    layout.favourite = centre (*FindShowing (display, [] (auto& part) { return part.getName() == "fav"; }));
    layout.settings = centre (toolbarItem (ToolbarItemIDs::settings));

    // The browser's first row, under the toolbar beside its lists of collections and categories.
    layout.firstPreset = { display.getX() + 200, display.getBottom() + 12 };

    auto& gui = instance.gui();
    const auto shown = [&] (const juce::String& text)
    { return FindShowing (gui, [&] (auto& part) { return Reads (part, text); }); };

    gui.presetManager->DoSaveWindow();
    DeliverMessages();
    layout.presetName = centre (gui.presetManager->saveWindow->nameEditor);

    gui.prefsPanel->Show();
    auto* interfacePage = shown ("Interface");
    layout.interfacePage = centre (*interfacePage);
    dynamic_cast<juce::Button&> (*interfacePage).triggerClick();
    DeliverMessages();
    layout.wheelSetting = centre (*shown ("The mouse wheel adjusts controls"));

    if (auto* mpe = shown ("MPE Mode"))
        layout.mpeSetting = centre (*mpe);

    gui.ShowTabWindow (true, PSTabPages::midi, false);
    gui.resized();
    layout.learn = centre (*FindShowing (*gui.sidePanel, [] (auto& part) { return Reads (part, "MIDI Learn"); }));
    return layout;
}

/** Level of what the card plays, over a second. */
float LevelOf (const juce::AudioBuffer<float>& audio)
{
    return audio.getNumSamples() > 0 ? audio.getRMSLevel (0, 0, audio.getNumSamples()) : 0.0f;
}

bool AtPitch (const juce::AudioBuffer<float>& audio, int note)
{
    return FirstSound (audio) >= 0
           && std::abs (PitchOf (audio, DummySoundCard::sampleRate) / juce::MidiMessage::getMidiNoteInHertz (note)
                        - 1.0)
                  < 0.02;
}

bool SoundsAt (int note)
{
    return WaitUntil ([&] { return AtPitch (DummySoundCard::Record(), note); });
}

bool SoundsAbove (int note)
{
    const auto hertz = juce::MidiMessage::getMidiNoteInHertz (note);
    return WaitUntil ([&] { return PitchOf (DummySoundCard::Record(), DummySoundCard::sampleRate) > hertz; });
}

bool FallsSilent()
{
    return WaitUntil ([] { return FirstSound (DummySoundCard::Record()) < 0; });
}

/** The user at the real application: points given in the editor's pixels at 100 % land where the window shows them. */
class User
{
public:
    User (const RealApplication& application, const Layout& places) : app (application), layout (places) {}

    /** A point of the toolbar, the side panel or a dialog, which stay where they are when the side panel opens. */
    juce::Point<int> Fixed (juce::Point<int> local) const
    {
        const auto bounds = app.GetBounds();
        return bounds.getPosition() + (local.toDouble() * ZoomOf (bounds)).roundToInt();
    }

    /** A point of the module's panel, which moves aside for the side panel. */
    juce::Point<int> OnPanel (juce::Point<int> local) const
    {
        const auto bounds = app.GetBounds();
        const auto aside = juce::Point<int> (HasSidePanel (bounds) ? sidePanelWidth : 0, 0);
        return bounds.getPosition() + ((local + aside).toDouble() * ZoomOf (bounds)).roundToInt();
    }

    bool HasSidePanel() const { return HasSidePanel (app.GetBounds()); }

    /** Presses until the card plays what is expected, and keeps the button down: the first press after a start may come
        before the window takes it. */
    bool PressUntil (juce::Point<int> screen, const std::function<bool (const juce::AudioBuffer<float>&)>& heard) const
    {
        return WaitUntil (
            [&]
            {
                Hold (screen);

                if (heard (DummySoundCard::Record()))
                    return true;

                app.Do ("mouseup 1");
                return false;
            });
    }

    bool PressUntilItSounds (juce::Point<int> screen, int note) const
    {
        return PressUntil (screen, [note] (const auto& audio) { return AtPitch (audio, note); });
    }

    void Click (juce::Point<int> screen) const
    {
        app.Do (juce::String::formatted ("mousemove %d %d click 1", screen.x, screen.y));
    }

    void Hold (juce::Point<int> screen) const
    {
        app.Do (juce::String::formatted ("mousemove %d %d mousedown 1", screen.x, screen.y));
    }

    void Drag (juce::Point<int> screen, juce::Point<int> by) const
    {
        juce::String moves;

        for (int step = 1; step <= 8; ++step)
            moves << juce::String::formatted (" mousemove %d %d", screen.x + by.x * step / 8,
                                              screen.y + by.y * step / 8);

        app.Do (juce::String::formatted ("mousemove %d %d mousedown 1", screen.x, screen.y) + moves + " mouseup 1");
    }

    // The side panel widens the window and leaves its height alone, so the height tells the zoom.
    static constexpr int sidePanelWidth = 390;

    double ZoomOf (juce::Rectangle<int> bounds) const
    {
        return (double) bounds.getHeight() / layout.editor.getHeight();
    }

    bool HasSidePanel (juce::Rectangle<int> bounds) const
    {
        return bounds.getWidth() > layout.editor.getWidth() * ZoomOf (bounds) + sidePanelWidth / 2;
    }

    const RealApplication& app;
    const Layout& layout;
};

/** The demo with its factory collection, as a user who has it installed finds it. */
void InstallDemoWithPresets()
{
    Instance::InstallDemo();
    BuiltFile ("demo/presets/Demo")
        .copyDirectoryTo (Instance::GetModuleFile().getParentDirectory().getSiblingFile ("Factory Presets/Demo"));
}

juce::File UserPresets()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("NBVEX_USER_ROOT", {}))
        .getChildFile ("TamselAudio/NB-VEX/Presets/User Presets");
}

juce::String SettingsText()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("NBVEX_USER_ROOT", {}))
        .getChildFile ("TamselAudio/NB-VEX/Settings/NB-VEX.settings")
        .loadFileAsString();
}
}

TEST (Journeys, APlayerEditsUndoesLearnsAKeyAddsAnEffectSavesAndFindsItAllAgainAfterARestart)
{
    const auto layout = FindLayout (ProductIdentity::Instrument());
    const TemporaryFolders folders;
    const DummySoundCard card;
    Instance::InstallDemo();

    float playing = 0.0f;
    {
        RealApplication app;
        ASSERT_TRUE (app.HasWindow()) << app.GetOutput();
        const User user (app, layout);

        ASSERT_TRUE (user.PressUntilItSounds (user.OnPanel (layout.key), middleD)) << app.GetOutput();
        app.Do ("mouseup 1");

        // Hold keeps the note going while the mouse does other things.
        user.Click (user.OnPanel (layout.hold));
        user.Click (user.OnPanel (layout.key));
        ASSERT_TRUE (SoundsAt (middleD));
        playing = LevelOf (DummySoundCard::Record());

        user.Drag (user.OnPanel (layout.volume), { 0, 200 });
        EXPECT_TRUE (WaitUntil ([&] { return LevelOf (DummySoundCard::Record()) < playing / 4; }));
        app.Do ("key ctrl+z");
        EXPECT_TRUE (WaitUntil ([&] { return std::abs (LevelOf (DummySoundCard::Record()) / playing - 1.0f) < 0.2f; }));

        // A key learned for the volume: held, the note sounds; let go, it falls silent.
        app.Do ("key ctrl+2");
        ASSERT_TRUE (WaitUntil ([&] { return user.HasSidePanel(); }));
        const auto learn = user.Fixed (layout.learn);
        user.Click (learn);
        user.Click (user.OnPanel (layout.volume));
        app.Do ("key n");
        user.Click (learn);
        app.Do ("keydown n");
        EXPECT_TRUE (SoundsAt (middleD));
        app.Do ("keyup n");
        EXPECT_TRUE (FallsSilent());
        app.Do ("keydown n");
        ASSERT_TRUE (SoundsAt (middleD));
        playing = LevelOf (DummySoundCard::Record());

        // The drive makes the same note louder.
        user.Click (user.OnPanel (layout.addDrive));
        EXPECT_TRUE (WaitUntil ([&] { return LevelOf (DummySoundCard::Record()) > playing * 1.2f; }));
        app.Do ("keyup n");

        app.Do ("key ctrl+s");
        app.Do ("type Journeys");
        user.Click (user.Fixed (layout.presetName));
        app.Do ("type Drive");
        app.Do ("key Return");
        EXPECT_TRUE (
            WaitUntil ([] { return UserPresets().getChildFile ("Journeys/Drive.nbvexpreset").existsAsFile(); }));

        app.Do ("key alt+F4");
        EXPECT_EQ (app.process.WaitForExit(), 0) << app.GetOutput();
    }

    // Back again: the saved sound with its drive, the side panel, and the learned key.
    const RealApplication again;
    ASSERT_TRUE (again.HasWindow()) << again.GetOutput();
    const User user (again, layout);
    ASSERT_TRUE (WaitUntil ([&] { return user.HasSidePanel(); }));

    // The key is held with the mouse, as the preset brought back whether Hold was on.
    const auto key = user.OnPanel (layout.key);
    again.Do ("keydown n");
    EXPECT_TRUE (user.PressUntilItSounds (key, middleD));
    EXPECT_TRUE (WaitUntil ([&] { return LevelOf (DummySoundCard::Record()) > playing * 1.2f; }));
    again.Do ("keyup n");
    EXPECT_TRUE (FallsSilent());
    again.Do ("mouseup 1");
}

TEST (Journeys, QuittingAsksBeforeItLosesAnEditThatCannotBeKeptAndOtherwiseTheEditComesBack)
{
    const auto layout = FindLayout (ProductIdentity::Instrument());
    const TemporaryFolders folders;
    const DummySoundCard card;
    Instance::InstallDemo();
    const auto lastSession = folders / "user/TamselAudio/NB-VEX/Cache/LastSession.preset";
    const auto asked = []
    {
        juce::StringArray lines;
        lines.addLines (LogText());
        return std::count_if (lines.begin(), lines.end(),
                              [] (const auto& line) { return line.contains ("Asking before quitting"); });
    };
    {
        RealApplication app;
        ASSERT_TRUE (app.HasWindow()) << app.GetOutput();
        const User user (app, layout);
        ASSERT_TRUE (user.PressUntilItSounds (user.OnPanel (layout.key), middleD)) << app.GetOutput();
        app.Do ("mouseup 1");
        user.Drag (user.OnPanel (layout.volume), { 0, 60 });

        // A folder where the edit would be written aside: even an administrator cannot write there.
        ASSERT_TRUE (lastSession.createDirectory());
        app.Do ("key alt+F4");
        ASSERT_TRUE (WaitUntil ([&] { return asked() == 1; })) << app.GetOutput();

        // No stays; and while the question holds, the application is still there to be asked again.
        app.Do ("key n");
        app.Do ("key alt+F4");
        ASSERT_TRUE (WaitUntil ([&] { return asked() == 2; })) << app.GetOutput();
        app.Do ("key n");

        ASSERT_TRUE (lastSession.deleteRecursively());
        app.Do ("key alt+F4");
        EXPECT_EQ (app.process.WaitForExit(), 0) << app.GetOutput();
    }

    EXPECT_EQ (asked(), 2);
    EXPECT_TRUE (lastSession.existsAsFile());
    EXPECT_TRUE (SettingsText().contains (lastSession.getFullPathName()));

    // A last session that cannot be read is kept aside before anything is written in its place.
    WriteFile (lastSession, "\x01cut");
    RealApplication again;
    ASSERT_TRUE (again.HasWindow()) << again.GetOutput();
    const auto kept = [&]
    { return lastSession.getParentDirectory().findChildFiles (juce::File::findFiles, false, "LastSession.preset (*"); };
    ASSERT_TRUE (WaitUntil ([&] { return kept().size() == 1; })) << again.GetOutput();
    EXPECT_EQ (BytesOf (kept()[0]), Bytes ("\x01cut"));
}

TEST (Journeys, APlayerFindsAPresetStarsItZoomsChangesASettingAndComesBackToAllOfIt)
{
    const auto layout = FindLayout (ProductIdentity::Instrument());
    const TemporaryFolders folders;
    const DummySoundCard card;
    InstallDemoWithPresets();
    juce::Rectangle<int> zoomed;
    {
        RealApplication app;
        ASSERT_TRUE (app.HasWindow()) << app.GetOutput();
        const User user (app, layout);

        const auto key = user.OnPanel (layout.key);
        ASSERT_TRUE (user.PressUntilItSounds (key, middleD));
        app.Do ("mouseup 1");

        // Found by a word of its name, "Soft Whistle" plays an octave up. Keys typed while the browser is still opening
        // can miss its search box, so the search is tried again.
        ASSERT_TRUE (WaitUntil (
            [&]
            {
                user.Click (user.Fixed (layout.presetDisplay));
                app.Do ("key ctrl+a type whistle");
                user.Click (user.Fixed (layout.firstPreset));
                return WaitUntil ([] { return LogText().contains ("Soft Whistle.nbvexpreset"); }, 3000);
            },
            60000));
        // The browser may still be closing over the panel when the key is first pressed.
        EXPECT_TRUE (user.PressUntilItSounds (key, middleD + 12));
        app.Do ("mouseup 1");

        user.Click (user.Fixed (layout.favourite));
        EXPECT_TRUE (WaitUntil (
            [] {
                return UserPresets()
                    .getSiblingFile ("Favorites-And-Recents.xml")
                    .loadFileAsString()
                    .contains ("Soft Whistle\"");
            }));

        // Steps of ten percent, each pressed again if the window has not grown.
        const auto widest = juce::roundToInt (layout.editor.getWidth() * 1.5);
        ASSERT_TRUE (WaitUntil (
            [&]
            {
                const auto width = app.GetBounds().getWidth();

                if (width < widest)
                {
                    app.Do ("key ctrl+equal");
                    std::ignore = WaitUntil ([&] { return app.GetBounds().getWidth() != width; }, 3000);
                }

                return app.GetBounds().getWidth() == widest;
            }));
        zoomed = app.GetBounds();

        // The settings' second page: the mouse wheel adjusts controls.
        user.Click (user.Fixed (layout.settings));
        user.Click (user.Fixed (layout.interfacePage));
        user.Click (user.Fixed (layout.wheelSetting));
        app.Do ("key Escape");

        EXPECT_EQ (app.Quit(), 0) << app.GetOutput();
    }

    EXPECT_TRUE (SettingsText().contains ("name=\"bMouseWheelingOverControlsAdjustsValue\" val=\"1\""));

    const RealApplication again;
    ASSERT_TRUE (again.HasWindow()) << again.GetOutput();
    EXPECT_TRUE (WaitUntil ([&] { return again.GetBounds().getWidth() == zoomed.getWidth(); }));

    const User user (again, layout);
    const auto key = user.OnPanel (layout.key);
    EXPECT_TRUE (user.PressUntilItSounds (key, middleD + 12));
    again.Do ("mouseup 1");
}

TEST (Journeys, InTheWorkbenchAPatchedCableMovesThePitchThroughUndoRedoAndARestartAndMPEModeIsKept)
{
    const auto layout = FindLayout (ProductIdentity::Workbench());
    const TemporaryFolders folders;
    const DummySoundCard card;
    Instance::InstallDemo();
    {
        RealApplication app ({}, "nb-vex-workbench");
        ASSERT_TRUE (app.HasWindow()) << app.GetOutput();
        const User user (app, layout);
        ASSERT_TRUE (user.PressUntilItSounds (user.OnPanel (layout.key), middleD));
        app.Do ("mouseup 1");

        user.Click (user.OnPanel (layout.hold));
        user.Click (user.OnPanel (layout.key));
        ASSERT_TRUE (SoundsAt (middleD));

        // The envelope patched into the pitch lifts the held note by most of an octave.
        const auto from = user.OnPanel (layout.jackEnv);
        user.Drag (from, user.OnPanel (layout.jackPitch) - from);
        EXPECT_TRUE (SoundsAbove (middleD + 4));
        app.Do ("key ctrl+z");
        EXPECT_TRUE (SoundsAt (middleD));
        app.Do ("key ctrl+y");
        EXPECT_TRUE (SoundsAbove (middleD + 4));

        // MPE mode, from the settings' second page, with its warning answered.
        user.Click (user.Fixed (layout.settings));
        user.Click (user.Fixed (layout.interfacePage));
        user.Click (user.Fixed (layout.mpeSetting));
        app.Do ("key Return");
        app.Do ("key Escape");

        EXPECT_EQ (app.Quit(), 0) << app.GetOutput();
    }

    EXPECT_TRUE (SettingsText().contains ("name=\"bMPEMode\" val=\"1\""));

    const RealApplication again ({}, "nb-vex-workbench");
    ASSERT_TRUE (again.HasWindow()) << again.GetOutput();
    const User user (again, layout);
    const auto key = user.OnPanel (layout.key);
    const auto above = juce::MidiMessage::getMidiNoteInHertz (middleD + 4);
    EXPECT_TRUE (
        user.PressUntil (key, [&] (const auto& audio) { return PitchOf (audio, DummySoundCard::sampleRate) > above; }));
    again.Do ("mouseup 1");
}
