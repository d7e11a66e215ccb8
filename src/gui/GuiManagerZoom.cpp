/*
 * Converts between a zoom factor and the size of the editor, and lays out the interface in
 * whatever size results. SetZoom and OnPanelSizeChanged go through ResizeEditor, which sizes the
 * editor; resized() then shares the space among toolbar, side panel and panel, and RememberZoom
 * stores the scale read back from the transform. In full screen the size is given, so
 * FitMaximisedScale derives maximisedScale from it, and a pass made through SetScaledBounds places
 * the panel. The flags bWasFullScreen, bSettingScaledBounds and bZoomFromSettingsPending keep
 * these passes from undoing each other.
 */
#include "gui/GuiManager.h"

#include "app/PSContainer.h"
#include "app/PSStandaloneFilterApp.h"
#include "app/PluginEditor.h"
#include "app/StandaloneWindow.h"
#include "gui/SafeDialogManager.h"
#include "mapping/TabbedPanel.h"
#include "settings/PSPrefs.h"
#include "settings/UtilityFunctions.h"
#include "store/WebStatusNoticeWindow.h"
#include "support/Log.h"
#include "toolbar/PSToolbar.h"

namespace
{
constexpr int horizontalScreenMargin = 10;

juce::Rectangle<int> GetUsableScreenArea (const juce::Component* reference)
{
    // A component with empty bounds says nothing about its display, so it is treated like a null
    // one and the largest monitor is used.
    if (reference != nullptr && ! reference->getScreenBounds().isEmpty())
        if (const auto* display =
                juce::Desktop::getInstance().getDisplays().getDisplayForRect (reference->getScreenBounds()))
            return display->userArea;

    return GetUserAreaBoundsOfLargestMonitor();
}

/** The room that the window's frame, or a plug-in host's, takes above the editor. */
int GetVerticalScreenMargin (bool standalone, const juce::Component* window)
{
    if (! standalone)
        return juce::PluginHostType().isReason() ? 150 : 120;

    // A peer may be absent or not know its frame yet. A known top of 31 gives 39, while an unknown
    // or zero one gives 30.
    const auto* peer = window != nullptr ? window->getPeer() : nullptr;
    const auto frame = peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
    return frame && frame->getTop() > 0 ? frame->getTop() + 8 : 30;
}
}

PspluginAudioProcessorEditor* GuiManager::GetEditor() const
{
    return findParentComponentOfClass<PspluginAudioProcessorEditor>();
}

PSStandaloneFilterApp* GuiManager::GetAppIfStandalone() const
{
    return core.IsStandalone() ? PSStandaloneFilterApp::Get() : nullptr;
}

juce::ResizableWindow* GuiManager::GetMainWindow() const
{
    return core.IsStandalone() ? findParentComponentOfClass<juce::ResizableWindow>() : nullptr;
}

bool GuiManager::IsFullScreen() const
{
    const auto* window = GetMainWindow();
    return window != nullptr && window->isFullScreen();
}

void GuiManager::LeaveFullScreen()
{
    if (IsFullScreen())
        GetMainWindow()->setFullScreen (false);
}

float GuiManager::GetScale() const
{
    const auto transform = getTransform();
    // The mean of both diagonal terms, without their signs, is the scale as long as the transform
    // holds no rotation: 1.5 and 1.5 give 1.5.
    return (std::abs (transform.mat00) + std::abs (transform.mat11)) / 2.0f;
}

juce::Rectangle<int> GuiManager::GetNaturalSize() const
{
    const auto panel = container->GetDefaultBounds();
    // A toolbar without a parent takes no room, even if the object exists.
    const bool hasToolbar = toolbar != nullptr && toolbar->getParentComponent() != nullptr;
    // The rectangle starts at the origin, which lets ResizeEditor compare it directly with the
    // editor's local bounds.
    return { panel.getWidth() + GetSidePanelWidth(), panel.getHeight() + (hasToolbar ? TOOLBAR_HEIGHT : 0) };
}

