// What the module asks of the interface: zoom to a control, boxes, file dialogs and dropped files.

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "gui/GuiManager.h"
#include "gui/GuiManagerViewport.h"
#include "presets/PresetDropList.h"
#include "presets/PresetManager.h"
#include "support/Text.h"

#include <PSHost.h>

namespace
{
SafeMsgDialog::AlertIconType IconOf (MessageBoxType type)
{
    switch (type)
    {
        case MessageBoxType::question: return SafeMsgDialog::questionIcon;
        case MessageBoxType::warning: return SafeMsgDialog::warningIcon;
        case MessageBoxType::information: return SafeMsgDialog::infoIcon;
        // A value outside the listed ones, which a module could pass, shows a box without an icon.
        default: return SafeMsgDialog::noIcon;
    }
}

/** A box waits while the module's file dialog is open, and is then dropped. */
GuiManager* InterfaceForBox (PSCore& core)
{
    // The result is also null without an interface, during shutdown and on any thread but the
    // message thread, so callers simply drop the request.
    auto* gui = core.gui.get();
    const bool available = gui != nullptr && juce::MessageManager::existsAndIsCurrentThread() && ! gui->bShuttingDown
                           && ! gui->bNativeFileDialogOpen;
    return available ? gui : nullptr;
}

bool CopyPath (const juce::File& chosen, char* path, int capacity)
{
    const auto utf8 = chosen.getFullPathName().toStdString();

    // The capacity counts bytes, including the closing zero: a path of 9 bytes needs 10. A path
    // that does not fit is refused whole, and the buffer is left untouched.
    if (path == nullptr || capacity <= 0 || (int) utf8.size() >= capacity)
        return false;

    std::memcpy (path, utf8.c_str(), utf8.size() + 1);
    return true;
}

// Shared by opening and saving, which differ only in the callable that shows the chooser. False
// means cancelled, not available or too long for the buffer, and the caller cannot tell which.
// Title and patterns come in as Latin-1, while the path goes out as UTF-8.
template <typename Show>
bool RunFileDialog (PSCore& core, const char* title, const char* patterns, char* path, int capacity, Show&& show)
{
    auto* gui = core.gui.get();

    if (gui == nullptr || ! juce::MessageManager::existsAndIsCurrentThread())
        return false;

    // Null and empty patterns both let every file be chosen.
    const juce::String filter = patterns != nullptr && *patterns != 0 ? FromLatin1 (patterns) : "*";
    // The last argument asks for the framework's own dialog instead of the system's.
    juce::FileChooser chooser (FromLatin1 (title), {}, filter, false);

    // Buttons and switches tell the module nothing while it waits, and it asks for no boxes.
    gui->bNativeFileDialogOpen = true;
    // This call blocks until the dialog closes while messages are still handled, so the flag has
    // to be set before it and cleared after it.
    const bool chosen = show (chooser);
    gui->bNativeFileDialogOpen = false;

    return chosen && CopyPath (chooser.getResult(), path, capacity);
}

/** Scales the panel about the control and scrolls to it; the null handle or a zoom of 1 ends the focus. */
void ZoomPanel (PSCore& core, Handle handle, double zoom)
{
    auto& gui = *core.gui;
    auto* panel = core.GetPanel();

    // A zoom that is not finite or not positive ends the focus as well, so it never reaches the
    // transform.
    if (handle == 0 || zoom == 1.0 || ! std::isfinite (zoom) || zoom <= 0.0)
    {
        gui.UseViewPortForModule (false);
        panel->setTransform ({});
        return;
    }

    const auto control = panel->Use<juce::Component> (handle);

    // A handle that yields no component leaves the current focus and scroll position as they are.
    if (! control)
        return;

    // Must come before the viewport is read, as the pointer is used below without a test.
    gui.UseViewPortForModule (true);
    const auto* viewport = gui.viewport.get();
    // Compared before the new transform replaces the old one, with a tolerance because the
    // transform holds floats.
    const bool zoomChanged = std::abs (panel->getTransform().mat00 - (float) zoom) > 1.0e-4f;
    panel->setTransform (juce::AffineTransform::scale ((float) zoom));

    // The control's centre is scaled and half the view is taken off: a centre of (400, 300) at
    // zoom 2 becomes (800, 600), and a view of 600 x 400 then starts at (500, 400).
    const auto centre = (control->getBounds().getCentre().toDouble() * zoom).roundToInt();
    const auto target = centre - juce::Point (viewport->getViewWidth() / 2, viewport->getViewHeight() / 2);

    // After a change of zoom the old position means nothing at the new scale, so the view jumps;
    // between controls at the same zoom it glides.
    if (zoomChanged)
        gui.viewport->setViewPosition (target);
    else
        gui.ScrollSmoothlyTo (target);
}
}

