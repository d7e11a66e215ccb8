#include "settings/PSPrefs.h"

#include "online/PSInternet.h"
#include "platform/Machine.h"
#include "settings/PSApplicationProperties.h"
#include "settings/TimeStampLogger.h"
#include "settings/UtilityFunctions.h"
#include "support/Log.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
/** A missing key, or a number that is not finite, leaves the field as it is. */
template <typename Value>
void Read (const juce::PropertySet& set, const char* key, Value& field)
{
    if constexpr (std::is_same_v<Value, juce::String>)
        field = set.getValue (key, field);
    else if constexpr (std::is_same_v<Value, bool>)
        field = set.getBoolValue (key, field);
    else if constexpr (std::is_same_v<Value, int>)
        field = set.getIntValue (key, field);
    else if constexpr (std::is_same_v<Value, std::uint32_t>)
        field = juce::Colour::fromString (set.getValue (key, juce::Colour (field).toString())).getARGB();
    else if (const auto number = (Value) set.getDoubleValue (key, field); std::isfinite (number))
        field = number;
}

template <typename Value>
void Read (const juce::PropertySet& set, const char* key, std::atomic<Value>& field)
{
    auto value = field.load();
    Read (set, key, value);
    field = value;
}

template <typename Value>
juce::var ToVar (const Value& field)
{
    if constexpr (std::is_same_v<Value, std::uint32_t>)
        return juce::Colour (field).toString();
    else
        return field;
}

template <typename Value>
juce::var ToVar (const std::atomic<Value>& field)
{
    return field.load();
}
}

PSPrefs::PSPrefs() = default;

PSPrefs::~PSPrefs()
{
    properties.reset();

    if (logger != nullptr)
        juce::Logger::setCurrentLogger (nullptr);
}

PSPrefs* PSPrefs::get()
{
    if (mInstance == nullptr)
        mInstance = new PSPrefs();

    return mInstance;
}

void PSPrefs::Retain (const ProductIdentity& product)
{
    if (++refCount > 1)
        return;

    auto* prefs = get();
    prefs->identity = product;
    prefs->LoadAppProps();
    prefs->EnableLogging (prefs->LoggingOn);

    for (const auto& problem : prefs->properties->TakeProblems())
        Log (problem);
}

void PSPrefs::Release()
{
    if (--refCount == 0)
        delete std::exchange (mInstance, nullptr);
}

template <typename Visitor>
void PSPrefs::VisitStoredFields (const Visitor& visit)
{
    visit ("WindowX", WindowX);
    visit ("WindowY", WindowY);
    visit ("WindowZoom", WindowZoom);
    visit ("lastPluginZoom", lastPluginZoom);
    visit ("bShowingTab", bShowingTab);
    visit ("lastTabShowing", lastTabShowing);
    visit ("activeTheme", activeTheme);
    visit ("lastPrefPage", lastPrefPage);
    visit ("audioDeviceSettings", audioDeviceSettings);
    visit ("LastStandaloneQuality", LastStandaloneQuality);
    visit ("LoggingOn", LoggingOn);

    visit ("UserPresetFolder", UserPresetFolder);
    visit ("LastPresetLoadedForStandalone", LastPresetLoadedForStandalone);
    visit ("LastPresetRecordForStandalone", LastPresetRecordForStandalone);
    visit ("LoadLastPresetStandalone", LoadLastPresetStandalone);
    visit ("bAskToSave", bAskToSave);
    visit ("bPinPresetDrop", bPinPresetDrop);
    visit ("bProgramChangesChangePresets", bProgramChangesChangePresets);

    visit ("AddUndoForControls", AddUndoForControls);
    visit ("DoubleClickToEdit", DoubleClickToEdit);
    visit ("bMouseWheelingOverControlsAdjustsValue", bMouseWheelingOverControlsAdjustsValue);
    visit ("bUnloadSkinsWhenControlsAreHidden", bUnloadSkinsWhenControlsAreHidden);
    visit ("KnobStyle", KnobStyle);
    visit ("bShowTooltipsOnMouseDown", bShowTooltipsOnMouseDown);
    visit ("bShowTooltipsWhenAdjustingAControl", bShowTooltipsWhenAdjustingAControl);
    visit ("tooltipDelayMils", tooltipDelayMils);

    visit ("bNewMappingsAreGlobal", bNewMappingsAreGlobal);
    visit ("bMidiMappingOnlyAffectsVisibleControls", bMidiMappingOnlyAffectsVisibleControls);
    visit ("bRememberLastPluginControllerInfo", bRememberLastPluginControllerInfo);

    if (identity.features.mpe)
    {
        visit ("bMPEMode", bMPEMode);
        visit ("bDisplayMPEWarning", bDisplayMPEWarning);
        visit ("bShowMPEHighlitedControls", bShowMPEHighlitedControls);
    }

    visit ("LoadPluginLocally", LoadPluginLocally);
    visit ("UpdateMode", UpdateMode);
    visit ("bShouldShowUpdatesOnToolbar", bShouldShowUpdatesOnToolbar);
    visit ("lastPluginBuildNumWeAskedAbout", lastPluginBuildNumWeAskedAbout);
    visit ("lastInstallerBuildWeAskedAbout", lastInstallerBuildWeAskedAbout);
    visit ("bLocalWantsNotifications", bLocalWantsNotifications);
    visit ("bAwaitingMessageFromServer", bAwaitingMessageFromServer);

    visit ("TransButCurJack", cableSettings.transButCurJack);
    visit ("Antensity", cableSettings.antensity);
    visit ("CablesMoveAway", cableSettings.cablesMoveAway);
    visit ("3DCables", cableSettings.threeDCables);
    visit ("CableShadows", cableSettings.cableShadows);
    visit ("CableThickness", cableSettings.cableThickness);
    visit ("TransparencyLevel", cableSettings.transparencyLevel);
    visit ("AnimateCables", cableSettings.animateCables);
    visit ("CableColor", cableSettings.cableColour);
    visit ("RandomCableColor", cableSettings.randomCableColour);
    visit ("bDoJackPlatterAnimations", cableSettings.doJackPlatterAnimations);
    visit ("ShowingCables", cableSettings.showingCables);
}

