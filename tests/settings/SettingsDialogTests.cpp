/*
 * Drives the settings dialog as a user would, by clicking, typing and dragging, and checks that
 * its widgets, the stored preferences and the running interface agree. The base fixture opens the
 * dialog from the toolbar and finds pages and widgets by the text they show. Tests that restart
 * read the preferences again afterwards, which shows what was saved. Two derived fixtures put
 * their page registration into onBuild and then call the base SetUp(), so that a module's own
 * pages take part too. Messages are delivered after many of the actions, because part of an
 * action's effect may wait in the message queue.
 */
#include "../toolbar/ToolbarFixture.h"

#include "cables/CableMgr.h"
#include "gui/SafeDialog.h"
#include "settings/PSPreferencePanel.h"
#include "settings/PrefPage.h"
#include "toolbar/CustomToolbarColorPicker.h"

#include <controls/ModuleComponentContainer.h>

namespace
{
// Pages and widgets are looked up by their visible text, so a caption changed in the dialog has to
// be changed in the tests too.
class SettingsDialog : public ToolbarFixture
{
protected:
    // Asks gui() anew on each call, so a test that restarts holds no panel from before the
    // restart.
    PSPreferencePanel& panel() const { return *gui().prefsPanel; }

    void Open()
    {
        ClickItem (ToolbarItemIDs::settings);
        // A failed ASSERT_ leaves this helper but not the test that called it, so the test goes on
        // and reports its own failures as well.
        ASSERT_TRUE (panel().isShowing());
    }

    void ShowPage (const juce::String& title)
    {
        // The title is the text on the button, so under a translation callers pass the translated
        // one.
        ASSERT_TRUE (ClickButton (panel(), title)) << title;
        DeliverMessages();
    }

    juce::ToggleButton& Toggle (const juce::String& text) const
    {
        auto* toggle =
            FindWidget<juce::ToggleButton> (panel(), [&] (auto& button) { return button.getButtonText() == text; });
        // EXPECT_ because ASSERT_ can't be used in a function that returns a value; the streamed
        // text names the caption that was looked for.
        EXPECT_NE (toggle, nullptr) << text;
        return *toggle;
    }

    /** The page's widget of that class that follows the caption. */
    template <typename Widget>
    Widget& WidgetAfter (const juce::String& caption) const
    {
        auto* label =
            FindWidget<juce::Label> (panel(), [&] (auto& candidate) { return candidate.getText() == caption; });
        EXPECT_NE (label, nullptr) << caption;
        // A widget belongs to a caption when both have the same top edge. The caption itself is
        // excluded by address, which matters when Widget is juce::Label too, as for "Logged In
        // As"; the cast to void* lets unrelated classes be compared.
        auto* widget =
            FindWidget<Widget> (panel(), [&] (auto& candidate)
                                { return candidate.getY() == label->getY() && &candidate != (void*) label; });
        EXPECT_NE (widget, nullptr) << caption;
        return *widget;
    }

    void Close()
    {
        panel().dialog->CloseDialog();
        DeliverMessages();
    }
};
}

TEST_F (SettingsDialog, OpensOnTheLastPageAndAddsItsPagesOnce)
{
    Open();
    EXPECT_EQ (panel().GetPageTitles(),
               juce::StringArray ({ "General", "Interface", "Account", "Cables", "Audio/MIDI" }));
    EXPECT_NE (
        FindWidget<juce::TextButton> (panel(), [] (auto& b) { return b.getButtonText() == "Choose Preset Folder..."; }),
        nullptr)
        << "it opens on General";

    ShowPage ("Interface");
    // The title is stored as soon as the page is shown, before the dialog closes.
    EXPECT_EQ (prefs().lastPrefPage, "Interface");
    Close();

    Open();
    EXPECT_NE (FindWidget<juce::ToggleButton> (panel(), [] (auto& b)
                                               { return b.getButtonText() == "The mouse wheel adjusts controls"; }),
               nullptr)
        << "it opens again on Interface";

    // Counted after the second opening: had that one added the pages again, there would be ten
    // buttons. Each comparison adds 0 or 1.
    int pageButtons = 0;
    for (auto* child : panel().getChildren())
        pageButtons += dynamic_cast<juce::DrawableButton*> (child) != nullptr;
    EXPECT_EQ (pageButtons, 5);
}

