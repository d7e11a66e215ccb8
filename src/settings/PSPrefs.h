#pragma once

#include "settings/CableSettings.h"
#include "settings/ProductIdentity.h"
#include "settings/StoreSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PSApplicationProperties;
class TimeStampLogger;

inline constexpr auto PREFS_CHANGED_MESSAGE = "Prefs_Changed";

/** The values of PSPrefs::UpdateMode. */
namespace UpdateModes
{
inline constexpr int automatic = 0;
inline constexpr int ask = 1;
inline constexpr int never = 2;
}

/** The settings of the process, one field for each key of the settings file.

    Fields are read and written directly on the message thread; the atomic ones are read by other threads too.
*/
class PSPrefs final : public juce::ActionBroadcaster
{
public:
    /** The one instance, made on first use. Until LoadAppProps it holds the defaults. */
    static PSPrefs* get();

    /** Counts one more processor. The first one's identity is kept, and it loads the settings and starts the log. */
    static void Retain (const ProductIdentity& product);

    /** Counts one processor less. The last one closes the settings file and the log, without storing the fields. */
    static void Release();

    static inline PSPrefs* mInstance = nullptr;
    static inline std::atomic<int> refCount { 0 };

    void LoadAppProps();

    /** Stores every field and writes the file. */
    void SaveAppProps();

    /** For whoever changed a field on the user's behalf: stores the fields, to be written shortly, and tells all. */
    void NotifyChanged();

    /** The keys and values of the settings file, or null before it is loaded. */
    juce::PropertySet* getUserSettings();

    /** Switches the log file on or off. Without it, lines go to standard error. */
    void EnableLogging (bool on);

    /** With ask set, reads the choice again: by default OpenGL is for high-density displays only. */
    bool IsOpenGLEnabled (bool ask);
    void SetOpenGLEnabled (bool on);

    /** The product's folder, or a folder in it, without a trailing separator. Creates nothing. Any thread. */
    juce::String GetUserApplicationFolder (const juce::String& subfolder, bool machineLevel) const;

    /** True when products are kept for all users: there is a shared login file, or this run writes one. Any thread. */
    bool ShouldUseCommonMachineLevelArea() const;

    /** The same on every run on this machine, and of no use to another product. Any thread. */
    juce::String GetMachineIdentity() const;

    /** How knobs are dragged, as KnobStyle chooses. */
    juce::Slider::SliderStyle GetKnobSliderStyle() const;

    ProductIdentity identity;

    // From the command line, for this run only.
    std::atomic<bool> bWriteSharedLogin { false };
    std::atomic<bool> bFinishInstall { false };

    // Window and devices
    int WindowX = -1; ///< -1 centres the window.
    int WindowY = -1;
    double WindowZoom = 1.0;
    double lastPluginZoom = 1.0;
    bool bShowingTab = false;
    int lastTabShowing = 0;
    juce::String activeTheme;
    juce::String lastPrefPage;
    juce::String audioDeviceSettings; ///< The device manager's state, as XML text.
    int LastStandaloneQuality = 1;    ///< The user's oversampling factor.
    bool LoggingOn = true;

    // Presets
    juce::String UserPresetFolder;
    juce::String LastPresetLoadedForStandalone;
    juce::String LastPresetRecordForStandalone; ///< That preset's record, as XML.
    bool LoadLastPresetStandalone = true;
    bool bAskToSave = false;
    bool bPinPresetDrop = false;
    std::atomic<bool> bProgramChangesChangePresets { true };

    // Controls and tooltips
    bool AddUndoForControls = true;
    bool DoubleClickToEdit = true;
    bool bMouseWheelingOverControlsAdjustsValue = false;
    bool bUnloadSkinsWhenControlsAreHidden = true;
    int KnobStyle = 0; ///< 0 vertical, 1 horizontal and 2 circular drag.
    bool bShowTooltipsOnMouseDown = false;
    bool bShowTooltipsWhenAdjustingAControl = false;
    int tooltipDelayMils = 700;

    // Mapping and MPE
    std::atomic<bool> bNewMappingsAreGlobal { true };
    std::atomic<bool> bMidiMappingOnlyAffectsVisibleControls { false };
    bool bRememberLastPluginControllerInfo = true;
    bool bMPEMode = false;
    bool bDisplayMPEWarning = true;
    bool bShowMPEHighlitedControls = true;

    // Store
    std::atomic<bool> LoadPluginLocally { false };
    bool UseTestServer = false;
    std::atomic<int> UpdateMode { UpdateModes::automatic };
    bool bShouldShowUpdatesOnToolbar = true;
    int lastPluginBuildNumWeAskedAbout = -1;
    int lastInstallerBuildWeAskedAbout = -1;
    std::atomic<bool> bLocalWantsNotifications { true };
    std::atomic<bool> bAwaitingMessageFromServer { false };
    StoreSettings store;

    CableSettings cableSettings;

private:
    PSPrefs();
    ~PSPrefs() override;

    /** Calls visit (key, field) for every field that is both loaded and saved. */
    template <typename Visitor>
    void VisitStoredFields (const Visitor& visit);

    void StoreFields();
    void LogSystemReport() const;

    std::unique_ptr<PSApplicationProperties> properties;
    std::unique_ptr<TimeStampLogger> logger;
    bool useOpenGL = false;
};
