#pragma once

#include "app/ThreadSafeOperations.h"
#include "gui/ArchiveChecker.h"
#include "gui/PSToolTipManager.h"
#include "gui/PSUndoManager.h"
#include "gui/SafeMsgDialog.h"
#include "mapping/PSTabPages.h"

#include <deque>

class AboutBox;
class CollectionImporter;
class NotificationDialog;
class MTK;
class PSContainer;
class PSCore;
class PSStandaloneFilterApp;
class PresetManager;
class PSPreferencePanel;
class PSToolbar;
class PspluginAudioProcessorEditor;
class TabbedPanel;
class SoftwareUpdater;
class WebStatusNoticeWindow;

inline constexpr int CONTROLLER_WINDOW_WIDTH = 390;
inline constexpr int TOOLBAR_HEIGHT = 37;
inline constexpr std::array ZOOM_LEVEL_PERCENTS { 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150 };

inline constexpr auto TAB_PANEL_SHOWN = "TAB_PANEL_SHOWN";
inline constexpr auto TAB_PANEL_HIDDEN = "TAB_PANEL_HIDDEN";

/** The root of one instance's interface: it owns all that the user sees, and an editor only shows it.

    Message thread. Other threads reach it through updateQueue, or set an atomic flag and trigger the update.
*/
class GuiManager final : public juce::Component,
                         public SafeDialogListener,
                         public juce::ActionListener,
                         public juce::ActionBroadcaster,
                         public juce::AsyncUpdater,
                         public juce::ChangeListener,
                         public juce::FileDragAndDropTarget,
                         public juce::ApplicationCommandTarget,
                         public juce::MultiTimer
{
public:
    explicit GuiManager (PSCore& instance);
    ~GuiManager() override;

    /** Builds the rest, once the core can reach this. */
    void Initialize();

    /** Frees the module and what depends on it, while the core is still whole. */
    void OnShutDown();

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics&) override;
    void focusGained (FocusChangeType) override;

    /** Fills or reads the processor's state. Without a module a state is kept, and handed back, until there is one. */
    void SavePluginStateToValueTree (juce::ValueTree& state);
    void LoadPluginStateFromValueTree (const juce::ValueTree& state);

    //==================================================================================================================
    // The module

    /** Finishes the interface after a module was loaded where there was none. */
    void OnSuccessfulCodeRezLoad();
    /** Asks about a newer release of the application that the catalog knows of, as after every load of the module. */
    void OfferAnyNewerRelease();

    /** Keeps an error until there is a window to show it in. */
    void SetStartupError (const juce::String& title, const juce::String& text);

    /** Replaces the running module by the module data file on disk, keeping the sound, its mark, the mappings, the
        cables, the theme and the window's scale. Deferred, it waits a second, so that a burst of messages reloads once.
    */
    void ReloadPlugin (bool deferred);

    /** Shuts the module down and leaves an empty panel. */
    void UnloadPlugin();

    //==================================================================================================================
    // Updates and notifications

    bool HasUpdatesAvailable() const;

    /** After the user's products arrived, and after a load that found a newer application. */
    void OnUpdateFromServer();

    /** After the user chose another PSPrefs::UpdateMode. */
    void OnUpdateModeChanged();
    void ShowAnyNotifications();

    //==================================================================================================================
    // The mark that the current preset has unsaved changes

    void SetPresetDirty (bool dirty);

    /** Switches to a preset of the current category. With defer, which the audio thread uses, it only notes the
        program and leaves the rest to the message thread.
    */
    void OnProgramChange (int program, bool defer, bool = false);

    /** The file that the latest launch named, which the asynchronous update loads. */
    void SetCommandLineFile (const juce::File& file);

    /** For an edit that leaves no undo step, whose arrival would have set the mark. */
    void MarkPresetChanged();

    /** Starts a blank preset, first asking whether to save changes unless told not to. */
    void OnNewPresetClicked (bool doNotAsk);

    /** Standalone, when the user asks to quit: true when no unsaved change would be lost, since it is kept aside for
        the next start or the settings let it go. Otherwise it asks whether to quit anyway, and Yes asks the
        application to quit again. Message thread.
    */
    bool MayQuit();

    /** Shows in the toolbar what has changed. Message thread. */
    void UpdateToolbar();

    //==================================================================================================================
    // Size and zoom. Zoom is a transform on this component, inside which everything keeps its designed size.

    void resized() override;
    void TriggerResize();

    /** The panel with the side panel and the toolbar, at 100 %. */
    juce::Rectangle<int> GetNaturalSize() const;
    int GetDefaultWidth() const { return GetNaturalSize().getWidth(); }
    juce::Rectangle<int> GetMinSize() override;
    juce::Rectangle<int> GetMaxSize() override;

    /** The zoom that is in force. */
    float GetScale() const;

    /** The standalone application always remembers the factor; a plug-in does when asked to. */
    void SetZoom (double factor, bool remember);
    void SetScaledBounds (juce::Rectangle<int> bounds);

    /** Resizes the editor for a new natural size, at the zoom that it has or the largest that fits on the screen. */
    void OnPanelSizeChanged();

    /** Moves the standalone window back inside the screen's work area when it was wholly inside at these bounds,
        sticks out now and fits. */
    void KeepWindowOnScreen (juce::Rectangle<int> before);

    /** Takes a panel size. When that does not fit on the screen, makes it the largest editor size that does. */
    void AdjustDimensionsToFitOnscreen (int& width, int& height, PspluginAudioProcessorEditor* editor);
    double GetLargestZoomOnScreen (double wanted, PspluginAudioProcessorEditor* editor);
    void ResizeWindowToFitOnscreen (bool = false);
    void RepositionStatusBar();

    /** Each is null while there is none. */
    PspluginAudioProcessorEditor* GetEditor() const;
    PSStandaloneFilterApp* GetAppIfStandalone() const;

    bool IsFullScreen() const;
    void LeaveFullScreen();

    //==================================================================================================================
    // The QWERTY keyboard window, which plays into the processor while it is shown

    void ShowMTK (bool show);
    bool IsMTKShown() const;
    // The side panel

    /** With notify the editor changes its width; without, that is left to the caller. */
    void ShowTabWindow (bool show, PSTabPages tab, bool notify);

    /** Hides the side panel when that page is in front, and otherwise shows it. */
    void ToggleTabWindow (PSTabPages tab);
    void OnEnableMPEMode (bool on);

    //==================================================================================================================
    // Focus mode, in which the panel scrolls in a viewport

    void UseViewPortForModule (bool on);

    /** Scrolls while a drag is near an edge. */
    void EnableAutoScroll (bool on);

    /** Glides to a view position in ten steps. */
    void ScrollSmoothlyTo (juce::Point<int> viewPosition);

    //==================================================================================================================
    // Tooltips, menus and boxes

    void ShowPopupTip (PSComponent* control, bool mouseDown, bool hover);
    void EditPopupTip (PSComponent* control);

    /** Opens the menu inside the editor. Its items carry their own actions, or the callback takes the chosen id. */
    void ShowMenuAt (juce::PopupMenu& menu, juce::Point<int> screenPosition, std::function<void (int)> onChoice = {});

    void DoMsgBox (const juce::String& dialogId, const juce::String& title, const juce::String& text,
                   SafeMsgDialog::AlertIconType icon, bool yesNo = false, const juce::String& userData = {},
                   bool withOption = false, bool = false, const juce::String& optionText = {});

    //==================================================================================================================
    // Commands and events

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID command, juce::ApplicationCommandInfo& info) override;
    bool perform (const InvocationInfo& invocation) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    bool OnSafeMsgButtonClicked (const juce::String& dialogId, int code, const juce::var& userData) override;
    void actionListenerCallback (const juce::String& message) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;
    void timerCallback (int timerID) override;

    //==================================================================================================================
    PSCore& core;
    ThreadSafeComponentManager updateQueue;
    PSUndoManager undoManager;
    PSToolTipManager tooltipManager { *this };
    std::unique_ptr<PSContainer> container;
    std::unique_ptr<PresetManager> presetManager;

    std::unique_ptr<SafeMsgDialog> msgBox;
    std::unique_ptr<SafeMsgDialog> msgBox2; ///< For the module's text requests.

    std::unique_ptr<MTK> qwertyKeyboard; ///< Null until it is first used.
    std::unique_ptr<AboutBox> aboutBox;  ///< Null until the module first asks for it.

    /** The strip at the top, shown while a module is loaded. */
    std::unique_ptr<PSToolbar> toolbar;
    std::unique_ptr<PSPreferencePanel> prefsPanel;

    /** Set by the audio thread when MIDI came in, for the asynchronous update to light the toolbar's MIDI light. */
    std::atomic<bool> bMidiActivity { false };

    /** The strip at the bottom. */
    std::unique_ptr<WebStatusNoticeWindow> statusNotice;

    std::unique_ptr<SoftwareUpdater> softwareUpdater;
    std::unique_ptr<NotificationDialog> notificationDialog;

    /** At the left; it exists only while it is shown. */
    std::unique_ptr<TabbedPanel> sidePanel;
    bool bShowingTab = false; ///< What ShowTabWindow was last asked for, or a restored state holds.
    PSTabPages currentTab = PSTabPages::none;
    bool bUsingMPE = false;

    juce::ApplicationCommandManager commandManager;

    /** While a module's or a settings page's file dialog is open, buttons and switches tell the module nothing. */
    std::atomic<bool> bNativeFileDialogOpen { false };

    /** Of a program change that the audio thread left for the message thread. */
    std::atomic<int> pendingProgram { 0 };

    // Work that the asynchronous update has to do. The audio thread sets the first, and the start-up the next three.
    std::atomic<bool> bProgramChangePending { false };
    std::atomic<bool> bCommandLinePending { false };
    std::atomic<bool> bRestoreLastPreset { false };
    std::atomic<bool> bLoadGlobalMappings { false };
    bool bLoadFailedState = false;
    bool bLoadNewPluginMappings = false;
    bool bDelayedZoom = false;
    bool bZoomFromSettingsPending = false;
    bool bFirstPaint = false;

    bool bPresetDirty = false;
    bool bSaveFailed = false;    ///< A save that the user asked for wrote nothing, and nothing has been saved since.
    bool bQuitConfirmed = false; ///< The user chose to quit though the changes would be lost.
    bool bIgnoreNextUndoChange = false;
    bool bIgnoreNextPresetChange = false;

    /** With their dot, as the module declared them: files of these kinds are handed to it when dropped. */
    juce::StringArray dropFileExtensions;

    /** The last collection archive that was offered for import. */
    juce::String droppedPresetPath;

    /** Checks the dropped archives, away from the message thread, before the user is asked about them. */
    std::unique_ptr<ArchiveChecker> archiveChecker;

    /** Drops not yet wholly handled, oldest first; the first waits while an archive of it is checked. */
    struct DroppedFiles
    {
        juce::StringArray files;
        int next = 0; ///< The index of the first file not yet looked at.
    };

    std::deque<DroppedFiles> droppedFilesWaiting;

    /** Writes the collections that the user chose to import, away from the message thread. */
    std::unique_ptr<CollectionImporter> collectionImporter;

    /** Finished imports' answers, oldest first, held while a box is open so that none takes the place of a question. */
    std::deque<std::function<void()>> importAnswersWaiting;

    double zoom = 1.0; ///< A plug-in's zoom, as saved in its state.
    bool bHasRestoredZoom = false;
    double maximisedScale = 1.0;
    bool bEditorCreated = false;
    bool bEditorSized = false; ///< No zoom is remembered before.
    std::unique_ptr<juce::Viewport> viewport;

    bool bShuttingDown = false;

    /** True once any interface of the process has been painted. */
    static inline bool bInterfaceHasBeenSeen = false;

