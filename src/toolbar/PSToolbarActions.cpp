// What each item of the toolbar does when it is clicked.

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "app/PluginProcessor.h"
#include "cables/CableMgr.h"
#include "cables/CableMgrCableDrawer.h"
#include "gui/CommandIDs.h"
#include "gui/GuiManager.h"
#include "online/PSInternet.h"
#include "platform/Opener.h"
#include "presets/PresetDB.h"
#include "presets/PresetDropList.h"
#include "presets/PresetManager.h"
#include "settings/PSPreferencePanel.h"
#include "settings/PSPrefs.h"
#include "store/SoftwareUpdater.h"
#include "toolbar/CustomToolbarColorPicker.h"
#include "toolbar/CustomToolbarToggle.h"
#include "toolbar/CustomTransparencyButton.h"
#include "toolbar/PSToolbar.h"
#include "toolbar/ToolbarItemIDs.h"
#include "toolbar/ToolbarTempoControl.h"

#include <ModuleNotifications.h>

using namespace ToolbarItemIDs;

namespace
{
/** Where help is found when the store names no page of its own. */
constexpr auto documentationSite = "https://www.tamselaudio.com/support";

// The fixed zoom levels share the menu with these three commands and use their percentage plus one
// as id. The commands start at 1001 so that the two ranges stay apart, which holds for every level
// below 1000.
enum MenuIDs
{
    zoomToNormal = 1001,
    zoomIn,
    zoomOut
};

// In percentage points of the full size, not as a factor of the current zoom.
constexpr int zoomStep = 10;

// Asks for the modifiers at the moment of the call, since the item click that leads here carries
// no mouse event. The key is Command on macOS and Ctrl elsewhere.
bool CommandKeyDown()
{
    return juce::ModifierKeys::getCurrentModifiers().isCommandDown();
}

/** None while a module without cables is loaded, or while the panel is being replaced. */
CableMgr* CablesOf (GuiManager& gui)
{
    return gui.container != nullptr ? gui.container->GetCableMgr() : nullptr;
}
}

// Picks the action by the item's id alone; the item itself is needed only by the actions that read
// a value from it, write to it or place a popup at it. The editor behind core->gui must exist,
// whereas the preset manager may be null, so every preset action tests for it.
void PSToolbar::OnToolbarItemClicked (juce::ToolbarItemComponent* item)
{
    if (item == nullptr)
        return;

    auto& gui = *core->gui;
    auto* presets = gui.presetManager.get();

    switch (item->getItemId())
    {
        case newPreset: gui.OnNewPresetClicked (CommandKeyDown()); break;

        case loadPreset:
            if (presets != nullptr)
            {
                // launchAsync returns at once and the dialog lasts only as long as its chooser, so
                // the callback holds a shared pointer to keep it until the answer arrives.
                auto chooser = std::make_shared<juce::FileChooser> ("Choose a file to open...",
                                                                    juce::File::getCurrentWorkingDirectory(),
                                                                    "*." + presets->presetDB.presetExtension, true);

                chooser->launchAsync (
                    juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                    [chooser, alive = SafePointer<GuiManager> (&gui)] (const juce::FileChooser& chosen)
                    {
                        // The editor or its preset manager can be gone by the time the user
                        // answers, so both are tested again. A cancelled dialog gives an empty
                        // File, and nothing is loaded.
                        if (alive != nullptr && chosen.getResult() != juce::File() && alive->presetManager != nullptr)
                            alive->presetManager->LoadPreset (chosen.getResult().getFullPathName(), true);
                    });
            }
            break;

        case savePreset:
            if (presets != nullptr)
            {
                // With the command key held, a preset that already has a location is saved without
                // the save window. One that has no location yet goes to the window even with the
                // key held.
                if (CommandKeyDown() && presets->curPreset.location.isNotEmpty())
                    presets->SavePresetOrTell (presets->curPreset, true, true);
                else
                    presets->DoSaveWindow();
            }
            break;

        case presetDisplay:
            if (presets != nullptr && (presets->dropList == nullptr || ! presets->dropList->isShowing()))
                presets->ShowPresetDropDown (&gui, { item->getX(), item->getHeight() });
            break;

        case previousPreset:
            if (presets != nullptr)
                presets->GoToNextPreset (-1);
            break;

        case nextPreset:
            if (presets != nullptr)
                presets->GoToNextPreset (1);
            break;

        case undo: gui.undoManager.undo(); break;
        case redo: gui.undoManager.redo(); break;
        case settings: ShowSettings(); break;
        case zoom: ShowZoomMenu (*item); break;
        case oversampling: ShowOversamplingMenu (*item); break;
        case midiLearn: gui.ToggleTabWindow (PSTabPages::midi); break;
        case mpe: gui.ToggleTabWindow (PSTabPages::mpe); break;
        case tempo: OnTempoChanged (*item); break;
        case transparency: OnTransparencyChanged (*item); break;
        case cableColor: OnCableColourChanged (*item); break;

        case showHideCables:
            if (auto* cables = CablesOf (gui))
            {
                // The new state is worked out once and given to both the cables and the item, so
                // the picture agrees with what was asked for. With no cable manager the item keeps
                // its old look.
                const bool show = ! cables->showingCables;
                cables->ShowCables (show);

                if (auto* toggle = dynamic_cast<CustomToolbarToggle*> (item))
                {
                    toggle->toggledOn = show;
                    toggle->repaint();
                }
            }
            break;

        case qwertyKeyboard: gui.ShowMTK (! gui.IsMTKShown()); break;

        case midiPanic:
            if (core->GetModule() != nullptr)
                core->SendModuleMessage (ModuleNotifications::reset);
            break;

        case help:
        {
            // The address comes from the server: only a web page is opened, never a program or a file.
            const auto address = PSInternet::get()->catalog.GetBundleInfo().help_url.trim();
            OpenWebAddress (IsWebAddress (address) ? address : juce::String (documentationSite));
            break;
        }

        case updateAvailable: OnUpdateClicked(); break;
        // Ids without a case, the module's own controls among them, do nothing here.
        default: break;
    }
}

