/*
 * Opens and closes the keyboard window and decides when it listens. Show registers with the
 * GuiManager for key events and action messages before it opens the dialog; Hide and OnDialogClose
 * undo this through StopListening. In between, actionListenerCallback keeps two flags that suspend
 * the window: a modal dialog merely silences it, while the preset list also closes the dialog
 * until the list has gone.
 */
#include "keyboards/MTK.h"

#include "app/PSCore.h"
#include "gui/GuiManager.h"
#include "gui/SafeDialogManager.h"
#include "support/Log.h"

namespace
{
constexpr auto dialogTitle = "QWERTY Keyboard";
constexpr auto dialogID = "MTK";
constexpr auto presetListShowing = "preset-drop-showing";
constexpr auto presetListHiding = "preset-drop-hiding";

/** Narrow, so that an octave's name fits over one key. */
juce::Font MakeLegendFont()
{
    return juce::Font ("Arial", 20.0f, juce::Font::plain).withHorizontalScale (0.7f);
}

bool IsAnyModalDialogOpen()
{
    return ! SafeDialogManager::get()->modalDialogs.isEmpty();
}

void RefuseFocus (juce::Component& component)
{
    component.setWantsKeyboardFocus (false);

    for (auto* child : component.getChildren())
        RefuseFocus (*child);
}
}

MTK::MTK (PSCore* instance)
    : keyboard (instance, KeyboardOrientation::horizontal), gui (*instance->gui), legendFont (MakeLegendFont())
{
    dialog.listener = this;
    lostKeysTimer.RideOn (this);

    BuildSidePanel();
    BuildSliders();
    BuildKeyboard();
    BuildKeyboardArea();
    BuildWatchedKeys();
    // Comes after the Build methods, for it runs the velocity slider's callback and may scroll the
    // finished viewport to the mapped keys.
    Reset();

    // Keys come through the interface around it. Were the focus to move about in here, that would end held notes.
    RefuseFocus (*this);
}

MTK::~MTK()
{
    Hide();
    keyboardScrollBar.setLookAndFeel (nullptr);
}

void MTK::Show()
{
    if (IsShown())
        return;

    Log ("Showing MTK");
    StartListening();
    OpenDialog();
}

void MTK::Hide()
{
    if (! IsShown())
        return;

    Log ("Hiding MTK");
    StopListening();

    if (dialog.IsOpen())
        dialog.CloseDialog();
}

bool MTK::OnDialogClose (const juce::String&)
{
    StopListening();
    SetSustain (false);
    return true;
}

void MTK::OpenDialog()
{
    // Centred while it has no bounds yet; afterwards it returns to its last place.
    if (dialog.getBounds().isEmpty())
        dialog.ShowCentered (&gui, this, dialogTitle, dialogID);
    else
        dialog.ShowAt (&gui, this, dialogTitle, dialog.getBounds(), dialogID);
}

void MTK::StartListening()
{
    // Asked directly, as the messages tell only of later changes.
    modalDialogIsOpen = IsAnyModalDialogOpen();
    gui.addActionListener (this);
    gui.addKeyListener (this);
}

void MTK::StopListening()
{
    // Comes first, because no release reaches the held keys once the key listener is gone.
    ReleaseEverything();
    lostKeysTimer.Sleep();
    gui.removeKeyListener (this);
    gui.removeActionListener (this);
    // With both flags clear, IsShown depends on the dialog alone.
    modalDialogIsOpen = presetListIsOpen = false;
}

void MTK::actionListenerCallback (const juce::String& message)
{
    // Messages arrive late, so the manager knows better what is open by now.
    if (message == SDM_SHOWING_MODAL || message == SDM_CLOSING_MODAL)
        modalDialogIsOpen = IsAnyModalDialogOpen();
    else if (message == presetListShowing || message == presetListHiding)
        presetListIsOpen = message == presetListShowing;
    else
        return;

    if (IsSuspended())
        ReleaseEverything();

    if (presetListIsOpen && dialog.IsOpen())
        dialog.CloseDialog();
    else if (! presetListIsOpen && ! dialog.IsOpen())
        OpenDialog();
}