private:
    enum TimerID
    {
        smoothScrollTimer = 1,
        autoScrollTimer,
        quitAfterInstallTimer,
        deferredReloadTimer
    };

    /** False when the layout has to wait for the zoom to be applied again. */
    bool TrackFullScreen();
    juce::Rectangle<int> PlaceToolbarAndSidePanel();
    void ResizeMaximized();
    void ResizeMaximizedFocusMode();
    void FitMaximisedScale();
    void PlaceOverlays();
    void RememberZoom();
    void ResizeEditor (double factor);
    void StepZoom (int percent);
    int GetSidePanelWidth() const { return sidePanel != nullptr ? CONTROLLER_WINDOW_WIDTH : 0; }
    juce::ResizableWindow* GetMainWindow() const;

    void StepSmoothScroll();
    void AutoScroll();
    void KeepScrollBarsVisible();

    void ShowStartupError();

    void OnModuleDownloaded();
    void OnAllProductsDownloaded();
    void HideUpdateItemUnlessWanted();
    void LoadCommandLineFile();
    void RestoreLastPreset();

    /** Loads a dropped preset. False when it is no readable preset, which leaves the current sound alone. */
    bool LoadDroppedPreset (const juce::String& path);
    bool DropPresetFile (const juce::File& file);

    /** Handles the waiting drops' files in order, until one of them is an archive to check. */
    void HandleDroppedFiles();
    void CheckDroppedArchive (const juce::File& file);

    /** False when the archive was refused, which ends the drop. */
    bool AnswerDroppedArchive (const juce::File& file, const ArchiveChecker::Verdict& check);
    void ImportDroppedCollection (const juce::String& typedName);

    /** Gives the import answers that were held, one at a time, while no box is open. */
    void GiveWaitingImportAnswers();
    bool DropModuleFile (const juce::File& file);

    /** The mean of the transform's two scales; 1 without one. */
    double GetTransformScale() const;

    /** Removes every MPE mapping and puts pitch bend back to its default. */
    void ResetMPE();

    juce::String startupErrorTitle, startupErrorText;
    juce::ValueTree deferredState;
    juce::File commandLineFile;

    juce::Point<int> scrollFrom, scrollTo;
    double scrollProgress = 0.0;

    bool bSettingScaledBounds = false;
    bool bWasFullScreen = false;
    juce::Rectangle<int> fullScreenPanelBounds; ///< The panel's size, and whether the side panel was there,
    bool bFullScreenSidePanel = false;          ///< when full screen began.

    JUCE_DECLARE_NON_COPYABLE (GuiManager)
};