juce::Rectangle<int> GuiManager::GetMinSize()
{
    return container->GetMinBounds();
}

juce::Rectangle<int> GuiManager::GetMaxSize()
{
    const auto panel = container->GetMaxBounds();
    // Side panel and toolbar are counted whether or not they are shown, unlike in GetNaturalSize,
    // so the limit does not depend on them.
    return { panel.getWidth() + CONTROLLER_WINDOW_WIDTH, panel.getHeight() + TOOLBAR_HEIGHT };
}

void GuiManager::resized()
{
    // The null test must stay first, as TrackFullScreen reads the container. TrackFullScreen also
    // records the window's state, so it has to run on each pass; when it returns false, the layout
    // is left to the update it has triggered.
    if (container == nullptr || ! TrackFullScreen() || getWidth() <= 0)
        return;

    if (bWasFullScreen)
    {
        if (viewport != nullptr)
            ResizeMaximizedFocusMode();
        else
            ResizeMaximized();

        return;
    }

    const auto rest = PlaceToolbarAndSidePanel();

    if (viewport != nullptr)
        viewport->setBounds (rest.reduced (1));
    else
        container->setBounds (rest);

    PlaceOverlays();
    RememberZoom();
}

bool GuiManager::TrackFullScreen()
{
    const bool isNow = IsFullScreen();
    // The new state is stored at once, so each change into or out of full screen is seen by one
    // call only.
    const bool was = std::exchange (bWasFullScreen, isNow);

    if (isNow && ! was)
    {
        // Noted on the way in, to be compared on the way out: another default size or a side panel
        // that came or went means that the restored window no longer suits its contents.
        fullScreenPanelBounds = container->GetDefaultBounds();
        bFullScreenSidePanel = sidePanel != nullptr;
    }
    else if (was && ! isNow
             && (fullScreenPanelBounds != container->GetDefaultBounds()
                 || bFullScreenSidePanel != (sidePanel != nullptr)))
    {
        // The window has gone back to a size that was made for other contents.
        bZoomFromSettingsPending = true;
        // The flag set above also stops RememberZoom from storing the scale of the unsuitable size
        // as WindowZoom in the meantime.
        triggerAsyncUpdate();
        return false;
    }

    return true;
}

juce::Rectangle<int> GuiManager::PlaceToolbarAndSidePanel()
{
    auto rest = getLocalBounds();

    // The order of the cuts matters: the toolbar goes first and spans the full width, and the side
    // panel then starts below it.
    if (toolbar != nullptr && toolbar->isVisible() && (core.GetModule() != nullptr || viewport != nullptr))
        toolbar->setBounds (rest.removeFromTop (TOOLBAR_HEIGHT));

    if (sidePanel != nullptr)
        sidePanel->setBounds (rest.removeFromLeft (CONTROLLER_WINDOW_WIDTH));

    return rest;
}

void GuiManager::ResizeMaximized()
{
    // Without a module the container fills the rest. With bSettingScaledBounds set, the panel
    // keeps its default size and is centred: in 1920 pixels a panel of 1000 starts 460 in, and one
    // of 2000 at the edge, as negative offsets become 0. Otherwise this pass only works out the
    // scale and does not place the container.
    const auto rest = PlaceToolbarAndSidePanel();
    const auto panel = container->GetDefaultBounds();

    if (core.GetModule() == nullptr)
        container->setBounds (rest);
    else if (bSettingScaledBounds)
        container->setBounds (
            panel.withPosition (rest.getX() + std::max ((rest.getWidth() - panel.getWidth()) / 2, 0),
                                rest.getY() + std::max ((rest.getHeight() - panel.getHeight()) / 2, 0)));
    else
        FitMaximisedScale();

    PlaceOverlays();
}

