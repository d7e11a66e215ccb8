#pragma once

#include "app/PSHostState.h"

#include <juce_events/juce_events.h>

class ControlMappingManager;
class FrameTimers;
class GuiManager;
class MPEManager;
class ModifiedTooltipWindow;
class Module;
class ModuleRunner;
class PSContainer;
class PSGLManager;
class PSHost;
class PSSoundManager;
class PspluginAudioProcessor;

enum class HostKind
{
    standalone,
    plugIn
};

/** The arguments of a message to the module; ModuleNotifications says which of them each code uses. */
struct ModuleMessageArguments
{
    juce::int64 a = 0;
    int b = 0;
    int c = 0;
    double value = 0.0;
    void* data = nullptr;
};

/** The hub of one instance, through which every part reaches the others and the module. */
class PSCore
{
public:
    static constexpr double defaultTempo = 120.0;

    PSCore (PspluginAudioProcessor& owner, HostKind kind);
    ~PSCore();

    bool IsStandalone() const noexcept { return hostKind == HostKind::standalone; }

    /** Null before the interface is built and after it has shut down. Any thread. */
    PSContainer* GetPanel() const;

    /** Null while none is loaded. A module counts as loaded from just before its Initialize. Any thread. */
    Module* GetModule() const noexcept { return loadedModule; }

    /** The same, but null until Initialize has succeeded. */
    Module* GetStartedModule() const noexcept { return moduleHasStarted ? loadedModule.load() : nullptr; }

    /** Sends one of ModuleNotifications that is about no control. Answers 0 without a module. */
    int SendModuleMessage (int code, const ModuleMessageArguments& arguments = {}) const;

    /** For the panel, which loads and unloads modules under a loading mark. */
    void SetModule (Module* newModule, int newAPILevel);
    void SetModuleStarted (bool started) noexcept { moduleHasStarted = started; }
    void ResetModuleTimers();

    /** Any thread. */
    void StartModuleTimer (int timerID, int intervalMs);
    void StopModuleTimer (int timerID);

    PspluginAudioProcessor& processor;
    const HostKind hostKind;
    PSHostState hostState;

    std::atomic<double> tempo { defaultTempo }; ///< Beats per minute. The standalone clock runs from it.
    std::atomic<int> userOversampling { 1 };    ///< Changed through the processor.
    std::atomic<int> apiLevel { 0 };            ///< 0 for a module that does not say.

    // Built in this order, and destroyed in the opposite one.
    std::unique_ptr<PSHost> host;
    std::unique_ptr<ModuleRunner> runner;
    std::unique_ptr<PSGLManager> glManager; ///< Null while OpenGL is off.
    std::unique_ptr<PSSoundManager> soundManager;

    std::unique_ptr<GuiManager> gui;

    // Built after the interface, which has a side panel that they must outlive.
    std::unique_ptr<ControlMappingManager> mappingManager;
    std::unique_ptr<MPEManager> mpeManager;

private:
    std::atomic<Module*> loadedModule { nullptr };
    std::atomic<bool> moduleHasStarted { false };
    std::unique_ptr<FrameTimers> moduleTimers;
    std::shared_ptr<ModifiedTooltipWindow> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE (PSCore)
};