TEST_F (SettingsDialog, APlugInHasNoAudioPageAndFallsBackToGeneral)
{
    // The host kind and the remembered page are set between Stop() and the new start, so the
    // interface is built with both already in place. The remembered page is one that this kind of
    // host doesn't offer.
    Stop();
    hostKind = HostKind::plugIn;
    prefs().lastPrefPage = "Audio/MIDI";
    StartAsInstalled();

    EXPECT_FALSE (gui().prefsPanel->GetPageTitles().contains ("Audio/MIDI"));
    // Asks for the page without opening the dialog. The remembered title isn't among the pages, so
    // the answer is General.
    EXPECT_EQ (gui().prefsPanel->GetPageToOpen(), "General");
}

TEST_F (SettingsDialog, EachSwitchChangesItsSettingAtOnceAndSurvivesARestart)
{
    const struct
    {
        const char* page;
        const char* text;
        // A function rather than a value or a pointer: it calls prefs() each time, so after the
        // restart it reads the newly loaded settings.
        std::function<bool()> setting;
    } switches[] = {
        { "General", "Ask to save changes before loading another preset", [] { return prefs().bAskToSave; } },
        { "General", "MIDI program changes change presets",
          [] { return prefs().bProgramChangesChangePresets.load(); } },
        { "General", "Restore the last preset at start", [] { return prefs().LoadLastPresetStandalone; } },
        { "General", "Undo for every control change", [] { return prefs().AddUndoForControls; } },
        { "Interface", "Show tooltips when a control is clicked", [] { return prefs().bShowTooltipsOnMouseDown; } },
        { "Interface", "Double-click a control to type its value", [] { return prefs().DoubleClickToEdit; } },
        { "Interface", "The mouse wheel adjusts controls",
          [] { return prefs().bMouseWheelingOverControlsAdjustsValue; } },
        { "Interface", "MIDI mappings move only visible controls",
          [] { return prefs().bMidiMappingOnlyAffectsVisibleControls.load(); } },
        { "Cables", "3D cables", [] { return prefs().cableSettings.threeDCables; } },
        { "Cables", "Cable shadows", [] { return prefs().cableSettings.cableShadows; } },
    };

    // The values before each click, in the order of the table. Comparing with them keeps the test
    // independent of which way a switch stands by default.
    std::vector<bool> before;
    Open();

    for (const auto& entry : switches)
    {
        ShowPage (entry.page);
        // Must be read before the click, or the comparison below would have nothing to differ
        // from.
        before.push_back (entry.setting());
        Click (Toggle (entry.text));
        DeliverMessages();
        EXPECT_NE (entry.setting(), before.back()) << entry.text;
    }

    Close();
    Restart();

    // Still compared with the values from before the clicks, so a setting that fell back to its
    // default in the restart fails here.
    for (size_t i = 0; i < std::size (switches); ++i)
        EXPECT_NE (switches[i].setting(), before[i]) << switches[i].text;
}

TEST_F (SettingsDialog, TheSettingsChangeWhatTheyName)
{
    Open();
    ShowPage ("General");
    Click (Toggle ("Undo for every control change"));
    Close();
    // Fatal, because the undo check below means nothing while the setting is still on.
    ASSERT_FALSE (prefs().AddUndoForControls);

    // Turning undo off must not hide the change itself: the edit leaves no undo step, yet the
    // preset still counts as changed.
    Edit (cutoff);
    EXPECT_FALSE (gui().undoManager.canUndo()) << "a drag leaves no undo step";
    EXPECT_TRUE (gui().bPresetDirty);

    Open();
    ShowPage ("Interface");
    auto& delay = WidgetAfter<juce::Slider> ("Tooltip Delay (ms)");
    // A synchronous notification runs the slider's listeners before setValue() returns, so the
    // results can be checked without delivering messages.
    delay.setValue (1500.0, juce::sendNotificationSync);
    EXPECT_EQ (gui().tooltipManager.dwellDelayMs, 1500);
    EXPECT_EQ (prefs().tooltipDelayMils, 1500);

    auto& knobStyle = WidgetAfter<juce::ComboBox> ("Knob Dragging");
    // Index 2 is the third choice. It is stored as KnobStyle 2, which the restart below checks,
    // and GetKnobSliderStyle() turns it into the slider style.
    knobStyle.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (prefs().GetKnobSliderStyle(), juce::Slider::Rotary);
    // The preference is checked at once, but the knobs already on the panel only after the pending
    // messages have run.
    DeliverMessages();
    EXPECT_EQ (Knob (cutoff).getSliderStyle(), juce::Slider::Rotary) << "the panel's knobs drag the new way";
    Close();

    Restart();
    EXPECT_EQ (prefs().tooltipDelayMils, 1500);
    // The stored delay must also be handed to the new tooltip manager at start, not just be read
    // from the file.
    EXPECT_EQ (gui().tooltipManager.dwellDelayMs, 1500);
    EXPECT_EQ (prefs().KnobStyle, 2);
    EXPECT_FALSE (prefs().AddUndoForControls);
}

