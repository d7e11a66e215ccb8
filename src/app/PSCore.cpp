/*
 * Builds and tears down the parts of one instance in a fixed order, and relays timer ticks and
 * notifications to the loaded module. Several parts take a reference to the core and find the
 * others through its members, so while the constructor runs they can reach only what was built
 * before them.
 */
#include "app/PSCore.h"

#include "app/ModuleRunner.h"
#include "controls/display/sound/PSSoundManager.h"
#include "controls/framework/PSGLManager.h"
#include "gui/GuiManager.h"
#include "gui/ModifiedTooltipWindow.h"
#include "mapping/ControlMappingManager.h"
#include "mapping/MPEManager.h"
#include "settings/PSPrefs.h"
#include "support/FrameTimers.h"

#include <Module.h>

PSCore::PSCore (PspluginAudioProcessor& owner, HostKind kind) : processor (owner), hostKind (kind)
{
    host = std::make_unique<PSHost> (*this);
    runner = std::make_unique<ModuleRunner> (*this);
    // The interface is still null here, so the timers ride on nothing until the second RideOn
    // below.
    ResetModuleTimers();

    if (PSPrefs::get()->IsOpenGLEnabled (true))
        glManager = std::make_unique<PSGLManager>();

    soundManager = std::make_unique<PSSoundManager>();
    gui = std::make_unique<GuiManager> (*this);
    // A separate step, because gui stays null until the GuiManager constructor has returned.
    gui->Initialize();
    moduleTimers->RideOn (gui.get());

    mappingManager = std::make_unique<ControlMappingManager> (*this);
    mpeManager = std::make_unique<MPEManager> (*this);
    tooltipWindow = ModifiedTooltipWindow::GetShared();
    tooltipWindow->RideOn (gui.get());
}

PSCore::~PSCore()
{
    // The interface goes before the mapping and MPE managers, which plain member order would
    // destroy first. The timers outlive it too, so they let go of it beforehand.
    tooltipWindow.reset();
    moduleTimers->RideOn (nullptr);
    gui.reset();
}

PSContainer* PSCore::GetPanel() const
{
    return gui != nullptr ? gui->container.get() : nullptr;
}

int PSCore::SendModuleMessage (int code, const ModuleMessageArguments& arguments) const
{
    auto* instrument = GetModule();
    return instrument != nullptr ? instrument->OnMessage (nullptr, code, arguments.a, arguments.b, arguments.c,
                                                          arguments.value, arguments.data)
                                 : 0;
}

void PSCore::SetModule (Module* newModule, int newAPILevel)
{
    loadedModule = newModule;
    apiLevel = newAPILevel;
}

void PSCore::ResetModuleTimers()
{
    moduleTimers = std::make_unique<FrameTimers> (
        [this] (int timerID)
        {
            // Ticks before Initialize has succeeded are dropped, whereas SendModuleMessage also
            // reaches a module that is still initializing.
            if (auto* instrument = GetStartedModule())
                instrument->OnTimer (timerID);
        });

    // The window's frames carry the module's ticks, which then wake the idle application no more often than they do.
    moduleTimers->RideOn (gui.get());
}

void PSCore::StartModuleTimer (int timerID, int intervalMs)
{
    moduleTimers->Start (timerID, intervalMs);
}

void PSCore::StopModuleTimer (int timerID)
{
    moduleTimers->Stop (timerID);
}