void PSPrefs::LoadAppProps()
{
    const juce::File folder (GetUserApplicationFolder ("Settings", false));
    properties = std::make_unique<PSApplicationProperties> (folder.getChildFile (identity.productName + ".settings"));

    auto& set = *getUserSettings();
    VisitStoredFields ([&] (const char* key, auto& field) { Read (set, key, field); });
    Read (set, "UseTestServer", UseTestServer);
    store.Load (set);

    // Neither makes the other: a client that is built later takes the session from here.
    if (auto* client = PSInternet::mInstance)
        client->SetWebVars (store.session);

    cableSettings.transparencyLevel = juce::jlimit (0.0f, 1.0f, cableSettings.transparencyLevel);
    cableSettings.cableThickness = juce::jlimit (0.1, 1.0, cableSettings.cableThickness);
    cableSettings.antensity = juce::jlimit (0.0, 1.0, cableSettings.antensity);
}

void PSPrefs::StoreFields()
{
    auto* set = getUserSettings();

    if (set == nullptr)
        return;

    if (const auto* client = PSInternet::mInstance)
        store.session = client->GetWebVars();

    VisitStoredFields ([&] (const char* key, const auto& field) { set->setValue (key, ToVar (field)); });
    store.StoreSession (*set);
}

void PSPrefs::SaveAppProps()
{
    StoreFields();

    if (properties != nullptr)
        properties->Flush();
}

void PSPrefs::NotifyChanged()
{
    StoreFields();
    sendActionMessage (PREFS_CHANGED_MESSAGE);
}

juce::PropertySet* PSPrefs::getUserSettings()
{
    return properties != nullptr ? properties->getUserSettings() : nullptr;
}

void PSPrefs::EnableLogging (bool on)
{
    LoggingOn = on;

    if (logger != nullptr)
    {
        logger->SetEnabled (on);
    }
    else if (on)
    {
        logger = std::make_unique<TimeStampLogger> (juce::File (GetUserApplicationFolder ("Logs", false)));
        juce::Logger::setCurrentLogger (logger.get());
        LogSystemReport();
    }
}

void PSPrefs::LogSystemReport() const
{
    using System = juce::SystemStats;

    Log (identity.productName + " " + identity.version + ", " + System::getJUCEVersion());
    Log ("Operating system: " + System::getOperatingSystemName());
    Log ("CPU: " + System::getCpuModel() + ", " + juce::String (System::getNumCpus()) + " cores");
    Log ("Memory: " + juce::String (System::getMemorySizeInMegabytes()) + " MB");
    Log ("User: " + System::getLogonName());
}

bool PSPrefs::IsOpenGLEnabled (bool ask)
{
    if (auto* set = getUserSettings(); ask && set != nullptr)
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        useOpenGL = display != nullptr && set->getBoolValue ("UseOpenGL", display->scale > 1.0);
    }

    return useOpenGL;
}

void PSPrefs::SetOpenGLEnabled (bool on)
{
    useOpenGL = on;

    if (auto* set = getUserSettings())
        set->setValue ("UseOpenGL", on);
}

juce::String PSPrefs::GetUserApplicationFolder (const juce::String& subfolder, bool machineLevel) const
{
    const auto folder = GetUserFolder (machineLevel, true) + "/" + identity.folderName;
    return subfolder.isEmpty() ? folder : folder + "/" + subfolder;
}

bool PSPrefs::ShouldUseCommonMachineLevelArea() const
{
    return juce::File (GetUserFolder (true, true) + "/Shared/init.data").existsAsFile() || bWriteSharedLogin;
}

juce::String PSPrefs::GetMachineIdentity() const
{
    return juce::SHA256 ((GetSystemMachineId() + identity.productName).toUTF8()).toHexString();
}

juce::Slider::SliderStyle PSPrefs::GetKnobSliderStyle() const
{
    switch (KnobStyle)
    {
        case 1: return juce::Slider::RotaryHorizontalDrag;
        case 2: return juce::Slider::Rotary;
        default: return juce::Slider::RotaryVerticalDrag;
    }
}