TEST_F (SettingsDialog, TheCableColourIsPickedOnItsPageAndReachesTheCablesAndTheToolbar)
{
    Open();
    ShowPage ("Cables");
    // The swatch has no text to be found by, so its class identifies it.
    auto* swatch = FindWidget<ColorSquare> (panel());
    ASSERT_NE (swatch, nullptr);
    EXPECT_EQ (swatch->isRandom, prefs().cableSettings.randomCableColour);

    Click (*swatch);
    // A parent component shows that the click has put the picker on display; its pixels are read
    // next.
    ASSERT_NE (swatch->picker.getParentComponent(), nullptr);
    const juce::Point at (120, 50);
    // The expected colour is taken from what the picker draws at that point, before the click, so
    // the test needs no knowledge of how the colours are laid out.
    const auto colour = PixelOf (swatch->picker, at.x, at.y);
    Click ({ swatch->picker, at });
    DeliverMessages();

    EXPECT_EQ (prefs().cableSettings.cableColour, colour.getARGB());
    // Picking a fixed colour has to switch the random choice off, or new cables would not use it.
    EXPECT_FALSE (prefs().cableSettings.randomCableColour);
    EXPECT_EQ (core().GetPanel()->GetCableMgr()->cableColour, colour);
    EXPECT_FALSE (swatch->isRandom);
    EXPECT_EQ (ItemOf<CustomToolbarColorPicker> (ToolbarItemIDs::cableColor).circle.colour, colour);

    // Random was found off above, so this click turns it on.
    Click (Toggle ("Random colour for each new cable"));
    EXPECT_TRUE (swatch->isRandom) << "the swatch shows the random choice";
}

TEST_F (SettingsDialog, TheAccountsChoicesWaitForALogin)
{
    Open();
    ShowPage ("Account");
    EXPECT_EQ (WidgetAfter<juce::Label> ("Logged In As").getText(), "Not logged in");
    // Without a login the login button has to stay usable while the choices that depend on an
    // account are not.
    EXPECT_TRUE (
        FindWidget<juce::TextButton> (panel(), [] (auto& b) { return b.getButtonText() == "Update Login Info"; })
            ->isEnabled());
    EXPECT_FALSE (WidgetAfter<juce::ComboBox> ("Updates").isEnabled());

    for (const auto* text : { "Show available updates on the toolbar", "Show Notifications From Tamsel Audio" })
    {
        // Compared before and after, not with a fixed value: whatever the state is, a click
        // without a login must leave it alone.
        const bool before = Toggle (text).getToggleState();
        Click (Toggle (text));
        EXPECT_EQ (Toggle (text).getToggleState(), before) << text;
    }
}

TEST_F (SettingsDialog, ATranslationKeepsOneButtonForEachPageAndTheLastPageShown)
{
    // JUCE takes ownership of the mappings. Just two titles are translated; text without an entry
    // is shown as it is, so "Account" and the others stay in English.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (
        "language: Test\n\"General\" = \"Allgemein\"\n\"Interface\" = \"Oberflaeche\"\n", false));
    // Mappings are global to the process. The guard removes them even when an ASSERT_ ends the
    // test early, so that later tests see untranslated text.
    const juce::ScopeGuard untranslated { [] { juce::LocalisedStrings::setCurrentMappings (nullptr); } };

    Open();
    EXPECT_EQ (panel().GetPageTitles(),
               juce::StringArray ({ "Allgemein", "Oberflaeche", "Account", "Cables", "Audio/MIDI" }));
    EXPECT_NE (dynamic_cast<PrefPage*> (panel().GetCurrentPage()), nullptr) << "it opens on General";
    ShowPage ("Oberflaeche");
    // What is stored is the title as shown, not the English one, and the next opening has to find
    // the page by it.
    EXPECT_EQ (prefs().lastPrefPage, "Oberflaeche");
    Close();

    Open();
    EXPECT_NE (WidgetAfter<juce::ComboBox> ("Knob Dragging").getNumItems(), 0) << "it opens again on Interface";

    // Counts just the visible buttons, so a hidden one left under an untranslated title would not
    // show up here.
    int pageButtons = 0;
    for (auto* child : panel().getChildren())
        pageButtons += dynamic_cast<juce::DrawableButton*> (child) != nullptr && child->isVisible();
    EXPECT_EQ (pageButtons, 5);
}

