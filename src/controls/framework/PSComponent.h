#pragma once

#include "app/ThreadSafeOperations.h"
#include "controls/framework/ControlUse.h"
#include "controls/framework/SkinObj.h"

#include <ModuleComponent.h>

#include <map>

class AutoParameter;
class GuiManager;
class Module;
class PSContainer;
class PSCore;
struct TMPEMapping;

/** What every panel control is besides a framework component. Controls derive from it through PanelControl.

    Message thread, except for what is atomic, is named thread_safe_ or says so. Other threads must hold a ControlUse.
*/
class PSComponent : public juce::AsyncUpdater
{
public:
    /** Both may be null: the toolbar's controls can do without a core, and a sample player has no component. */
    PSComponent (PSCore* instance, juce::Component* ownComponent);
    ~PSComponent() override;

    /** Unloads the skin. PanelControl also frees the control; clean-up that must happen belongs in destructors. */
    virtual void Destroy();

    //==================================================================================================================
    // Identity and surroundings

    /** Any thread, as are the two names. */
    Handle GetID() const noexcept { return handle; }
    juce::String GetName() const;
    juce::String GetDisplayName() const;

    /** Takes another handle, which no other control may have, and tells the control object. */
    void SetID (Handle newHandle, bool updateComponentID);
    /** The key in presets, mappings and undo records. A control that holds others may pass it on. */
    virtual void SetName (const juce::String& newName);
    void SetDisplayName (const juce::String& newName);

    juce::Component* GetComponent() const noexcept { return component; }

    /** For a class whose component is built after this base or destroyed before it. */
    void SetComponent (juce::Component* newComponent);

    /** Null without a core, and before and after the interface's life. */
    GuiManager* GetGui() const;
    PSContainer* GetPanel() const;

    /** The module's control object, if there is one. Any thread. Should the module free the control from inside a call
        made through this, the control lives on without its object until the message loop next runs.
    */
    template <typename Object = ModuleComponent>
    ControlUse<Object> GetObject() const
    {
        ControlUse<const PSComponent> use (this, uses);
        return { static_cast<Object*> (moduleObject.load()), std::move (use) };
    }

    void SetObject (ModuleComponent* object) { moduleObject = object; }

    /** The receiver of this control's messages: its own, or else the loaded module. Any thread. */
    Module* GetModule() const;

    /** Sends one of ModuleNotifications about this control. Any thread. */
    int SendModuleMessage (int code, juce::int64 a = 0, int b = 0, int c = 0, double value = 0.0,
                           void* data = nullptr) const;

    //==================================================================================================================
    // Geometry and painting

    /** Any thread, except for the size. */
    virtual void SetPosition (int x, int y);
    virtual void SetSize (int width, int height);
    virtual void SetVisible (bool visible);
    virtual void SetEnabled (bool enabled);

    /** An empty area is the whole control. Areas that wait for the message thread are joined. */
    void thread_safe_repaint (juce::Rectangle<int> area = {}, bool forceDeferred = false);

    /** Calls work (PSComponent&) at once on the message thread, and through the update queue from any other.

        Waiting work from the same call site, and with the same subject, is replaced. Nothing is allocated after the
        first time, provided that copying the captures allocates nothing.
    */
    template <typename Work>
    void RunOnMessageThread (TSType type, const Work& work, const juce::String& subject = {})
    {
        const TSControlAction<Work> action (type, this, work, subject);

        if (DeferOrSupersede (action))
            work (*this);
    }

    /** Runs this control's waiting actions without waiting for the queue's timer. */
    void handleAsyncUpdate() override;

    /** The outline of the MIDI-learn overlay. Answers 1 when that is the path, 0 when it is the area. */
    virtual int GetMidiLearnBounds (juce::Rectangle<int>* area, juce::Path* path);

    //==================================================================================================================
    // Skins and themes

    /** Any thread. The name is looked up among the skins of WantsSkinType. */
    void SetSkin (const juce::String& newSkinName);
    bool LoadSkin (const juce::Uuid& id);
    void UnloadSkin();

