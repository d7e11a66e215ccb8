// The pages of the settings dialog. Each row names one setting, and a change is stored the moment it is made.

#include "settings/PrefPages.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "app/StandaloneWindow.h"
#include "cables/CableMgr.h"
#include "controls/display/sound/PSSoundManager.h"
#include "gui/GuiManager.h"
#include "online/PSInternet.h"
#include "presets/PresetDB.h"
#include "presets/PresetManager.h"
#include "settings/PSPrefs.h"
#include "toolbar/ColorSquare.h"
#include "toolbar/PSToolbar.h"

namespace
{
// Looked up at each call, so the callbacks below need not hold a pointer to the settings.
PSPrefs& Prefs()
{
    return *PSPrefs::get();
}

// The preset folder is no plain field here: typing, the chooser and the default button all end in
// SetFolder, where the preset database accepts or refuses the path.
class GeneralPrefs final : public PrefPage
{
public:
    explicit GeneralPrefs (PSCore& instance) : PrefPage (instance)
    {
        folder = &AddText (juce::translate ("Preset Folder"));
        // One click or two starts the editing, and clicking elsewhere keeps the typed text instead
        // of discarding it, so that too leads to TypeFolder.
        folder->setEditable (true, true, false);
        folder->setTooltip (juce::translate ("Click to type the path of a folder"));
        folder->onTextChange = [this] { TypeFolder (folder->getText().trim()); };
        AddButton (juce::translate ("Choose Preset Folder..."), [this] { ChooseFolder(); });
        AddButton (juce::translate ("Use Default Preset Folder"),
                   [this] { SetFolder (PresetDB::GetDefaultPresetFolder()); });

        AddToggle (
            juce::translate ("Ask to save changes before loading another preset"), [] { return Prefs().bAskToSave; },
            [] (bool on) { Prefs().bAskToSave = on; });
        // The load() is needed: the lambda's return type is deduced from the expression, and an
        // atomic cannot be returned by copy.
        AddToggle (
            juce::translate ("MIDI program changes change presets"),
            [] { return Prefs().bProgramChangesChangePresets.load(); },
            [] (bool on) { Prefs().bProgramChangesChangePresets = on; });
        AddToggle (
            juce::translate ("Restore the last preset at start"), [] { return Prefs().LoadLastPresetStandalone; },
            [] (bool on) { Prefs().LoadLastPresetStandalone = on; });
        AddToggle (
            juce::translate ("Undo for every control change"), [] { return Prefs().AddUndoForControls; },
            [] (bool on) { Prefs().AddUndoForControls = on; });
        AddToggle (
            juce::translate ("Write a log file"), [] { return Prefs().LoggingOn; },
            [] (bool on)
            {
                // The field is what gets stored, while EnableLogging acts on the log of this run;
                // the toggle needs both.
                Prefs().LoggingOn = on;
                Prefs().EnableLogging (on);
            });
        AddButton (juce::translate ("Clear Cache Files"), [this] { ClearCache(); });
        // The folder row was made without a getter, so its text appears only through this call.
        UpdatePrefPage();
    }

    // The folder shown is the one the database uses, not the stored field. It is set without
    // notification, because otherwise each refresh would count as typing and run TypeFolder.
    void UpdatePrefPage() override
    {
        PrefPage::UpdatePrefPage();

        if (auto* presets = core.gui->presetManager.get())
            folder->setText (presets->presetDB.GetUserPresetPath(), juce::dontSendNotification);
    }

private:
    void ChooseFolder()
    {
        auto* presets = core.gui->presetManager.get();

        if (presets == nullptr)
            return;

        // The mark goes with the chooser's callback, which the chooser drops whether it was answered, cancelled or
        // closed with this page: the panel's switches and the module's boxes must never stay silenced.
        struct DialogMark
        {
            explicit DialogMark (GuiManager& gui) : owner (&gui) { gui.bNativeFileDialogOpen = true; }
            ~DialogMark() { Clear(); }

            // Runs a second time from the destructor when the chooser was answered. The owner
            // reads as null once the GUI has gone, and then there is no flag left to lower.
            void Clear()
            {
                if (owner != nullptr)
                    owner->bNativeFileDialogOpen = false;
            }

            SafePointer<GuiManager> owner;
        };

        // Kept as a member because the chooser works asynchronously and must outlive this method.
        // Closing the page destroys it together with its callback. The mark is held by a
        // shared_ptr since a std::function must be able to copy what its lambda captures.
        chooser = std::make_unique<juce::FileChooser> (juce::translate ("Choose Preset Folder..."),
                                                       juce::File (presets->presetDB.GetUserPresetPath()));
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                              [alive = SafePointer<GeneralPrefs> (this),
                               mark = std::make_shared<DialogMark> (*core.gui)] (const juce::FileChooser& chosen)
                              {
                                  // Lowered before SetFolder runs, so a refusal shows its message
                                  // box with the flag already down.
                                  mark->Clear();

                                  // A cancelled chooser yields an empty file, and the folder then
                                  // stays as it was.
                                  if (alive != nullptr && chosen.getResult() != juce::File())
                                      alive->SetFolder (chosen.getResult().getFullPathName());
                              });
    }

