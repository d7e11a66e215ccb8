/*
 * Offers the window's actions to JUCE as commands with shortcuts, carries them out, and switches
 * presets on program changes. One static table feeds both the list of command IDs and the details
 * of each command, while perform() has its own switch, so a new command needs a row in the table
 * and a case there. Undo and redo are filtered by a product feature wherever commands are listed,
 * described or run. Program changes take a separate path: a deferred one is only stored and
 * flagged, then comes back through handleAsyncUpdate() to be resolved to a preset.
 */
#include "gui/GuiManager.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "cables/CableMgr.h"
#include "gui/CommandIDs.h"
#include "presets/PresetManager.h"
#include "settings/PSPrefs.h"

#include <ModuleNotifications.h>

namespace
{
// JUCE maps this to Cmd on macOS and to Ctrl on Windows and Linux, so one table serves every
// platform.
constexpr int command = juce::ModifierKeys::commandModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int zoomStepPercent = 10;

// One row of the table. Rows are filled by position, so a reordered or inserted field must be
// matched in each row.
struct Command
{
    juce::CommandID id;
    const char* name;
    const char* description;
    const char* category;
    int keyCode;
    int modifiers;

    /** A second key, for a command that people know by two: 0 for none. */
    int otherKeyCode = 0;
    int otherModifiers = 0;
};

const std::vector<Command>& GetCommands()
{
    using namespace CommandIDs;

    // Built on the first call and kept for the life of the program. Redo is the one row with a
    // second key; the others leave those two fields at 0.
    static const std::vector<Command> commands {
        { newPreset, "New Preset", "Create a blank preset", "Presets", 'N', command },
        { newPresetWithoutAsking, "New Preset", "Create a blank preset", "Presets", 'N', command | shift },
        { savePreset, "Save Preset", "Save the current preset", "Presets", 'S', command },
        { savePresetWithID, "Save Preset", "Save the current preset", "Presets", 'S', command | shift },

        { undo, "Undo", "Undo the last operation", "Application", 'Z', command },
        { redo, "Redo", "Redo the last undone operation", "Application", 'Y', command, 'Z', command | shift },

        { toggleMidiMapping, "Show/Hide MIDI Mapping", "Show/Hide MIDI Mapping.", "Application", '2', command },
        { toggleMPEMapping, "Show/Hide MPE Mapping", "Show/Hide MPE Mapping", "Application", '1', command },

        { zoomTo100, "Zoom to 100%", "Zoom To default of 100%.", "Application", '0', 0 },
        { zoomIn, "Zoom In", "Zoom in.", "Application", '=', command },
        { zoomOut, "Zoom Out", "Zoom out.", "Application", '-', command },

        { nextPreset, "Next Preset", "Move to next preset.", "Presets", juce::KeyPress::rightKey, command },
        { previousPreset, "Previous Preset", "Move to the previous preset.", "Presets", juce::KeyPress::leftKey,
          command },

        { toggleQwertyKeyboard, "Show/Hide QWERTY Keyboard", "Show/Hide QWERTY Keyboard.", "Application", 'K',
          command },
        { toggleCables, "Show/Hide Cables", "Show/Hide all cables.", "Application", 'D', command },
        { midiPanic, "MIDI Panic!", "MIDI Panic!", "Application", 'M', command },
    };

    return commands;
}

// The table keeps its undo and redo rows even in a product without undo, so callers must ask here
// before they offer or run a command.
bool ProductHas (juce::CommandID id)
{
    return PSPrefs::get()->identity.features.undo || (id != CommandIDs::undo && id != CommandIDs::redo);
}
}

void GuiManager::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (const auto& entry : GetCommands())
        if (ProductHas (entry.id))
            commands.add (entry.id);
}

void GuiManager::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    for (const auto& entry : GetCommands())
    {
        // An ID without a row leaves info as JUCE passed it in.
        if (entry.id == id && ProductHas (id))
        {
            info.setInfo (juce::translate (entry.name), juce::translate (entry.description), entry.category, 0);
            info.addDefaultKeypress (entry.keyCode, entry.modifiers);

            if (entry.otherKeyCode != 0)
                info.addDefaultKeypress (entry.otherKeyCode, entry.otherModifiers);
        }
    }

    // A product without undo has no such commands, and they do nothing.
    if (! ProductHas (id))
        return info.setActive (false);

    // The zero flags given to setInfo() leave a command enabled, so only those that depend on the
    // current state need a case here.
    switch (id)
    {
        case CommandIDs::savePreset: info.setActive (bPresetDirty); break;

        // Stricter than a plain save: the preset must also carry an ID already.
        case CommandIDs::savePresetWithID:
            info.setActive (bPresetDirty && presetManager != nullptr && presetManager->curPreset.presetID.isNotEmpty());
            break;

        case CommandIDs::undo: info.setActive (undoManager.canUndo()); break;
        case CommandIDs::redo: info.setActive (undoManager.canRedo()); break;
        default: break;
    }
}