void GuiManager::ResizeMaximizedFocusMode()
{
    KeepScrollBarsVisible();

    // Skipped while SetScaledBounds runs, as those bounds are being set on purpose and must not
    // lead to a new scale.
    if (! bSettingScaledBounds)
        FitMaximisedScale();

    viewport->setBounds (PlaceToolbarAndSidePanel().reduced (1));
    PlaceOverlays();
}

// Finds the largest size of the default proportions that fits this component and the container's
// maximum, and keeps it as a scale.
void GuiManager::FitMaximisedScale()
{
    const int toolbarHeight = toolbar != nullptr && toolbar->isVisible() ? TOOLBAR_HEIGHT : 0;
    const auto ratio = (double) GetDefaultWidth() / (container->GetDefaultBounds().getHeight() + toolbarHeight);
    const int maxWidth = container->GetMaxBounds().getWidth() + GetSidePanelWidth();
    const int maxHeight = container->GetMaxBounds().getHeight() + toolbarHeight;
    // The viewport is placed one pixel inside the rest, so clamped sizes give up a pixel when
    // there is one.
    const int inset = viewport != nullptr ? 1 : 0;

    int width = getWidth(), height = getHeight();

    // Each helper sets one side and derives the other from it, so that no clamp below can break
    // the proportions.
    const auto setWidth = [&] (int value) { height = (int) ((width = value) / ratio); };
    const auto setHeight = [&] (int value) { width = (int) ((height = value) * ratio); };

    // With 1920 x 1080 and a ratio of 1.5, 1920 is more than 1620, so the size becomes 1620 x
    // 1080. A maxWidth of 1200 then makes it 1200 x 800, and a default width of 900 gives a scale
    // of about 1.33.
    if (width > height * ratio)
        width = juce::roundToInt (height * ratio);
    else
        height = juce::roundToInt (width / ratio);

    if (width > maxWidth)
        setWidth (std::min (getWidth() - inset, maxWidth));

    if (height > maxHeight)
        setHeight (std::min (getHeight() - inset, maxHeight));

    if (width > getWidth())
        setWidth (getWidth() - inset);

    if (height > getHeight())
        setHeight (getHeight() - inset);

    maximisedScale = (double) width / GetDefaultWidth();
}

void GuiManager::PlaceOverlays()
{
    RepositionStatusBar();

    // The background may be null or belong to another parent; isParentOf is false for both.
    if (auto* background = SafeDialogManager::get()->background.get(); isParentOf (background))
        background->setSize (getWidth(), getHeight());
}

void GuiManager::RepositionStatusBar()
{
    if (statusNotice != nullptr)
        statusNotice->PlaceAtBottomOf (getLocalBounds());
}

void GuiManager::RememberZoom()
{
    auto& prefs = *PSPrefs::get();

    // Until the editor has been sized and a module has started, the scale is not one to keep, and
    // storing it would overwrite the saved zoom.
    if (! bEditorSized || core.GetStartedModule() == nullptr)
        return;

    // A plug-in keeps the scale in zoom as well. The standalone skips full screen, where the scale
    // follows the screen and would spoil the zoom of the normal window.
    if (! core.IsStandalone())
        prefs.lastPluginZoom = zoom = GetScale();
    else if (! IsFullScreen() && ! bZoomFromSettingsPending)
        prefs.WindowZoom = GetScale();
}

