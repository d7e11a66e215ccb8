#pragma once

#include "controls/framework/PSComponent.h"
#include "settings/ModulePage.h"

#include <typeinfo>

class CableMgr;
class EightiesAnimation;
class InstallationPanel;
class LoadedModule;
class PSApplicationProperties;
class PSLayout;
class ResourceDescription;

/** The root panel. It loads the module, owns and registers its controls, and holds its layouts and themes. */
class PSContainer final : public juce::Component, private juce::AsyncUpdater, private juce::ActionListener
{
public:
    PSContainer (PSCore& instance, juce::Component& parent);
    ~PSContainer() override;

    //==================================================================================================================
    // The module

    /** Where the installed module data file is. */
    juce::File GetCodeRezFile() const;
    bool CodeRezFileExists() const { return GetCodeRezFile().existsAsFile(); }

    /** Replaces whatever module there is. A failure is logged, kept in loadError and leaves the panel empty. */
    bool LoadCodeRezFile (const juce::String& path);

    /** Loads the installed module data file. When a new build there does not load, the build that it replaced is put
        back and loaded, and restoredPreviousBuild says so. */
    bool LoadExistingCodeRezFile();
    bool restoredPreviousBuild = false;

    /** Stops the module's audio, calls its Shutdown, and frees the controls, the module and its resources. */
    void OnShutDown();

    /** The null id when the section does not list the name; an empty section stands for any. Any thread. */
    juce::Uuid GetRezID (const juce::String& name, const juce::String& section) const;

    /** The module's own settings. */
    juce::PropertySet& GetModuleProperties();

    //==================================================================================================================
    // The registry

    /** Names the control after its module object, registers it and shows it above all others. */
    void AddModuleControl (std::unique_ptr<PSComponent> control, ModuleComponent* object);

    /** Registers a control, which the panel owns from then on. */
    void AddPSComponent (PSComponent* control);

    /** Unregisters a control without deleting it. */
    void RemovePSComponent (PSComponent* control);

    /** Any thread. The handle, the name and weak references are dead at once. The control is deleted at once too,
        unless this is another thread or a call is using it; then that is left to the message loop.
    */
    void FreePSComponent (Handle handle);
    void FreePSComponent (PSComponent* control) { FreePSComponent (control->GetID()); }

    /** Any thread may ask, but only the message thread may follow the reference; others need Use. */
    juce::WeakReference<PSComponent> GetPSComponent (Handle handle) const;

    /** Of several controls with one name, the one with the lowest handle. */
    juce::WeakReference<PSComponent> GetPSComponentByName (const juce::String& name) const;

    /** Any thread. Empty unless the handle names a control of that class. */
    template <typename Control = PSComponent>
    ControlUse<Control> Use (Handle handle) const
    {
        auto use = UseAny (handle);
        return { CastTo<Control> (use.get()), std::move (use) };
    }

    ControlUse<PSComponent> UseByName (const juce::String& name) const;

    /** A copy, in handle order, so that controls may come and go while it is walked. */
    std::vector<juce::WeakReference<PSComponent>> GetControls() const;
    int GetNumControls() const;

    /** Calls the function for each control that is still there when its turn comes. */
    void ForEachControl (const std::function<void (PSComponent&)>& function) const;

    /** Runs a change of the control's handle or name, and keeps the look-ups right. */
    void Reindex (PSComponent& control, const std::function<void()>& change);

    /** Any thread. */
    void RepaintAll();

    //==================================================================================================================
    // Controller ids, which are also the indices of host parameters

    /** Gives a learnable control that has none the lowest free id, and takes the id of one that is not learnable. */
    void UpdateControllerID (PSComponent& control);
    void SetControllerID (PSComponent& control, int id);
    int GetNumControlsWithControllerID() const;
    void ReassignBuiltInParametersForComplexControls();

    //==================================================================================================================
    // Presets

    void SaveToPresetTree (juce::ValueTree& tree);

    /** The module is told whether the state comes from a plug-in host's session. */
    void LoadFromPresetTree (const juce::ValueTree& tree, bool isHostState = false);

    /** The panel's state just after the module started. */
    const juce::ValueTree& GetDefaultState() const noexcept { return defaultState; }

    //==================================================================================================================
    // Size, layouts and themes

    /** Sets the panel's size at 100 % and resizes the editor, if bAllowInitialSize is set. */
    void SetInitialSize (int width, int height);
    void SetDefaultSize (int width, int height) { defaultBounds = { width, height }; }