    /** A typed path must name a folder that is there: the store would take anything else for the default. */
    void TypeFolder (const juce::String& path)
    {
        // The path is tested as text first, since a juce::File is meant to be built from an
        // absolute path. An empty entry fails this test and is refused like a folder that is
        // missing.
        if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
            return SetFolder (path);

        ShowInvalidFolder();
        // Puts the folder in use back in place of the text that was refused.
        UpdatePrefPage();
    }

    void ShowInvalidFolder()
    {
        core.gui->DoMsgBox ("invalid_folder", juce::translate ("Invalid Folder"),
                            juce::translate ("That folder cannot hold presets. Please choose another one."),
                            SafeMsgDialog::infoIcon);
    }

    // The database decides first, and a refusal leaves the stored preference untouched. On success
    // the field takes the path as the database reports it, not as it was passed in, so the two
    // cannot differ. Both outcomes refresh the page, because the label may still show what the
    // user typed.
    void SetFolder (const juce::String& path)
    {
        auto* presets = core.gui->presetManager.get();

        if (presets == nullptr)
            return;

        if (! presets->presetDB.SetUserPresetPath (path))
        {
            ShowInvalidFolder();
            UpdatePrefPage();
            return;
        }

        Prefs().UserPresetFolder = presets->presetDB.GetUserPresetPath();
        Changed();
        UpdatePrefPage();
    }

    // Works in a fixed order: downloads stop, the thumbnails in memory and then their file go, and
    // the catalog comes last because it finishes later through a callback. That callback holds the
    // GUI by a safe pointer and uses nothing of this page, which may be closed by then.
    void ClearCache()
    {
        auto& client = *PSInternet::get();
        // Remembered from before the deletion, so the session is restarted exactly when its
        // downloads were cancelled here.
        const bool loggedIn = client.bLoggedIn;

        // Nothing may still be writing into the folders that go.
        if (loggedIn)
            client.CancelDownloads();

        if (core.soundManager != nullptr)
            core.soundManager->thumbnailCache.clear();

        // Deleted even when there is no sound manager, since the location does not depend on one.
        juce::File (PSSoundManager::GetThumbnailCacheFileLocation()).deleteFile();

        // The catalog deletes its files beside the window, and after the file that a start reads.
        client.catalog.DeleteCache (
            [loggedIn, gui = juce::Component::SafePointer<GuiManager> (core.gui.get())]
            {
                // The session fetches again what the cache held, and the downloads that were stopped.
                if (loggedIn)
                    PSInternet::get()->Restart();

                if (gui != nullptr)
                    gui->DoMsgBox ("delCacheFiles", juce::translate ("Cache Cleared"),
                                   juce::translate ("The cache files have been deleted."), SafeMsgDialog::infoIcon);
            });
    }

    // Owned by its row in the base class, as are the other widgets that pages point to.
    juce::Label* folder = nullptr;
    std::unique_ptr<juce::FileChooser> chooser;
};