void PSHost::PSModule_ZoomToComponent (Handle handle, double zoom)
{
    auto& gui = *core.gui;
    auto* panel = core.GetPanel();

    if (panel == nullptr)
        return;

    // The browser comes back when the zoom is done, fitted again to what its parent now is.
    auto* presets = gui.presetManager.get();
    auto* browser = presets != nullptr ? presets->dropList.get() : nullptr;
    // A safe pointer, since the parent may be deleted while the zoom rearranges the components; it
    // then turns null and the browser is not shown again.
    const juce::Component::SafePointer<juce::Component> browserParent (
        browser != nullptr ? browser->getParentComponent() : nullptr);
    // Read before the browser is hidden, so that it can return to the same place.
    const auto browserPosition = browser != nullptr ? browser->getPosition() : juce::Point<int>();

    if (browserParent != nullptr)
        browser->HideDropList (false);

    ZoomPanel (core, handle, zoom);

    if (browserParent != nullptr)
        presets->ShowPresetDropDown (browserParent, browserPosition);
}

void PSHost::PSModule_ShowMessageBox (MessageBoxType type, const char* title, const char* text)
{
    if (auto* gui = InterfaceForBox (core))
        gui->DoMsgBox ("ModuleMessage", FromLatin1 (title), FromLatin1 (text), IconOf (type));
}

void PSHost::PSModule_ShowQuestionBox (const char* questionID, const char* title, const char* text)
{
    if (auto* gui = InterfaceForBox (core))
        gui->DoMsgBox ("ModuleQuestion", FromLatin1 (title), FromLatin1 (text), SafeMsgDialog::questionIcon, true,
                       FromLatin1 (questionID));
}

void PSHost::PSModule_GetTextDialog (const char* requestID, MessageBoxType type, const char* title, const char* message,
                                     const char* initialText)
{
    if (auto* gui = InterfaceForBox (core))
        gui->msgBox2->showGetTextBox ("ModuleText", IconOf (type), FromLatin1 (title), FromLatin1 (message),
                                      FromLatin1 (initialText), FromLatin1 (requestID));
}

void PSHost::PSModule_RegisterDropFileExtension (const char* extension)
{
    // An empty extension is ignored, as is one that arrives while there is no interface to keep
    // it.
    if (const auto text = FromLatin1 (extension, mostModuleNameBytes); text.isNotEmpty() && core.gui != nullptr)
        core.gui->dropFileExtensions.add (text);
}

bool PSHost::PSModule_ShowOpenFileDialog (const char* title, const char* patterns, char* path, int capacity)
{
    return RunFileDialog (core, title, patterns, path, capacity,
                          [] (juce::FileChooser& chooser) { return chooser.browseForFileToOpen(); });
}

bool PSHost::PSModule_ShowSaveFileDialog (const char* title, const char* patterns, char* path, int capacity)
{
    // The argument makes the chooser warn before an existing file is chosen for overwriting.
    return RunFileDialog (core, title, patterns, path, capacity,
                          [] (juce::FileChooser& chooser) { return chooser.browseForFileToSave (true); });
}