bool GuiManager::perform (const InvocationInfo& invocation)
{
    switch (invocation.commandID)
    {
        case CommandIDs::newPreset: OnNewPresetClicked (false); return true;
        case CommandIDs::newPresetWithoutAsking: OnNewPresetClicked (true); return true;

        // Both IDs save in the same way. A preset without a location has no file to write to yet,
        // so the save window opens instead.
        case CommandIDs::savePreset:
        case CommandIDs::savePresetWithID:
            if (presetManager->curPreset.location.isEmpty())
                presetManager->DoSaveWindow();
            else
                presetManager->SavePresetOrTell (presetManager->curPreset, true, true);

            return true;

        case CommandIDs::undo:
            // Checked again because an ID can arrive here without having been listed. The command
            // still counts as handled when nothing is undone.
            if (ProductHas (CommandIDs::undo))
                undoManager.undo();

            return true;

        case CommandIDs::redo:
            if (ProductHas (CommandIDs::redo))
                undoManager.redo();

            return true;

        case CommandIDs::toggleMidiMapping: ToggleTabWindow (PSTabPages::midi); return true;
        case CommandIDs::toggleMPEMapping: ToggleTabWindow (PSTabPages::mpe); return true;

        case CommandIDs::zoomTo100:
            LeaveFullScreen();
            SetZoom (1.0, true);
            return true;

        case CommandIDs::zoomIn: StepZoom (zoomStepPercent); return true;
        case CommandIDs::zoomOut: StepZoom (-zoomStepPercent); return true;

        case CommandIDs::nextPreset: presetManager->GoToNextPreset (1); return true;
        case CommandIDs::previousPreset: presetManager->GoToNextPreset (-1); return true;

        case CommandIDs::toggleQwertyKeyboard: ShowMTK (! IsMTKShown()); return true;

        case CommandIDs::toggleCables:
        {
            auto* cables = container != nullptr ? container->GetCableMgr() : nullptr;

            // Returning false tells JUCE that the command was not carried out.
            if (cables == nullptr)
                return false;

            cables->ShowCables (! cables->showingCables);
            UpdateToolbar();
            return true;
        }

        case CommandIDs::midiPanic: core.SendModuleMessage (ModuleNotifications::reset); return true;

        default: return false;
    }
}

// Moves the zoom by a number of percentage points from the current scale, not to the next entry of
// the level list: 1.25 with a step of 10 becomes 1.35.
void GuiManager::StepZoom (int percent)
{
    LeaveFullScreen();

    // Rounded, not truncated, because a float scale times 100 can land just below the whole
    // percent.
    const int stepped = (int) std::lround (GetScale() * 100.0f) + percent;
    // Only the limit in the direction of travel is applied, so a scale already outside the range
    // is not pulled to the opposite end. This relies on the levels being sorted in ascending
    // order.
    SetZoom (
        (percent > 0 ? std::min (stepped, ZOOM_LEVEL_PERCENTS.back()) : std::max (stepped, ZOOM_LEVEL_PERCENTS.front()))
            / 100.0,
        true);
}

void GuiManager::OnProgramChange (int program, bool defer, bool)
{
    if (! PSPrefs::get()->bProgramChangesChangePresets)
        return;

    // The audio thread must not read the category lists, which the message thread rebuilds without a lock.
    if (defer)
    {
        // Stored before the flag is raised, since the handler clears the flag first and then reads
        // the number.
        pendingProgram = program;

        // Only the first change since the last update triggers one. Later ones just replace the
        // number, so of a quick burst of 3, 4, 5 the handler may load only 5.
        if (! bProgramChangePending.exchange (true))
            triggerAsyncUpdate();

        return;
    }

    const int count = presetManager != nullptr ? presetManager->NumPresetsInCurrentCategory() : 0;

    // Also keeps the remainder below from dividing by zero.
    if (count <= 0)
        return;

    pendingProgram = program;
    // Programs beyond the end of the category wrap round: with 8 presets, program 10 gives index
    // 2.
    const int index = program % count;

    // Nothing is loaded yet in this case; the index travels with the question as its last
    // argument.
    if (bPresetDirty && PSPrefs::get()->bAskToSave)
        return msgBox->showYesNoCancelBox (
            "programChangeSwitchDirty", SafeMsgDialog::questionIcon, juce::translate ("Save Your Changes?"),
            juce::translate ("Would you like to save your changes before proceeding?"), {}, {}, {}, index);

    // A remainder in C++ keeps the sign of the program, so a negative one can give a negative
    // index, which loads nothing here.
    if (index >= 0)
        presetManager->LoadPreset (index);
}