// Most rows only change a field, which other parts read when they need it. The tooltip delay, the
// theme and MPE mode also act on the running GUI, in the setter and so before Changed tells the
// listeners.
class InterfacePrefs final : public PrefPage
{
public:
    explicit InterfacePrefs (PSCore& instance) : PrefPage (instance)
    {
        AddToggle (
            juce::translate ("Show tooltips when a control is clicked"),
            [] { return Prefs().bShowTooltipsOnMouseDown; }, [] (bool on) { Prefs().bShowTooltipsOnMouseDown = on; });
        AddToggle (
            juce::translate ("Show tooltips while a control is adjusted"),
            [] { return Prefs().bShowTooltipsWhenAdjustingAControl; },
            [] (bool on) { Prefs().bShowTooltipsWhenAdjustingAControl = on; });
        AddSlider (
            juce::translate ("Tooltip Delay (ms)"), 0, 3000, 50, [] { return (double) Prefs().tooltipDelayMils; },
            [this] (double ms)
            {
                // The tooltip manager has a delay of its own, so both are set; the field alone
                // would not alter the tooltips already running. Steps of 50 from 0 are whole
                // numbers, so the cast loses nothing.
                Prefs().tooltipDelayMils = (int) ms;
                core.gui->tooltipManager.dwellDelayMs = (int) ms;
            });
        // The index is stored as KnobStyle, so the order of the choices must match its values:
        // picking "Circular" stores 2.
        AddChoice (
            juce::translate ("Knob Dragging"),
            { juce::translate ("Vertical"), juce::translate ("Horizontal"), juce::translate ("Circular") },
            [] { return Prefs().KnobStyle; }, [] (int style) { Prefs().KnobStyle = style; });
        AddToggle (
            juce::translate ("Double-click a control to type its value"), [] { return Prefs().DoubleClickToEdit; },
            [] (bool on) { Prefs().DoubleClickToEdit = on; });
        AddToggle (
            juce::translate ("The mouse wheel adjusts controls"),
            [] { return Prefs().bMouseWheelingOverControlsAdjustsValue; },
            [] (bool on) { Prefs().bMouseWheelingOverControlsAdjustsValue = on; });

        // With a single theme there is nothing to choose and no row is made. The setting holds the
        // theme's name, not its position, and the callbacks ask the panel for the list each time.
        // A name that is not in the list gives index -1, which leaves the box without a selection.
        if (const auto& themes = core.GetPanel()->GetThemes(); themes.size() > 1)
            AddChoice (
                juce::translate ("Theme"), themes,
                [this] { return core.GetPanel()->GetThemes().indexOf (Prefs().activeTheme); },
                [this] (int index)
                {
                    Prefs().activeTheme = core.GetPanel()->GetThemes()[index];
                    core.GetPanel()->SetActiveTheme (Prefs().activeTheme);
                });

        // Passing false shows the choice already held, without having it read again.
        AddToggle (
            juce::translate ("Draw with OpenGL (after a restart)"), [] { return Prefs().IsOpenGLEnabled (false); },
            [] (bool on) { Prefs().SetOpenGLEnabled (on); });
        AddToggle (
            juce::translate ("MIDI mappings move only visible controls"),
            [] { return Prefs().bMidiMappingOnlyAffectsVisibleControls.load(); },
            [] (bool on) { Prefs().bMidiMappingOnlyAffectsVisibleControls = on; });
        AddToggle (
            juce::translate ("Remember the last MIDI mappings"),
            [] { return Prefs().bRememberLastPluginControllerInfo; },
            [] (bool on) { Prefs().bRememberLastPluginControllerInfo = on; });

        // The row exists only in products that support MPE. Switching it on brings up the warning,
        // unless bDisplayMPEWarning is off; switching it off shows nothing.
        if (Prefs().identity.features.mpe)
            AddToggle (
                juce::translate ("MPE Mode"), [] { return Prefs().bMPEMode; },
                [this] (bool on)
                {
                    Prefs().bMPEMode = on;
                    core.gui->OnEnableMPEMode (on);

                    if (on && Prefs().bDisplayMPEWarning)
                        core.gui->DoMsgBox ("mpeWarning", juce::translate ("MPE Mode"),
                                            juce::translate ("MPE mode is on: each note has a channel of its own, "
                                                             "and only MPE controllers play it as intended."),
                                            SafeMsgDialog::warningIcon, false, {}, true, false,
                                            juce::translate ("Do Not Show This Again"));
                });
    }
};

