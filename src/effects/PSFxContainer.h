#pragma once

#include "effects/PSComponentContainer.h"
#include "gui/SafeDialogListener.h"

#include <controls/ModuleEffectsContainer.h>

class ModuleEffectBase;
class PSEffectModule;
class PSEffectModuleChain;
class PSLabel;
class SafeMsgDialog;
struct PSAddRemoveEffectUndoData;

/** The effects section of the module's panel: chains of slots that hold effect panels, which the module adds and the
    user drags, which undo brings back, and which presets and chain preset files keep.

    Its two child containers, found by their names in any case, are the header ("headerContainer") and the effects area
    ("effectModulesContainer"), in which one chain is shown at a time. The root panel owns the effect panels; the
    section holds them, and everything else it knows of, by weak reference. Message thread, except where it says so.
*/
class PSFxContainer final : public PSComponentContainer, public SafeDialogListener
{
public:
    PSFxContainer (PSCore* instance, ModuleEffectsContainer& object);
    ~PSFxContainer() override;

    static constexpr int fullHeight = 347;
    static constexpr int minimizedHeight = 63;
    static constexpr int minimizedShift = fullHeight - minimizedHeight;
    static constexpr int headerWidth = 300;
    static constexpr int numPresetLabels = 4;
    static constexpr int numHeaderControlsPerChain = 7;
    static constexpr auto defaultPresetLabelText = "CLICK HERE TO SAVE";
    static constexpr auto headerName = "headerContainer";
    static constexpr auto effectsAreaName = "effectModulesContainer";

    //==================================================================================================================
    // Its parts

    /** The module's object while it is there, and null after the module freed it. */
    ModuleEffectsContainer* GetModuleSection() const;

    /** The first direct child whose module object has the name, if it is a container. */
    PSComponentContainer* FindChildContainer (const juce::String& name) const;

    int GetNumChains() const noexcept { return (int) chains.size(); }

    /** Null for an index outside the chains. */
    PSEffectModuleChain* GetChain (int index) const;

    /** The first chain whose viewport shows, or -1. */
    int GetVisibleChain() const;

    /** The first panel, chain by chain, whose effect has this instance id. */
    PSEffectModule* FindEffect (const juce::Uuid& instanceID) const;

    /** False when no chain holds the panel; then the slot is left alone. Slot -1: its id is in no slot. */
    bool GetEffectSlotLocation (int& chain, int& slot, const PSEffectModule& panel) const;

    //==================================================================================================================
    // Layout and the order of effects

    void paint (juce::Graphics& g) override;
    void resized() override;
    void SetPosition (int x, int y) override;
    bool AddChildComponent (PSComponent* control) override;

    /** Mapped MIDI reaches the header's controls even while they are hidden. */
    void InitializeHeaderMidiMappingSettings();

    void RepositionEffectModules (int chain);
    void NotifyModuleEffectsContainerOfUpdatedSlotOrder (int chain);

    /** How undo brings a slot order back: the panels follow and the module is told. */
    void UpdateAllEffectSlotsToUuids (int chain, const std::vector<juce::Uuid>& ids);

    /** By shift slots within the effect's chain, with undo. The module is told only when it did not ask. */
    void MoveEffect (PSEffectModule* panel, int shift, bool notifyModule);

    void BeginDrag (PSEffectModule& panel);
    void UpdateDrag (PSEffectModule& panel, bool movingRight);
    void FinishDrag (PSEffectModule& panel);

    /** Nothing without an effects area. */
    void AddEffectChain();

    //==================================================================================================================
    // What the module does

    void SetVisibleEffectChain (int chain);
    void SetNumEffectChains (int count);
    void AddSlotComponent (PSComponentContainer& slot, int chain);
    void SetMinimized (bool minimized);
    void UpdateScrollPosition (int steps);
    bool CanScrollLeft() const;
    bool CanScrollRight() const;

    /** Any thread: the label follows on the message thread. */
    void NotifyOfEffectModuleControlChange (int chain);
    void SetPresetTextLabelComponentIDs (const Handle* ids, int count);

    void AddEffect (PSEffectModule& panel, ModuleEffectBase& effect, int chain, int slot);
    void MoveEffectToNewChain (PSEffectModule& panel, int chain, int slot);
    void DeleteEffect (PSEffectModule& panel);
    void SwapEffectChains (int a, int b, bool tellModule);
    void CopyEffectSettings (const juce::Uuid& source, const juce::Uuid& destination);

    bool effectsLocked = false;

    //==================================================================================================================
    // Presets

    bool ShouldSaveToPresetTree() override { return true; }
    void SaveToPresetTree (juce::ValueTree& tree) override;

    /** Any thread. A whole preset: nothing changes while the effects are locked. */
    void LoadFromPresetTree (const juce::ValueTree& tree) override;