// The range test is a negated one so that NaN, for which both comparisons are false, is turned
// away too, along with 0.05, 20 and everything beyond them.
void GuiManager::SetZoom (double factor, bool remember)
{
    auto& prefs = *PSPrefs::get();

    // A factor from a saved state can be anything.
    if (! (factor > 0.05 && factor < 20.0))
        return;

    if (core.IsStandalone() && ! IsFullScreen())
        prefs.WindowZoom = factor;

    Log ("GuiManager::SetZoom(" + juce::String (factor) + "," + (remember ? "true" : "false") + ")");
    Log ("GuiManager::SetZoom updated zoom size = " + juce::String (factor));

    // With the side panel shown, 150 % would take the window past a screen 1920 pixels wide, where part of the panel
    // could not be reached: the window then zooms no further than fits the screen, as the panel's showing does.
    const auto* window = GetMainWindow();
    const bool panelOnScreen = sidePanel != nullptr && window != nullptr && window->isOnDesktop() && ! IsFullScreen();
    // Taken before the resize, because KeepWindowOnScreen moves only a window that was wholly on
    // the screen beforehand.
    const auto before = window != nullptr ? window->getBounds() : juce::Rectangle<int>();
    ResizeEditor (panelOnScreen ? std::min (factor, GetLargestZoomOnScreen (factor, nullptr)) : factor);

    if (panelOnScreen)
        KeepWindowOnScreen (before);

    // Comes after the resize, during which RememberZoom may have stored the measured scale, so
    // that the factor asked for has the last word.
    if (! core.IsStandalone() && remember)
        prefs.lastPluginZoom = factor;

    UpdateToolbar();
    Log ("GuiManager::SetZoom() Exit");
}

void GuiManager::ResizeEditor (double factor)
{
    auto* editor = GetEditor();

    if (editor == nullptr)
        return;

    const auto natural = GetNaturalSize();
    // Within one percent of 1 the natural width is used unrounded, and the height counts the
    // toolbar even when it has no parent. Elsewhere both sides are scaled: 1000 x 600 at 1.5 gives
    // 1500 x 900.
    const auto size = factor >= 0.99 && factor <= 1.01
                          ? natural.withHeight (container->GetDefaultBounds().getHeight() + TOOLBAR_HEIGHT)
                          : juce::Rectangle ((int) std::lround (natural.getWidth() * factor),
                                             (int) std::lround (natural.getHeight() * factor));

    // The limits come first, as the window system is told of them with the new size and would hold it to the old ones.
    editor->UpdateSizeConstraints();

    // Setting an unchanged size would not call resized(), and changed contents would keep their
    // old layout.
    if (editor->getLocalBounds() == size)
        editor->resized();
    else
        editor->setSize (size.getWidth(), size.getHeight());
}

void GuiManager::OnPanelSizeChanged()
{
    // The window cannot grow in full screen, so only the layout is done again.
    if (IsFullScreen())
        return TriggerResize();

    // The side panel widens the window by its own width: at a large zoom that would take it past the screen, so the
    // zoom comes down to the largest that fits, as it does for a window that opens too big.
    const auto remembered = core.IsStandalone() ? PSPrefs::get()->WindowZoom : zoom;
    const auto* window = GetMainWindow();
    const auto before = window != nullptr ? window->getBounds() : juce::Rectangle<int>();
    ResizeEditor (GetLargestZoomOnScreen (remembered, nullptr));
    KeepWindowOnScreen (before);
}

void GuiManager::KeepWindowOnScreen (juce::Rectangle<int> before)
{
    auto* window = GetMainWindow();

    if (window == nullptr || ! window->isOnDesktop())
        return;

    const auto screen = GetUsableScreenArea (window);
    const auto* peer = window->getPeer();
    const auto frame = peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
    // The window's bounds leave out its native frame, so the frame is taken off the screen area
    // before the two are compared.
    const auto inside = frame ? frame->subtractedFrom (screen) : screen;
    const auto bounds = window->getBounds();

    // Only a window that grew out of the screen comes back onto it: one that the user left partly off the screen, or
    // on another screen, stays where it is.
    if (! inside.contains (before) || inside.contains (bounds) || bounds.getWidth() > inside.getWidth()
        || bounds.getHeight() > inside.getHeight())
        return;

    if (auto* standalone = dynamic_cast<StandaloneWindow*> (window))
        standalone->StopKeepingAskedPlace();

    // The window is known to fit by now, so only its position changes: on a screen 1920 wide, a
    // window of 1500 at x = 700 moves to 420.
    window->setTopLeftPosition (bounds.constrainedWithin (inside).getPosition());
}