/** What the store is downloading and how far it has come, or else whether updates are waiting. */
class DownloadStatus final : public juce::Component, private juce::Timer
{
public:
    explicit DownloadStatus (GuiManager& owner) : gui (owner)
    {
        bar.setPercentageDisplay (false);
        // The bar starts hidden and the text visible. ShowProgress relies on this, since it swaps
        // the two together and only when the state changes, so exactly one of them is in view.
        addChildComponent (bar);
        addAndMakeVisible (text);
        Refresh();
        startTimer (refreshMs);
    }

    /** Asks the catalog, which looks at files: not for every tick of the progress. */
    void Refresh()
    {
        text.setText (gui.HasUpdatesAvailable() ? juce::translate ("Updates are available")
                                                : juce::translate ("Up to date"),
                      juce::dontSendNotification);
        ShowProgress();
    }

    void resized() override
    {
        // Both take the whole area, as they are never shown at the same time.
        bar.setBounds (getLocalBounds());
        text.setBounds (getLocalBounds());
    }

    // The bar keeps a reference to this value and follows it by itself, so writing here is enough
    // to move it. It must stay declared before the bar, which reads it while being built.
    double progress = 0.0;
    juce::ProgressBar bar { progress };
    juce::Label text;

private:
    static constexpr int refreshMs = 250;

    /** True while a product is on its way. */
    bool ShowProgress()
    {
        auto& client = *PSInternet::get();
        const auto product = client.CurrentProductDownloading();
        // No product name means nothing is under way, and the second question is then not asked.
        const bool downloading = product.isNotEmpty() && client.IsCurrentlyDownloading (product);

        if (downloading)
        {
            const int percent = client.PercentDownloaded (product);
            // The bar runs from 0 to 1, so 45 percent becomes 0.45.
            progress = percent / 100.0;
            // The figure is the status line's, which reads it on a clock of its own and would disagree.
            bar.setTextToDisplay (client.CurrentDownloadingProduct());
        }

        if (bar.isVisible() != downloading)
        {
            bar.setVisible (downloading);
            text.setVisible (! downloading);
        }

        return downloading;
    }

    // Watches for the moment a download ends. The exchange stores the new state and returns the
    // old one, so Refresh runs only when the old was true and the new is false; while a download
    // goes on, just the progress moves. A hidden page leaves wasDownloading as it was, so a
    // download seen running before and finished meanwhile is noticed at the first tick after the
    // page shows again.
    void timerCallback() override
    {
        if (! isShowing())
            return;

        // An update that has arrived is one less to offer.
        if (std::exchange (wasDownloading, ShowProgress()) && ! wasDownloading)
            Refresh();
    }

    GuiManager& gui;
    // The state at the last tick that found the page showing.
    bool wasDownloading = false;
};

// Follows the store's messages, so the page changes by itself when the user logs in or out. The
// widgets in accountOnly stay visible without a login but cannot be used.
class AccountPrefs final : public PrefPage, private juce::ActionListener
{
public:
    explicit AccountPrefs (PSCore& instance) : PrefPage (instance)
    {
        // A login or a reply of the store may change who is shown.
        PSInternet::get()->addActionListener (this);
        user = &AddText (juce::translate ("Logged In As"));
        AddButton (juce::translate ("Update Login Info"), [this]
                   { PSInternet::get()->DoLoginWindow (juce::WeakReference<juce::Component> (core.gui.get()), true); });
        // The index is stored as the mode, so the choices must keep the order of UpdateModes:
        // automatic 0, ask 1, never 2. The field is set before the GUI is told of the change.
        accountOnly.push_back (&AddChoice (
            juce::translate ("Updates"),
            { juce::translate ("Automatically Install Updates"), juce::translate ("Ask Before Installing Updates"),
              juce::translate ("Never Install Updates") },
            [] { return Prefs().UpdateMode.load(); },
            [this] (int mode)
            {
                Prefs().UpdateMode = mode;
                core.gui->OnUpdateModeChanged();
            }));
        accountOnly.push_back (&AddToggle (
            juce::translate ("Show available updates on the toolbar"),
            [] { return Prefs().bShouldShowUpdatesOnToolbar; },
            [this] (bool on)
            {
                Prefs().bShouldShowUpdatesOnToolbar = on;
                auto& gui = *core.gui;
                // The item needs all three conditions: with the toggle on but the mode set to
                // never, it stays hidden even if updates are waiting.
                gui.toolbar->ShowUpdateItem (on && Prefs().UpdateMode != UpdateModes::never
                                             && gui.HasUpdatesAvailable());
            }));
        // The setter leaves the field alone and passes the choice to PSInternet; the getter reads
        // the field, so a later refresh shows whatever it then holds.
        accountOnly.push_back (&AddToggle (
            juce::translate ("Show Notifications From Tamsel Audio"),
            [] { return Prefs().bLocalWantsNotifications.load(); },
            [] (bool on) { PSInternet::get()->UpdateShowNotifications (on); }));

        auto owned = std::make_unique<DownloadStatus> (*core.gui);
        // Taken before the row becomes the owner; the object does not move, so the pointer holds
        // for the refresh as well.
        status = owned.get();
        accountOnly.push_back (
            &AddWidget (juce::translate ("Downloads"), std::move (owned), [this] { status->Refresh(); }));
        UpdatePrefPage();
    }