    juce::Rectangle<int> GetDefaultBounds() const noexcept { return defaultBounds; }
    juce::Rectangle<int> GetMinBounds() const { return PercentOfDefault (minPercent); }
    juce::Rectangle<int> GetMaxBounds() const { return PercentOfDefault (maxPercent); }

    static constexpr int minPercent = 45;
    static constexpr int maxPercent = 170;

    void AddLayout (const juce::String& name, int width, int height);
    PSLayout* GetLayout (const juce::String& name) const;
    const std::vector<std::unique_ptr<PSLayout>>& GetLayouts() const noexcept { return layouts; }

    void AddTheme (const juce::String& theme);
    const juce::StringArray& GetThemes() const noexcept { return themes; }
    const juce::String& GetActiveTheme() const noexcept { return activeTheme; }

    /** A theme that the module does not have is ignored. */
    void SetActiveTheme (const juce::String& theme);

    void OnPrefsChanged();

    //==================================================================================================================
    // The module's settings pages

    /** False when the module already has a page of that title. */
    bool AddSettingsPage (ModulePage page);

    /** In the order in which they were registered, including those whose container has gone since. */
    const std::vector<ModulePage>& GetSettingsPages() const noexcept { return settingsPages; }

    /** Null when the product has no cables. */
    CableMgr* GetCableMgr() const noexcept { return cableManager.get(); }

    //==================================================================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    PSCore& core;
    bool bAllowInitialSize = true;
    juce::String loadError;

private:
    struct Entry
    {
        Handle handle;
        PSComponent* control;
    };

    juce::Result StartModule (const juce::File& file);
    void OnModuleInitialized();
    void LoadProperties();
    void actionListenerCallback (const juce::String& message) override;

    void ShowAnimation();
    void AnimateLogin (const juce::String& message);

    ControlUse<PSComponent> UseAny (Handle handle) const;

    /** The dynamic cast, less its walk over the class tree, which compares the names of classes: each thread keeps
        the step from a panel control to Control that it found for the last class that it met, the same for every
        control of that class, as a module moves one kind of control again and again. */
    template <typename Control>
    static Control* CastTo (PSComponent* control)
    {
        if constexpr (std::is_same_v<Control, PSComponent>)
            return control;
        else
        {
            if (control == nullptr)
                return nullptr;

            struct Step
            {
                const std::type_info* from = nullptr;
                std::ptrdiff_t offset = 0;
                bool isControl = false;
            };

            thread_local Step last;

            if (const auto* type = &typeid (*control); type != last.from)
            {
                auto* cast = dynamic_cast<Control*> (control);
                last = { type, cast != nullptr ? reinterpret_cast<char*> (cast) - reinterpret_cast<char*> (control) : 0,
                         cast != nullptr };
            }

            return last.isControl ? reinterpret_cast<Control*> (reinterpret_cast<char*> (control) + last.offset)
                                  : nullptr;
        }
    }
    PSComponent* FindLocked (Handle handle) const;
    PSComponent* FindLocked (const juce::String& name) const;
    void ListLocked (PSComponent& control);
    bool UnlistLocked (PSComponent& control);
    void Disconnect (PSComponent& control);
    void Retire (PSComponent& control);
    void DeleteRetiredControls();
    void DeleteAllControls();
    void handleAsyncUpdate() override { DeleteRetiredControls(); }

    juce::Rectangle<int> PercentOfDefault (int percent) const;

    /** Guards the three lists, and is held for nothing else. */
    juce::CriticalSection lock;
    std::vector<Entry> byHandle;
    std::unordered_map<juce::String, std::vector<PSComponent*>> byName;
    std::vector<PSComponent*> retired; ///< Freed, but not yet deleted.

    std::vector<int> controllerIDUses; ///< How many controls have each id.

    std::unique_ptr<ResourceDescription> resources;
    std::unique_ptr<LoadedModule> loadedModule;
    std::unique_ptr<PSApplicationProperties> moduleProperties;
    juce::ValueTree defaultState;

    std::unique_ptr<CableMgr> cableManager; ///< Lies over everything, and outlives the jacks.

    std::unique_ptr<InstallationPanel> installationPanel; ///< Only while there is no module.
    std::unique_ptr<EightiesAnimation> animation;         ///< Likewise.

    juce::Rectangle<int> defaultBounds { 700, 450 };
    std::vector<std::unique_ptr<PSLayout>> layouts;
    juce::StringArray themes;
    juce::String activeTheme;
    std::vector<ModulePage> settingsPages;
    juce::Time lastWheelTime;

    JUCE_DECLARE_NON_COPYABLE (PSContainer)
};