// Looks the button up by id because the menus close later, when the item may have been removed; a
// missing item, or one of another class, is left alone. The button returns to its normal look, and
// if the mouse is over it, the release belonging to the click that closed the menu is not to count
// as a new click.
void PSToolbar::ResetMenuItem (int itemId)
{
    if (auto* button = FindItemAs<CustomToolbarButton> (itemId))
    {
        button->setState (juce::Button::buttonNormal);

        if (button->isMouseOver())
            button->ignoreNextRelease = true;
    }
}

// Returns while the menu is still open; the choice is handled in the callback. The zoom read here
// is the one in the header, the ticked entry and the starting point of Zoom In and Zoom Out.
void PSToolbar::ShowZoomMenu (juce::ToolbarItemComponent& item)
{
    const int current = CurrentZoomPercent();

    juce::PopupMenu menu;
    menu.addSectionHeader ("Current Zoom: " + juce::String (current) + "%");
    menu.addSeparator();
    menu.addItem (zoomToNormal, "Zoom To Normal" + ShortcutText (CommandIDs::zoomTo100, false));
    menu.addItem (zoomIn, "Zoom In" + ShortcutText (CommandIDs::zoomIn));
    menu.addItem (zoomOut, "Zoom Out" + ShortcutText (CommandIDs::zoomOut));
    menu.addSeparator();

    // The added one keeps an id away from 0, which means a dismissed menu. The 100% entry gets id
    // 101, and the callback takes the one off again. A zoom that lies between the levels leaves
    // them all unticked.
    for (const int level : ZOOM_LEVEL_PERCENTS)
        menu.addItem (level + 1, juce::String (level) + "%", true, level == current);

    // With the editor as its parent, the menu is drawn inside it instead of in a desktop window of
    // its own.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&item).withParentComponent (core->gui.get()),
                        [this, alive = SafePointer<PSToolbar> (this), current] (int result)
                        {
                            // The toolbar can be deleted while the menu is open, so no member may
                            // be touched before this test.
                            if (alive == nullptr)
                                return;

                            if (result > 0)
                            {
                                // Limiting the zoom before the step keeps Zoom In at 150 or below
                                // and Zoom Out at 50 or above. From 125 they give 135 and 115;
                                // from 145 Zoom In gives 150, and from 55 Zoom Out gives 50.
                                const int percent = result == zoomToNormal ? 100
                                                    : result == zoomIn     ? std::min (current, 140) + zoomStep
                                                    : result == zoomOut    ? std::max (current, 60) - zoomStep
                                                                           : result - 1;
                                auto& gui = *core->gui;
                                gui.LeaveFullScreen();
                                gui.SetZoom (percent / 100.0, true);
                                UpdateToolbar();
                            }

                            // Also reached when the menu was dismissed, as the button has to be
                            // released then too.
                            ResetMenuItem (zoom);
                        });
}