    // The user's row has no refresh of its own, so it is filled here after the base class has done
    // the others. The login state is read anew each time, as this also runs for the store's
    // messages.
    void UpdatePrefPage() override
    {
        PrefPage::UpdatePrefPage();
        const bool loggedIn = PSInternet::get()->bLoggedIn;
        user->setText (loggedIn ? PSInternet::get()->GetWebVars().email : juce::translate ("Not logged in"),
                       juce::dontSendNotification);

        // What is chosen here is the account's, so it waits for one.
        for (auto* widget : accountOnly)
            widget->setEnabled (loggedIn);
    }

    // The store's client is shared and can outlive the page, so it must not keep a pointer to it.
    ~AccountPrefs() override { PSInternet::get()->removeActionListener (this); }

private:
    // A full refresh also has DownloadStatus ask the catalog, which looks at files. The messages
    // sent during downloads are therefore passed over, and its timer shows the progress instead.
    void actionListenerCallback (const juce::String& message) override
    {
        // The progress has its own clock.
        if (message != MSG_DOWNLOADING_PRODUCT && message != MSG_DOWNLOADING_IMAGE && message != MSG_DOWNLOADING_SOUND)
            UpdatePrefPage();
    }

    juce::Label* user = nullptr;
    DownloadStatus* status = nullptr;
    std::vector<juce::Component*> accountOnly;
};

// The toggles and sliders work on the fields directly. The swatch holds its own copy of the colour
// and the random flag: refreshColour copies the settings into it, and changeListenerCallback
// copies them back.
class CablePrefPage final : public PrefPage, private juce::ChangeListener
{
public:
    explicit CablePrefPage (PSCore& instance) : PrefPage (instance)
    {
        // One helper serves every on/off field: the pointer to member says which one, and getter
        // and setter each keep a copy of it.
        auto toggle = [this] (const char* text, bool CableSettings::*field) -> juce::ToggleButton&
        {
            return AddToggle (
                juce::translate (text), [field] { return Prefs().cableSettings.*field; },
                [field] (bool on) { Prefs().cableSettings.*field = on; });
        };

        // Only what the settings file keeps: the others last for the run.
        toggle ("Transparent but the jack under the pointer", &CableSettings::transButCurJack);
        toggle ("Cables move away from the pointer", &CableSettings::cablesMoveAway);
        toggle ("3D cables", &CableSettings::threeDCables);
        toggle ("Cable shadows", &CableSettings::cableShadows);
        toggle ("Animate cables", &CableSettings::animateCables);
        toggle ("Animate the jack platters", &CableSettings::doJackPlatterAnimations);
        toggle ("Show cables", &CableSettings::showingCables);
        // Kept because its handler is wrapped below. The handler that AddToggle installed is
        // copied into the new one before being replaced; without that copy a click would no longer
        // store anything.
        auto& random = toggle ("Random colour for each new cable", &CableSettings::randomCableColour);

        // The swatch shows the random choice too.
        random.onClick = [this, store = random.onClick]
        {
            // Stores first, since the refresh copies the flag from the settings into the swatch.
            store();
            UpdatePrefPage();
        };

        auto swatch = std::make_unique<ColorSquare>();
        auto* colour = swatch.get();
        colour->borderWidth = 1;
        // Serves twice: once now, to give the swatch its first colour, and then as the refresh of
        // its row.
        const auto refreshColour = [colour]
        {
            colour->colour = juce::Colour (Prefs().cableSettings.cableColour);
            colour->isRandom = Prefs().cableSettings.randomCableColour;
            colour->repaint();
        };
        refreshColour();
        colourSwatch = colour;
        colour->addChangeListener (this);
        AddWidget (juce::translate ("Cable Color"), std::move (swatch), refreshColour);

        AddSlider (
            juce::translate ("Signal Intensity"), 0.0, 1.0, 0.01, [] { return Prefs().cableSettings.antensity; },
            [] (double value) { Prefs().cableSettings.antensity = value; });
        // Starts at 0.1, so the slider cannot make cables without width; its neighbours go down to
        // 0.
        AddSlider (
            juce::translate ("Cable Thickness"), 0.1, 1.0, 0.01, [] { return Prefs().cableSettings.cableThickness; },
            [] (double value) { Prefs().cableSettings.cableThickness = value; });
        AddSlider (
            juce::translate ("Transparency"), 0.0, 1.0, 0.01,
            [] { return (double) Prefs().cableSettings.transparencyLevel; },
            [] (double value) { Prefs().cableSettings.transparencyLevel = (float) value; });
    }