    /** Source -1 takes every chain; destination -1 returns each effect to its own chain. */
    void LoadFromPresetTree (const juce::ValueTree& tree, int source, int destination);
    void LoadHeaderControlsFromPresetTree (const juce::ValueTree& header);
    void AssignNewUUIDToEffect (PSEffectModule& panel);

    /** The label of a chain: with n chains, the last uses label 3 and the others label i; beyond four, none. */
    static int GetLabelSlot (int chain, int numChains);
    PSLabel* GetPresetLabel (int chain) const;
    void UpdatePresetLabelText (int chain, const juce::String& text, bool recordUndo);

    /** Adds or takes away the label's " *" after the chain's edited mark. */
    void UpdatePresetLabelTextDirtyStatus (int chain);

    /** Releases the host parameters, MIDI mappings and MPE mappings of the panel's controls. */
    void RemoveAutomation (PSEffectModule& panel, bool recordUndo, bool notifyHost);

    //==================================================================================================================
    // Chain preset files

    static juce::File GetEffectChainFolder();

    /** The files of the folder, ordered by name in any case. */
    static juce::Array<juce::File> GetChainPresetFiles();

    /** The menu of chain presets, beside the control when there is one. */
    void OnLoadEffectPresetRequested (PSComponent* requester);
    void OnSaveEffectPresetRequested (PSComponent* requester);

    /** What the menu's items do. */
    static void ManageChainPresets (const juce::Array<juce::File>& files);
    void StartNewEffectChain();
    void LoadChainPreset (const juce::File& file);

    /** False, with the label and the mark left as they are, when the file could not be written. */
    bool SavePresetChain (const juce::File& file);

    bool OnDialogClose (const juce::String&) override { return true; }
    bool OnSafeMsgButtonClicked (const juce::String& dialogId, int code, const juce::var& value) override;

    static constexpr auto chainPresetExtension = ".fxc";
    static constexpr auto allowedNameCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-().,;'`~!@#$%^&+=[]{}";

    std::unique_ptr<SafeMsgDialog> saveChainDialog;
    std::unique_ptr<SafeMsgDialog> overwriteChainDialog;

    //==================================================================================================================
    // Host parameters and images

    void ReassignControllerIDsForChildComponents() override;
    bool CanHaveExpandableControllers() override { return true; }
    void handleAsyncUpdate() override;
    void GetResourcesUsed (juce::Array<PanelResource*>&) override {}

    /** Keeps the pictures of the first panel of each type, so that panels of that type come and go quickly. */
    void UpdateImageCache (PSEffectModule& panel);

private:
    struct Loan
    {
        juce::WeakReference<PSComponent> effect;
        int chainIndex;
    };

    bool ShouldRecordUndo() const;
    bool IsShuttingDown() const;

    /** From the start of a preset's load until the preset manager has settled it. */
    bool IsLoadingPreset() const;
    void LendParameters();
    void LendParameters (PSEffectModule& effect, int chain);
    void CachePanel (PSEffectModule& panel);
    void RemovePanelMappings (PSEffectModule& panel, bool addUndo, bool releaseParameters);
    void ClearMidiVisibility (PSComponentContainer& container);
    void CopyHeaderValues (const juce::ValueTree& header, int sourceChain, int destinationChain);
    void UpdateChainPresetUndoRecord (const juce::Uuid& oldID, PSEffectModule& panel);

    ModuleEffectsContainer& moduleEffectsContainer;
    int effectSpacing = 0;
    bool isMinimized = false;
    std::array<juce::WeakReference<PSComponent>, numPresetLabels> presetTextLabels;
    bool isLoadingChainPreset = false;
    std::atomic<bool> isLoadingPresetTree { false };

    /** Chains that a control marked edited from another thread, one bit each. */
    static constexpr int maxChainsMarkedFromOtherThreads = 64;
    std::atomic<std::uint64_t> pendingEditedChains { 0 };

    std::vector<Loan> lendingQueue;
    std::vector<juce::WeakReference<PSComponent>> pendingDeletion;
    std::vector<juce::WeakReference<PSComponent>> pendingAutomationRemoval;
    juce::CriticalSection queueLock;

    std::vector<juce::WeakReference<PSComponent>> cachedPanels;
    std::vector<juce::Uuid> cachedPanelTypeUuids;

    std::vector<juce::Uuid> imageCacheTypeUuids;
    std::vector<juce::WeakReference<PSComponent>> imageCachePanels;
    struct CachedImage;
    std::vector<std::unique_ptr<CachedImage>> imageCache;

    std::vector<std::unique_ptr<PSEffectModuleChain>> chains;

    /** The add records of a chain preset's load, which take the fresh ids. Gone with the records. */
    std::vector<std::weak_ptr<PSAddRemoveEffectUndoData>> chainPresetUndoRecords;
};