TEST_F (SettingsDialog, ATypedPresetFolderMustBeAFolderThatIsThere)
{
    Open();
    ShowPage ("General");
    auto& field = WidgetAfter<juce::Label> ("Preset Folder");
    const auto before = prefs().UserPresetFolder;
    const auto shown = field.getText();
    // Clicking the label opens its editor, Ctrl+A selects the old path so that typing replaces it
    // instead of adding to it, and Return commits.
    const auto typeIn = [&] (const juce::String& path)
    {
        Click (field);
        PressKey ("ctrl+a");
        Type (path);
        PressKey ("Return");
        DeliverMessages();
    };

    // One path that isn't absolute, and one that is absolute but has no folder behind it.
    for (const auto& wrong : { juce::String ("relative/folder"), (folders / "missing").getFullPathName() })
    {
        typeIn (wrong);
        EXPECT_EQ (gui().msgBox->GetDialogId(), "invalid_folder") << wrong;
        EXPECT_EQ (prefs().UserPresetFolder, before);
        EXPECT_EQ (field.getText(), shown) << "the field shows the folder in use again";
        // The message box has to be closed before the next round, which clicks and types in the
        // page again.
        ASSERT_TRUE (ClickButton (gui(), "OK"));
        DeliverMessages();
    }

    const auto mine = folders / "My Presets";
    // Created before its path is typed, because a folder that doesn't exist is refused.
    ASSERT_TRUE (mine.createDirectory());
    typeIn (mine.getFullPathName());
    // The preference holds the path with a separator at its end, although it was typed without
    // one.
    EXPECT_EQ (prefs().UserPresetFolder, juce::File::addTrailingSeparator (mine.getFullPathName()));
    EXPECT_FALSE (gui().msgBox->IsOpen());
}

TEST_F (SettingsDialog, TheFolderChooserSilencesThePanelOnlyWhileItIsOpen)
{
    // Finds the chooser among the desktop's top-level windows, as it isn't a child of the panel.
    // The cast on the final null gives both return statements the same type, which the deduced
    // return type needs.
    const auto chooser = []
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Desktop::getInstance().getComponent (i));
                box != nullptr && box->isShowing())
                return box;

        return (juce::FileChooserDialogBox*) nullptr;
    };

    Open();
    ShowPage ("General");

    // Cancelled, and closed with its page, as when the module takes its own page away
    for (const bool cancel : { true, false })
    {
        ASSERT_TRUE (ClickButton (panel(), "Choose Preset Folder..."));
        ASSERT_TRUE (WaitUntil ([&] { return chooser() != nullptr; }));
        EXPECT_TRUE (gui().bNativeFileDialogOpen);

        if (cancel)
            ASSERT_TRUE (ClickButton (*chooser(), "Cancel"));
        else
            panel().setCurrentPage ("Interface");

        // Both ways of ending must close the window and clear the flag. A flag left set would keep
        // the panel silenced.
        ASSERT_TRUE (WaitUntil ([&] { return chooser() == nullptr; })) << cancel;
        EXPECT_FALSE (gui().bNativeFileDialogOpen) << cancel;
    }
}

namespace
{
/** A module with two pages, which it puts before the built-in ones, and one whose container it frees at once. */
class ModulePages : public SettingsDialog
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp() runs, so that the pages are registered when the module is
        // first built.
        onBuild = [this]
        {
            // Lets a test reload the module as one that has no pages.
            if (! registerPages)
                return;

            host().PSPrefs_CustomPagesGoBeforeBuiltIn (pagesFirst);
            first = &AddPage ("Tuning");
            last = &AddPage ("Voicing");
            // The page is accepted while its container exists; freeing the container afterwards
            // has to take the page away again.
            const auto freed = NewContainer();
            ASSERT_TRUE (host().PSModule_AddSettingsPage ("Freed", freed, "image", "image", "image"));
            host().ModuleComponent_FreeComponent (freed);
        };