    void SetSkinForTheme (const juce::String& theme, const juce::String& themeSkinName);
    virtual void SetTheme (const juce::String& theme);

    virtual juce::String WantsSkinType() { return {}; }
    virtual void OnLoadSkin (SkinObj& loadedSkin) { hoverIsOverlay = loadedSkin.hoverIsOverlay; }

    /** Where a control drops the pictures that it took from its skin. */
    virtual void OnUnloadSkin() {}

    /** Message thread, once the control has taken what it draws from its newly loaded skin. Logs, once for each skin,
        the sections that the control does not know and the pictures that its items name but the resources lack,
        either of which leaves a part of the control undrawn. */
    void ReportSkinProblems (const juce::String& skinLabel);

    /** The same for a second skin that the control draws from, such as a knob's ring; `reported` holds the id of the
        last one logged, and `skinLabel` says which skin it is ("the ring skin \"glow\""). */
    void ReportSkinProblems (const SkinObj& shown, juce::Uuid& reported, const juce::String& skinLabel);

    /** How the log names this control: its skin type, or "control", and its name. */
    juce::String DescribeForLog();

    virtual void GetResourcesUsed (juce::Array<PanelResource*>& resources);
    virtual void GetExtraResourcesUsed (juce::Array<PanelResource*>&) {}

    //==================================================================================================================
    // Values

    /** moduleFlag is handed to the control object. Without notifyListeners a normalized value is shown silently. */
    virtual void SetComponentValue (double /* value */, bool /* updateDisplay */, bool /* notifyModule */,
                                    bool /* notifyListeners */, bool /* moduleFlag */)
    {
    }

    virtual void SetComponentNormalized (double proportion, bool updateDisplay, bool notifyModule, bool notifyListeners,
                                         bool moduleFlag);
    virtual void SetDoublePropertyValue (double /* value */, const juce::String& /* property */, bool, bool) {}

    /** Learnable controls answer these on any thread. */
    virtual double GetComponentValue() { return 0.0; }
    virtual double GetComponentNormalizedValue() { return 0.0; }
    virtual double GetComponentNormalizedValue (double /* value */) { return 0.0; }
    virtual double ConvertComponentNormalizedValue (double proportion) { return proportion; }

    /** Values that are not finite are ignored. */
    virtual void thread_safe_SetComponentValue (double value, bool updateDisplay, bool notifyModule, bool notifyHost,
                                                bool notifyListeners, bool moduleFlag);
    void thread_safe_SetComponentNormalizedValue (double proportion, bool updateDisplay, bool notifyModule,
                                                  bool notifyListeners, bool moduleFlag);
    void thread_safe_SetDoublePropertyValue (double value, const juce::String& property, bool firstFlag,
                                             bool secondFlag, bool = false);

    /** Sets a value as presets and undo do: it is shown, and the module and the host hear of it. Any thread. */
    void RestoreValue (double value) { thread_safe_SetComponentValue (value, true, true, true, false, true); }

    /** Applies a value that the user typed. */
    virtual void UserEditComponentValue (double value, const juce::String& text);

    virtual bool CanRandomizeValue() { return false; }
    virtual bool CanEditValueDirectly() { return false; }

    /** True for buttons, whose host parameter is a switch. */
    virtual bool IsOnOffControl() { return false; }

    /** A control with a few positions has a host parameter with as many. */
    virtual bool IsDiscrete() { return false; }
    virtual int GetNumSteps() { return 0; }

    virtual bool ChangingControlCanAdjustOtherControls() { return false; }

    /** True when the value setters may run on any thread as long as they do not update the display. */
    virtual bool TellsModuleFromAnyThread() { return false; }

    //==================================================================================================================
    // Presets

    virtual bool ShouldSaveToPresetTree() { return saveToPresetTree; }
    virtual bool IsLoadedByParent() { return loadedByParent; }
    virtual void SaveToPresetTree (juce::ValueTree&) {}
    virtual void LoadFromPresetTree (const juce::ValueTree&) {}