// The ids of the entries are the oversampling factors themselves, so the result can be passed on
// without a table. A further factor needs an entry here and a wider range in the callback.
void PSToolbar::ShowOversamplingMenu (juce::ToolbarItemComponent& item)
{
    const int current = core->userOversampling;

    juce::PopupMenu menu;
    menu.addSectionHeader ("Oversampling Quality");
    menu.addSeparator();
    menu.addItem (1, "1x (Normal Quality)", true, current == 1);
    menu.addItem (2, "2x", true, current == 2);
    menu.addItem (3, "3x", true, current == 3);
    menu.addItem (4, "4x (Highest Quality)", true, current == 4);

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&item).withParentComponent (core->gui.get()),
                        [this, alive = SafePointer<PSToolbar> (this)] (int result)
                        {
                            if (alive == nullptr)
                                return;

                            // A dismissed menu gives 0 and fails the range test. The choice is
                            // compared with the setting as it is now, not as it was when the menu
                            // opened, so picking the active factor does not reach the processor.
                            if (result >= 1 && result <= 4 && result != core->userOversampling)
                            {
                                // The processor stores the standalone application's choice itself.
                                core->processor.SetUserOversampling (result);
                                UpdateToolbar();
                            }

                            ResetMenuItem (oversampling);
                        });
}

void PSToolbar::OnTempoChanged (juce::ToolbarItemComponent& item)
{
    auto* control = dynamic_cast<ToolbarTempoControl*> (&item);

    // A report that brings no new tempo ends here, so it does not mark the preset as changed.
    if (control == nullptr || (double) control->tempo == core->tempo.load())
        return;

    core->tempo = (double) control->tempo;

    if (core->IsStandalone())
        UpdateToolbar();

    core->gui->MarkPresetChanged();
}

// Carries the popup slider's value over to the cables and redraws them. The preference is written
// in the standalone application only; elsewhere the level stays with the cable manager.
void PSToolbar::OnTransparencyChanged (juce::ToolbarItemComponent& item)
{
    auto* button = dynamic_cast<CustomTransparencyButton*> (&item);
    auto* cables = CablesOf (*core->gui);

    if (button == nullptr || cables == nullptr)
        return;

    const auto level = (float) juce::jlimit (0.0, 1.0, button->popupSlider.slider.getValue());
    cables->transparencyLevel = level;

    if (core->IsStandalone())
        cables->Prefs().transparencyLevel = level;

    // The cable layer keeps its picture, in which every cable still has the old opacity.
    cables->GetCableDrawer().RenewBuffer();
    cables->UpdateOtherCablesIfNecessary();
    cables->repaint();
}

// The colour and the random choice are taken over together, because the picker can change either
// one. As with the transparency, only the standalone application keeps them as preferences, the
// colour there as an ARGB number.
void PSToolbar::OnCableColourChanged (juce::ToolbarItemComponent& item)
{
    auto* picker = dynamic_cast<CustomToolbarColorPicker*> (&item);
    auto* cables = CablesOf (*core->gui);

    if (picker == nullptr || cables == nullptr)
        return;

    cables->cableColour = picker->circle.colour;
    cables->randomCableColour = picker->circle.isRandom;

    if (core->IsStandalone())
    {
        cables->Prefs().cableColour = picker->circle.colour.getARGB();
        cables->Prefs().randomCableColour = picker->circle.isRandom;
    }
}

void PSToolbar::OnUpdateClicked()
{
    auto& gui = *core->gui;

    // In every mode but the automatic one, the click only puts the question; no download is
    // started from here.
    if (PSPrefs::get()->UpdateMode != UpdateModes::automatic)
    {
        gui.msgBox->showYesNoBox ("askToUpdate", SafeMsgDialog::questionIcon, "Install updates?",
                                  "Updates are available. Would you like to install them?", {}, {}, {});
        return;
    }

    // Put only if no message box is open already. Its answer is not awaited: the product download
    // below starts whether or not the question was shown.
    if (gui.softwareUpdater != nullptr && gui.softwareUpdater->HasUpdate() && ! gui.msgBox->IsOpen())
        gui.msgBox->showYesNoBox ("askToUpdate", SafeMsgDialog::questionIcon, "Download software update?",
                                  "A software update is available. Would you like to visit the Tamsel Audio website "
                                  "to download it?",
                                  {}, {}, {});

    PSInternet::get()->catalog.DownloadAllPurchasedProducts (false);
}

void PSToolbar::ShowSettings()
{
    if (auto* panel = core->gui->prefsPanel.get())
        panel->Show();
}
