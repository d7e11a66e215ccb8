/*
 * Numbers the commands consecutively from 0x7000 to 0x700f, so one inserted midway shifts all
 * those after it.
 */
#pragma once

/** The commands of GuiManager. */
namespace CommandIDs
{
enum : int
{
    newPreset = 0x7000,
    newPresetWithoutAsking,
    savePreset,
    savePresetWithID,
    undo,
    redo,
    toggleMidiMapping,
    toggleMPEMapping,
    zoomTo100,
    zoomIn,
    zoomOut,
    nextPreset,
    previousPreset,
    toggleQwertyKeyboard,
    toggleCables,
    midiPanic
};
}