    /** False makes the panel load the control from the default state as well. */
    virtual bool IsInPresetTree (const juce::ValueTree& tree) { return ! GetPresetProperty (tree).isVoid(); }

    /** The property named after the control, and the suffix. A control without a name has none. */
    juce::var GetPresetProperty (const juce::ValueTree& tree, const juce::String& suffix = {}) const;
    void SetPresetProperty (juce::ValueTree& tree, const juce::var& value, const juce::String& suffix = {}) const;

    //==================================================================================================================
    // Undo and host automation

    /** Starts an undo step named the verb and the display name, if edits of this control are recorded. */
    void BeginUndoStep (const juce::String& verb);

    /** Records a change that was made, or only marks the preset as changed while undo for controls is off. */
    void RecordValueChange (double oldValue, double newValue);

    /** The three act only in a plug-in. The first may be called on any thread. */
    void NotifyHostOfParameterChange (bool withGesture);
    void NotifyHostOfParameterStartMouseChange();
    void NotifyHostOfParameterEndMouseChange();

    /** The host parameter at controllerID, if it is bound to this control. Any thread. */
    AutoParameter* GetAutoParameter() const;

    /** -1 for a control that has none. Any thread. */
    int GetControllerID() const noexcept { return controllerID; }

    /** Moves the control to another host parameter, or with -1 to none. Only in a plug-in. */
    void ResetControllerID (int newID, bool releaseOldBinding, bool notifyHost);

    virtual void ReassignControllerIDsForChildComponents() {}
    virtual bool CanHaveExpandableControllers() { return false; }

    //==================================================================================================================
    // MIDI learn and MPE

    /** In learn mode a left click picks the control as the target. True when it did, and the press is used up. */
    bool TakeLearnClick (const juce::MouseEvent& event);
    bool IsInLearnMode() const;

    /** For the end of a learnable control's painting: the learn overlay, and for continuous ones the MPE highlight. */
    void PaintMappingOverlays (juce::Graphics& g, bool withMPEHighlight);

    bool IsMPECapable() const;

    /** Hands the control object its MPE mapping, or with null tells it that it has none. */
    void SetMPEInfo (const TMPEMapping* mapping);

    /** True for an effect's panel, whose controls' mappings belong to the preset. */
    virtual bool IsEffectModule() const { return false; }

    //==================================================================================================================
    // Mouse, menu and tooltips

    bool GetWantsMouseNotifications() const noexcept { return wantsMouseNotifications; }
    virtual bool NeedsMouseEvents() { return GetWantsMouseNotifications(); }

    /** Each tells the control object of an event, if the module wants that and the control is enabled. */
    void ForwardMouseMove (const juce::MouseEvent& event);
    void ForwardMouseExit (const juce::MouseEvent& event);
    void ForwardMouseDown (const juce::MouseEvent& event);
    void ForwardMouseUp (const juce::MouseEvent& event);
    void ForwardMouseDoubleClick (const juce::MouseEvent& event);

    virtual bool AllowPSComponentPopupMenuForThisControl() { return true; }

    /** Only learnable controls have a menu. */
    void DoContextPopupMenu (juce::Point<int> screenPosition, bool onlyMidiLearn = false, bool = false,
                             juce::Component* = nullptr);

    virtual bool WantsToShowToolTips() { return false; }

    /** The bubble shows GetTooltipText instead of the module's value text. */
    virtual bool ForceUseHostTip() { return false; }
    virtual juce::String GetTooltipText();
    virtual bool WantsToControlToolTipBubbleLocation() { return false; }
    virtual juce::Point<int> GetToolTipBubbleLocationRelativeToControl() { return {}; }

    /** The module's text for the current value. */
    juce::String GetModuleValueText();

    /** The input source of the last mouse event that a control object was told of. */
    static inline std::atomic<int> sLastMouseEventSourceIndex { 0 };