    // The swatch still exists here: its row belongs to the base class, whose members are destroyed
    // after this destructor has run.
    ~CablePrefPage() override { colourSwatch->removeChangeListener (this); }

    void resized() override
    {
        // The base class must place the rows first. It stretches the swatch over the rest of its
        // row, and only the width is then cut, so the height follows the layout of a crowded page
        // too.
        PrefPage::resized();

        // A swatch, not a bar across the page.
        colourSwatch->setSize (swatchWidth, colourSwatch->getHeight());
    }

private:
    static constexpr int swatchWidth = 48;

    /** The swatch's picker has closed, with the same choice or another. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        Prefs().cableSettings.cableColour = colourSwatch->colour.getARGB();
        Prefs().cableSettings.randomCableColour = colourSwatch->isRandom;
        // The flag may have changed in the picker, so the refresh also brings the random toggle
        // into line. It does so without notification, and the toggle's own handler does not store
        // a second time.
        Changed();
        UpdatePrefPage();
    }

    ColorSquare* colourSwatch = nullptr;
};

// Uses no rows: one selector fills the page. It exists only when the GUI sits inside a
// StandaloneWindow; anywhere else the page stays empty.
class AudioPrefs final : public PrefPage
{
public:
    explicit AudioPrefs (PSCore& instance) : PrefPage (instance)
    {
        if (auto* window = core.gui->findParentComponentOfClass<StandaloneWindow>())
        {
            // Offers no audio inputs and exactly two outputs, shown as a stereo pair, with MIDI
            // input and output and the advanced options in view. The selector works directly on
            // the window's device manager, which must outlive this page, and its choices do not go
            // through Changed.
            selector = std::make_unique<juce::AudioDeviceSelectorComponent> (window->holder.deviceManager, 0, 0, 2, 2,
                                                                             true, true, true, false);
            addAndMakeVisible (*selector);
        }
    }

    void resized() override
    {
        if (selector != nullptr)
            selector->setBounds (getLocalBounds());
    }

private:
    std::unique_ptr<juce::AudioDeviceSelectorComponent> selector;
};
}

// Matches the title as the user sees it, so the caller must pass it translated, in the same
// language as is active now. An unknown title gives null, which the caller has to expect.
std::unique_ptr<PrefPage> CreatePrefPage (PSCore& core, const juce::String& title)
{
    if (title == juce::translate ("General"))
        return std::make_unique<GeneralPrefs> (core);

    if (title == juce::translate ("Interface"))
        return std::make_unique<InterfacePrefs> (core);

    if (title == juce::translate ("Account"))
        return std::make_unique<AccountPrefs> (core);

    if (title == juce::translate ("Cables"))
        return std::make_unique<CablePrefPage> (core);

    if (title == juce::translate ("Audio/MIDI"))
        return std::make_unique<AudioPrefs> (core);

    return nullptr;
}