void GuiManager::SetScaledBounds (juce::Rectangle<int> bounds)
{
    // Restored on leaving. While it is set, resized() in full screen places the panel instead of
    // computing the scale again.
    const juce::ScopedValueSetter setting (bSettingScaledBounds, true);

    if (getBounds() == bounds)
        resized();
    else
        setBounds (bounds);
}

void GuiManager::TriggerResize()
{
    if (! IsFullScreen())
        resized();
    else if (auto* editor = GetEditor())
        editor->resized();
}

// On entry the width leaves out the side panel. Both values stay untouched if they fit or the
// screen is unknown; otherwise the new width includes the side panel, because the ratio comes from
// GetNaturalSize.
void GuiManager::AdjustDimensionsToFitOnscreen (int& width, int& height, PspluginAudioProcessorEditor* editor)
{
    const juce::Component* reference = GetMainWindow();

    if (reference == nullptr)
        reference = editor != nullptr ? editor : GetEditor();

    if (reference == nullptr)
        Log ("GuiManager::AdjustDimensionsToFitOnscreen: no window");

    const auto screen = GetUsableScreenArea (reference);
    const int margin = GetVerticalScreenMargin (core.IsStandalone(), GetMainWindow());
    const int neededWidth = width + GetSidePanelWidth() + horizontalScreenMargin;
    const int neededHeight = height + margin;

    Log ("GuiManager::AdjustDimensionsToFitOnscreen,  w + lts + padding " + juce::String (neededWidth)
         + ", h + padding " + juce::String (neededHeight));

    if (screen.isEmpty() || (neededWidth <= screen.getWidth() && neededHeight <= screen.getHeight()))
        return;

    // For a natural size of 1000 x 600, a screen of 1920 x 1040 and a margin of 30, the width
    // becomes 1910 and the height 1146. That is over 1010, so the result is 1683 x 1010.
    const auto ratio = GetNaturalSize().toDouble().getAspectRatio();
    width = screen.getWidth() - horizontalScreenMargin;
    height = (int) (width / ratio);

    if (height > screen.getHeight() - margin)
    {
        height = screen.getHeight() - margin;
        width = (int) (height * ratio);
    }
}

double GuiManager::GetLargestZoomOnScreen (double wanted, PspluginAudioProcessorEditor* editor)
{
    // The side panel's width is trimmed because AdjustDimensionsToFitOnscreen adds it again.
    const auto size = (GetNaturalSize().toDouble() * wanted).toNearestInt().withTrimmedRight (GetSidePanelWidth());
    int width = size.getWidth(), height = size.getHeight();
    AdjustDimensionsToFitOnscreen (width, height, editor);

    // An unchanged size returns the wanted zoom exactly, free of rounding; a changed one is
    // divided by the default width.
    return size == juce::Rectangle (width, height) ? wanted : (double) width / GetDefaultWidth();
}

void GuiManager::ResizeWindowToFitOnscreen (bool)
{
    if (GetEditor() == nullptr || IsFullScreen())
        return;

    const auto factor = GetLargestZoomOnScreen (1.0, nullptr);

    if (! core.IsStandalone())
    {
        // A plug-in's editor is not resized here: the factor waits in zoom for the asynchronous
        // update.
        zoom = factor;
        bDelayedZoom = true;
        triggerAsyncUpdate();
        return;
    }

    ResizeEditor (factor);

    if (auto* window = GetMainWindow())
    {
        if (auto* standalone = dynamic_cast<StandaloneWindow*> (window))
            standalone->StopKeepingAskedPlace();

        // The size stays as ResizeEditor left it; only the position changes.
        window->centreWithSize (window->getWidth(), window->getHeight());
    }
}