    //==================================================================================================================
    PSCore* const core;
    std::atomic<Module*> moduleOverride { nullptr };

    bool wantsMouseNotifications = false;
    bool sendMouseNotificationsWhenDisabled = false;
    bool hasContextMenu = true;
    bool useStandardTooltip = false;
    std::atomic<bool> suppressNextValueTip { false };

    bool allowUndo = true;
    bool skipNextUndoRecord = false;
    bool saveToPresetTree = false;
    bool loadedByParent = false;
    std::optional<double> defaultValue; ///< What "Return To Default Value" sets.

    std::atomic<bool> canBeMidiLearned { false };
    std::atomic<bool> mappingNeedsVisibility { true };
    std::atomic<bool> componentIsVisible { false }; ///< The component's own flag, for other threads.
    std::atomic<bool> hiddenByModule { false };
    juce::String parameterNamePrefix; ///< Goes before the display name in the host parameter's name.
    juce::String cachedValueText;     ///< The module's text for the value when the control's effect was added.
    bool automationGestureOpen = false;

    SkinObj skin;
    juce::String skinName;      ///< Kept while the skin is unloaded.
    juce::String firstSkinName; ///< For themes that name none.
    bool skinLoaded = false;
    bool unloadSkinOnHide = true;
    bool hoverIsOverlay = false;
    bool hasSeparateLayerSkins = false;
    std::map<juce::String, juce::String> themeSkins; ///< Skin names by theme.
    std::map<juce::String, juce::String> layerSkins; ///< Skin names by the layer of the parent container.
    juce::Uuid reportedSkin = juce::Uuid::null();    ///< Hiding and showing reload a skin: report it once.

    juce::AffineTransform shear;

protected:
    /** Drops the skin when the control is hidden, if the settings and the control allow, and reloads it when shown. */
    virtual void OnVisibilityChanged();
    bool ShouldUnloadWhenHidden() const;

    /** For a value setter on the message thread, whose value is newer than any that waits. */
    void DropWaitingValues();

    /** A value setter's work: on the message thread it drops the values of either form that wait and runs at once,
        on any other it waits in the update queue. The dropped values include any that this work queued, so nothing
        more is cancelled, and no action is made on the message thread. */
    template <typename Work>
    void SetValueOnMessageThread (TSType type, const Work& work)
    {
        if (IsMessageThread())
        {
            DropWaitingValues();
            work (*this);
        }
        else
        {
            RunOnMessageThread (type, work);
        }
    }

    /** Buttons and switches tell the module nothing meanwhile, as it is waiting inside a call of its own. */
    bool IsFileDialogOpen() const;

    /** Has the panel delete this control, which may happen before this returns. */
    void Free();

private:
    friend class PSContainer;

    /** Off the message thread, queues the action. On it, drops waiting ones of its kind and answers true. */
    bool DeferOrSupersede (const TSUpdaterBase& action);
    ThreadSafeComponentManager* GetUpdateQueue() const;
    bool ShouldForwardMouse (const juce::MouseEvent& event, bool evenWhenDisabled);
    void AddModuleMenuItems (juce::PopupMenu& menu);
    void AddValueMenuItems (juce::PopupMenu& menu);
    void AddMPEMenuItems (juce::PopupMenu& menu);
    void AddLearnMenuItems (juce::PopupMenu& menu);
    void ReturnToDefaultValue();

    /** A menu item's action. The control can be freed while its menu is open. */
    std::function<void()> WhileAlive (std::function<void (PSComponent&)> action);

    std::atomic<Handle> handle;
    juce::Component* component = nullptr;
    std::atomic<ModuleComponent*> moduleObject { nullptr };
    std::atomic<int> controllerID { -1 };
    mutable ControlUseCounts uses;

    juce::SpinLock nameLock;
    juce::String name;
    juce::String displayName;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PSComponent)
    JUCE_DECLARE_NON_COPYABLE (PSComponent)
};