        SettingsDialog::SetUp();
    }

    Handle NewContainer()
    {
        return host().ModuleComponentContainer_CreateComponentContainerGUIObject (
            &NewObject<ModuleComponentContainer> ("Page"));
    }

    /** A page holding one knob. */
    Recording<ModuleKnob>& AddPage (const char* title)
    {
        const auto container = NewContainer();
        auto& knob = AddKnob (title);
        Place (knob.handle, { 40, 40, 60, 60 });
        // The knob is put into the container first, so the page is complete when it is registered.
        EXPECT_TRUE (host().ModuleComponentContainer_AddChildComponent (container, knob.handle));
        EXPECT_TRUE (host().PSModule_AddSettingsPage (title, container, "image", "image", "image"));
        return knob;
    }

    /** The titles of the buttons that can be seen, from left to right. */
    juce::StringArray VisibleButtons() const
    {
        std::vector<juce::DrawableButton*> buttons;

        for (auto* child : panel().getChildren())
            if (auto* button = dynamic_cast<juce::DrawableButton*> (child); button != nullptr && button->isVisible())
                buttons.push_back (button);

        // The order of the children says nothing about their place on screen, so the buttons are
        // sorted by their left edge.
        std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
        juce::StringArray titles;

        for (auto* button : buttons)
            titles.add (button->getName());

        return titles;
    }

    // Read at each build, so it has to be changed before the reload that it is meant for.
    bool registerPages = true;
    bool pagesFirst = true;
    // Set by a build that registers pages. A build without pages leaves them as they were.
    Recording<ModuleKnob>* first = nullptr;
    Recording<ModuleKnob>* last = nullptr;
};
}

TEST_F (ModulePages, AppearInTheOrderAskedAndTheirControlsReachTheModule)
{
    Open();
    const juce::StringArray expected (
        { "Tuning", "Voicing", "General", "Interface", "Account", "Cables", "Audio/MIDI" });
    EXPECT_EQ (panel().GetPageTitles(), expected);
    // Titles and visible buttons are compared separately, because a page could lose its title and
    // still leave a button behind.
    EXPECT_EQ (VisibleButtons(), expected) << "the freed page has no button";

    ShowPage ("Tuning");
    auto& knob = Knob (first);
    ASSERT_TRUE (knob.isShowing());
    EXPECT_TRUE (panel().isParentOf (&knob));
    EXPECT_EQ (prefs().lastPrefPage, "Tuning");

    // Empties the record, so that the calls found after the drag come from the drag.
    first->calls.Take();
    // A negative y moves the mouse up, which raises the value from 0.
    Drag (knob, { 0, -40 });
    EXPECT_GT (first->value, 0.0);
    EXPECT_FALSE (first->calls.Take().empty());

    // Another page gives the container back to the panel, where it stays out of sight.
    ShowPage ("Voicing");
    EXPECT_FALSE (knob.isShowing());
    // The module's controls outlive the time their page is shown: they move back under the main
    // panel, hidden, instead of being deleted.
    EXPECT_TRUE (core().GetPanel()->isParentOf (&knob));
    EXPECT_TRUE (Knob (last).isShowing());
    Close();

    Open();
    EXPECT_TRUE (Knob (last).isShowing()) << "it opens again on the module's page";
}

TEST_F (ModulePages, RefuseWhatIsNoContainerOrAnotherPagesTitle)
{
    // A valid container that stays unregistered through the refusals. The first three entries use
    // it, so the title alone can be the reason they fail, and "Late" then shows that it is still
    // usable.
    const auto container = NewContainer();
    const struct
    {
        const char* title;
        Handle handle;
    } refused[] = { { "General", container },
                    { "Tuning", container },
                    { "", container },
                    { "Knob", first->handle },
                    { "Nothing", 0 } };

    for (const auto& entry : refused)
        EXPECT_FALSE (host().PSModule_AddSettingsPage (entry.title, entry.handle, nullptr, nullptr, nullptr))
            << entry.title;

    // Changed after Tuning and Voicing were registered, so it must move pages that exist already
    // as well as later ones.
    host().PSPrefs_CustomPagesGoBeforeBuiltIn (false);
    EXPECT_TRUE (host().PSModule_AddSettingsPage ("Late", container, nullptr, nullptr, nullptr));
    Open();
    EXPECT_EQ (VisibleButtons(), juce::StringArray ({ "General", "Interface", "Account", "Cables", "Audio/MIDI",
                                                      "Tuning", "Voicing", "Late" }))
        << "a page may come after the dialog was made, and the module may put its pages last";
}

