#pragma once

/** The ids of the toolbar's items. The framework's own separator and spacers have negative ids. */
namespace ToolbarItemIDs
{
enum : int
{
    newPreset = 3,
    loadPreset,
    savePreset,
    presetDisplay,
    previousPreset,
    nextPreset,
    undo,
    redo,
    settings,
    zoom,
    oversampling,
    midiLearn,
    mpe,
    tempo,
    transparency,
    cableColor,
    showHideCables,
    qwertyKeyboard,
    midiPanic,
    showCart,
    help,
    updateAvailable,
    convertLegacyPresets,
    test,

    separatorBar = -1,
    spacer = -2,
    flexibleSpacer = -3,

    /** Controls that the module moves onto the toolbar. */
    firstModuleItem = 10000,
    lastModuleItem = 10500
};
}
