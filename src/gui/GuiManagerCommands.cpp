#include "gui/GuiManager.h"

#include "gui/CommandIDs.h"
#include "settings/PSPrefs.h"

namespace
{
constexpr int command = juce::ModifierKeys::commandModifier;
constexpr int zoomStepPercent = 10;

struct Command
{
    juce::CommandID id;
    const char* name;
    const char* description;
    const char* category;
    int keyCode;
    int modifiers;
};

const std::vector<Command>& GetCommands()
{
    using namespace CommandIDs;

    static const std::vector<Command> commands {
        { undo, "Undo", "Undo the last operation", "Application", 'Z', command },
        { redo, "Redo", "Redo the last undone operation", "Application", 'Y', command },

        { toggleMidiMapping, "Show/Hide MIDI Mapping", "Show/Hide MIDI Mapping.", "Application", '2', command },
        { toggleMPEMapping, "Show/Hide MPE Mapping", "Show/Hide MPE Mapping", "Application", '1', command },

        { zoomTo100, "Zoom to 100%", "Zoom To default of 100%.", "Application", '0', 0 },
        { zoomIn, "Zoom In", "Zoom in.", "Application", '=', command },
        { zoomOut, "Zoom Out", "Zoom out.", "Application", '-', command },

        { toggleQwertyKeyboard, "Show/Hide QWERTY Keyboard", "Show/Hide QWERTY Keyboard.", "Application", 'K',
          command },
    };

    return commands;
}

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
        if (entry.id == id && ProductHas (id))
        {
            info.setInfo (juce::translate (entry.name), juce::translate (entry.description), entry.category, 0);
            info.addDefaultKeypress (entry.keyCode, entry.modifiers);
        }
    }

    if (id == CommandIDs::undo)
        info.setActive (undoManager.canUndo());
    else if (id == CommandIDs::redo)
        info.setActive (undoManager.canRedo());
}

bool GuiManager::perform (const InvocationInfo& invocation)
{
    switch (invocation.commandID)
    {
        case CommandIDs::undo: undoManager.undo(); return true;
        case CommandIDs::redo: undoManager.redo(); return true;

        case CommandIDs::toggleMidiMapping: ToggleTabWindow (PSTabPages::midi); return true;
        case CommandIDs::toggleMPEMapping: ToggleTabWindow (PSTabPages::mpe); return true;

        case CommandIDs::zoomTo100:
            LeaveFullScreen();
            SetZoom (1.0, true);
            return true;

        case CommandIDs::zoomIn: StepZoom (zoomStepPercent); return true;
        case CommandIDs::zoomOut: StepZoom (-zoomStepPercent); return true;

        case CommandIDs::toggleQwertyKeyboard: ShowMTK (! IsMTKShown()); return true;

        default: return false;
    }
}

void GuiManager::StepZoom (int percent)
{
    LeaveFullScreen();

    const int stepped = (int) (GetScale() * 100.0f + 0.5f) + percent;
    SetZoom (
        (percent > 0 ? std::min (stepped, ZOOM_LEVEL_PERCENTS.back()) : std::max (stepped, ZOOM_LEVEL_PERCENTS.front()))
            / 100.0,
        true);
}