TEST_F (ModulePages, GoWhenTheModuleIsUnloadedEvenWhileShown)
{
    Open();
    ShowPage ("Voicing");
    ASSERT_TRUE (Knob (last).isShowing());

    // Must come before the reload, whose build would otherwise register the pages again.
    registerPages = false;
    ASSERT_TRUE (core().GetPanel()->LoadExistingCodeRezFile());
    DeliverMessages();

    EXPECT_EQ (panel().GetPageTitles(),
               juce::StringArray ({ "General", "Interface", "Account", "Cables", "Audio/MIDI" }));
    EXPECT_EQ (VisibleButtons(), panel().GetPageTitles());
    EXPECT_NE (dynamic_cast<PrefPage*> (panel().GetCurrentPage()), nullptr) << "a built-in page took its place";
    // The replacement page appears without being recorded as the user's choice.
    EXPECT_EQ (prefs().lastPrefPage, "Voicing") << "the page opens again when the module brings it back";
    Close();

    // The remembered page is now one that doesn't exist, and opening the dialog must cope with
    // that.
    Open();
    EXPECT_EQ (VisibleButtons(), panel().GetPageTitles());
}

namespace
{
/** Pages whose icons are pictures that other programs wrote, whole and cut off at many lengths. */
class PagesWithOutsideIcons : public SettingsDialog
{
protected:
    void SetUp() override
    {
        for (const auto* file : { "icon.gif", "icon.png", "icon.jpg" })
        {
            const auto bytes = BytesOf (CorpusFile (file));
            // Every length of the small GIF, whose reader failed at a few only; a spread of the others'.
            const size_t step = juce::String (file).endsWith (".gif") ? 1 : std::max<size_t> (1, bytes.getSize() / 40);

            for (size_t size = 1; size <= bytes.getSize(); size += step)
                icons.push_back ({ juce::String (file) + " " + juce::String (size), { bytes.getData(), size } });

            // The whole file under its plain name, because the steps above may pass over the full
            // length. The test looks the good icons up by this name.
            icons.push_back ({ file, bytes });
        }

        // The resources are added before the base SetUp(), since the build names them when it
        // registers the pages.
        for (const auto& [name, bytes] : icons)
            packer.AddResource ("image", name, bytes);

        onBuild = [this]
        {
            for (const auto& icon : icons)
            {
                const auto container = host().ModuleComponentContainer_CreateComponentContainerGUIObject (
                    &NewObject<ModuleComponentContainer> ("Page"));
                // The name serves as page title and as all three images, so an icon can be found
                // by the title of its button. The string keeps the characters alive during the
                // call.
                const auto name = icon.first.toStdString();
                ASSERT_TRUE (host().PSModule_AddSettingsPage (name.c_str(), container, name.c_str(), name.c_str(),
                                                              name.c_str()));
            }
        };

        SettingsDialog::SetUp();
    }

    juce::Image IconOf (const juce::String& title) const
    {
        auto* button =
            FindWidget<juce::DrawableButton> (panel(), [&] (auto& candidate) { return candidate.getName() == title; });
        auto* picture = button != nullptr ? dynamic_cast<juce::DrawableImage*> (button->getNormalImage()) : nullptr;
        // No button, or a button without a bitmap, gives a null image, whose empty bounds then
        // fail the size check in the test.
        return picture != nullptr ? picture->getImage() : juce::Image();
    }

    std::vector<std::pair<juce::String, juce::MemoryBlock>> icons;
};
}

TEST_F (PagesWithOutsideIcons, ShowTheReferencePixelsAndNeverCrashWhenCutOff)
{
    // Opening the dialog with every cut-off icon registered is itself the check against crashes.
    Open();

    // ImageMagick's reading of the GIF, which the PNG holds without loss.
    const auto reference = BytesOf (CorpusFile ("icon.rgba"));
    // 24 by 16 pixels of 4 bytes are 1536 bytes. The loops below rely on this size to stay inside
    // the data.
    ASSERT_EQ (reference.getSize(), 24u * 16u * 4u);

    for (const auto* file : { "icon.gif", "icon.png" })
    {
        const auto icon = IconOf (file);
        ASSERT_EQ (icon.getBounds(), juce::Rectangle<int> (24, 16)) << file;
        const auto* rgba = static_cast<const juce::uint8*> (reference.getData());

        // The reference holds its rows one after another without padding, so the pointer moves on
        // 4 bytes per pixel and is not reset between rows.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x, rgba += 4)
                ASSERT_EQ (icon.getPixelAt (x, y), juce::Colour (rgba[0], rgba[1], rgba[2], rgba[3]))
                    << file << " " << x << ", " << y;
    }

    // JPEG is lossy, so its pixels can't be expected to match and the size has to do.
    EXPECT_EQ (IconOf ("icon.jpg").getBounds(), juce::Rectangle<int> (24, 16));
}
