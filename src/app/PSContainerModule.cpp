/*
 * Loads a module from its data file, starts it, and takes it down again. LoadCodeRezFile first
 * shuts down what is there, then StartModule reads the file, creates the module, makes it known to
 * the core and starts it, with OnModuleInitialized as the callback that connects it to audio and
 * host parameters. OnShutDown undoes all of this in a fixed order and also cleans up after a load
 * that failed halfway. The resources and the loaded module are shared by these steps, and the
 * resources must outlive the module.
 */
#include "app/PSContainer.h"

#include "app/LoadedModule.h"
#include "app/ModuleDataFile.h"
#include "app/ModuleRunner.h"
#include "app/PSCore.h"
#include "app/PluginProcessor.h"
#include "cables/CableMgr.h"
#include "controls/framework/AutoParameter.h"
#include "controls/framework/PSLayout.h"
#include "controls/framework/ResourceDescription.h"
#include "gui/GuiManager.h"
#include "gui/widgets/EightiesAnimation.h"
#include "online/PSInternet.h"
#include "settings/PSPreferencePanel.h"
#include "store/InstallationPanel.h"
#include "support/Log.h"

#include <Module.h>

juce::File PSContainer::GetCodeRezFile() const
{
    return PSInternet::get()->catalog.GetModuleDataFile();
}

bool PSContainer::LoadCodeRezFile (const juce::String& path)
{
    const ScopedLoadingMark loading (core.hostState);
    OnShutDown();
    // The old module goes before the new file is even looked at, so a failed load does not bring
    // it back.
    installationPanel.reset();

    const auto result = StartModule (juce::File (path));
    loadError = result.getErrorMessage();

    if (result.failed())
    {
        Log ("The module " + path + " could not be loaded: " + loadError + ".");
        // StartModule may have failed after creating the module or some of its controls, so
        // whatever it left is taken down before the panel offers an installation again. The
        // shutdown does not touch loadError.
        OnShutDown();
        installationPanel = std::make_unique<InstallationPanel> (*this, *core.gui);
        ShowAnimation();
        return false;
    }

    animation.reset();
    Log ("Loaded the module " + path + ", API level " + juce::String (core.apiLevel.load()) + ".");
    return true;
}

bool PSContainer::LoadExistingCodeRezFile()
{
    auto& catalog = PSInternet::get()->catalog;
    restoredPreviousBuild = false;

    if (LoadCodeRezFile (GetCodeRezFile().getFullPathName()))
    {
        // Reached only after a successful load, as the previous build is still needed until then.
        catalog.KeepLoadedModule();
        return true;
    }

    restoredPreviousBuild = catalog.RestorePreviousModule();
    // The second load is tried only if a previous build was put back.
    return restoredPreviousBuild && LoadCodeRezFile (GetCodeRezFile().getFullPathName());
}

juce::Result PSContainer::StartModule (const juce::File& file)
{
    if (! file.existsAsFile())
        return juce::Result::fail ("its file is missing");

    const auto data = ModuleDataFile::Read (file);

    if (! data)
        return juce::Result::fail ("its file is damaged or of another kind");

    // Made before the module, because Create is given a reference to it.
    resources = std::make_unique<ResourceDescription> (data->description);
    loadedModule = std::make_unique<LoadedModule>();

    if (auto created = loadedModule->Create (data->code, *core.host, *resources); created.failed())
        return created;

    // The core knows the module before it starts, so code that runs during Start can already reach
    // it there.
    core.SetModule (loadedModule->Get(), loadedModule->GetAPILevel());
    return loadedModule->Start ([this] { OnModuleInitialized(); });
}

void PSContainer::OnModuleInitialized()
{
    core.runner->AdmitModule (*loadedModule->Get());

    // The size is the highest id in use plus one, not the number of controls: with ids 0, 1 and 3
    // it is 4.
    core.processor.ProvideParameters ((int) controllerIDUses.size());

    ForEachControl (
        [this] (PSComponent& control)
        {
            // Controls may have taken their ids before these parameters were provided, so they are
            // linked now.
            if (auto* parameter = core.processor.GetAutoParameter (control.GetControllerID()))
                parameter->SetComponent (&control);
        });

    ReassignBuiltInParametersForComplexControls();

    defaultState = juce::ValueTree ("pd");
    // Taken after the module has set up its controls, as LoadFromPresetTree falls back on this
    // state for controls that a preset lacks.
    SaveToPresetTree (defaultState);

    // The cables take the stored settings once the module's jacks are there.
    if (cableManager != nullptr)
        cableManager->OnPrefsChanged();
}

void PSContainer::OnShutDown()
{
    const ScopedLoadingMark loading (core.hostState);
    // Fetched first, because a crash clears the core's module below, before this is used.
    auto* started = core.GetStartedModule();
    core.runner->WithdrawModule();

    const bool crashed = loadedModule != nullptr && loadedModule->HasCrashed();

    // A crashed module gets no Shutdown call. Its controls are cut off from their objects, and the
    // core forgets it, before anything else is taken down.
    if (crashed)
    {
        core.SetModule (nullptr, 0);
        ForEachControl ([] (PSComponent& control) { control.SetObject (nullptr); });
    }

    // The module frees the cables' objects, so they go while it is still there.
    if (cableManager != nullptr)
        cableManager->DeleteAll();

    if (! crashed && started != nullptr)
        started->Shutdown();

    // The module's pages leave the settings dialog before their containers are freed.
    settingsPages.clear();

    if (core.gui != nullptr && core.gui->prefsPanel != nullptr)
        core.gui->prefsPanel->RemoveCustomPages();

    // The controls go while the module's code is still loaded, and the core drops its pointer
    // before the module is destroyed.
    DeleteAllControls();
    core.SetModule (nullptr, 0);
    loadedModule.reset();

    core.ResetModuleTimers();
    core.runner->SetModuleOversampling (1);
    core.gui->undoManager.batchDepth = 0;

    resources.reset();
    defaultState = {};
    layouts.clear();
    themes.clear();
    activeTheme.clear();
}

bool PSContainer::AddSettingsPage (ModulePage page)
{
    const auto same = [&] (const ModulePage& other) { return other.title == page.title; };

    // Titles identify pages, so a second page with the same title is refused and the first one
    // stays.
    if (std::any_of (settingsPages.begin(), settingsPages.end(), same))
        return false;

    settingsPages.push_back (std::move (page));
    return true;
}

juce::Uuid PSContainer::GetRezID (const juce::String& name, const juce::String& section) const
{
    return resources != nullptr ? resources->GetID (name, section) : juce::Uuid::null();
}
