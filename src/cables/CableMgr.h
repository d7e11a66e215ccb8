#pragma once

#include "cables/Cable.h"
#include "cables/DragCableDrawer.h"
#include "settings/CableSettings.h"

class CableMgrCableDrawer;
class CableMgrSignalDrawer;
class PSContainer;
class PSMultiJack;

/** The cables of one panel: it lies over the whole panel, owns every cable, knows every jack, runs the animation and
    the drags, and saves the cables in presets. It lets every click through. Message thread.
*/
class CableMgr final : public juce::Component, private juce::MultiTimer
{
public:
    CableMgr (PSCore& instance, PSContainer& owner);
    ~CableMgr() override;

    /** The settings' block while a processor keeps the settings alive, else this manager's own. */
    CableSettings& Prefs();

    /** The colour for a new cable: the fixed one, or a random one that is bright enough to see. */
    juce::Colour CableColor();

    /** 0 to 1; below 0.01 stops the dots. */
    void UpdateAntensity (double intensity, bool store);
    void OnPrefsChanged();
    void ShowCables (bool show);
    void UpdateOtherCablesIfNecessary (bool = false);
    void SetHoverJack (Handle jackID);

    //==================================================================================================================
    // Cables and jacks

    /** A cable that is plugged into nothing yet. */
    Cable* AddCable (TCableType type);

    /** Null, making nothing and recording nothing, unless both jacks exist and take the cable. */
    Cable* AddAndConnectCable (Handle jack1ID, Handle jack2ID, bool withUndo, const juce::Colour* colour = nullptr);
    void DeleteCable (Handle cableID, bool withUndo);

    /** Without undo. */
    void DeleteAll();

    Cable* FindCable (Handle cableID) const;
    PSJack* FindJack (Handle jackID) const;
    const std::vector<std::unique_ptr<Cable>>& GetCables() const noexcept { return cables; }

    void AddJack (PSJack& jack);
    void RemoveJack (PSJack& jack);
    const std::vector<PSJack*>& GetJacks() const noexcept { return jacks; }

    /** The multi-jack of that name, among the multi-jacks only. */
    PSMultiJack* FindMultiJack (const juce::String& name) const;
    void AddMultiJack (PSMultiJack& multiJack);
    void RemoveMultiJack (PSMultiJack& multiJack);

    /** A jack's centre, in this manager's coordinates; the halves are whole pixels unless exact is set. */
    juce::Point<float> CentreOf (const juce::Component& jack, bool exact) const;

    /** True while the undo history is replaying: its records change the multi-jacks then, and nothing else may. */
    bool IsUndoing() const;

    /** Starts an undo step, unless the module has a batch open. */
    void BeginUndoStep (const juce::String& name);

    /** Performs and keeps an undo record, unless the history is replaying. */
    void Record (std::unique_ptr<juce::UndoableAction> action);

    //==================================================================================================================
    // Presets

    /** Writes a "cables" child with every cable whose two ends are in multi-jacks. */
    void SaveToPresetTree (juce::ValueTree& preset);

    /** Reads the "cables" child of a preset, making multi-jacks grow as needed. Bad entries are logged and skipped. */
    void LoadFromPresetTree (const juce::ValueTree& preset);

    //==================================================================================================================
    // Dragging, quick-connect and cables that move away from the pointer

    void OnCableDrag_Start (PSJack* jack, juce::Point<float> point, bool withSiblings);
    void OnCableDrag_Continue (PSJack* jack, juce::Point<float> point, const juce::MouseEvent& event);
    void OnCableDrag_End (PSJack* jack, juce::Point<float> point, const juce::MouseEvent& event);
    void UpdateJacksForDrag (bool dragging, PSJack* source);
    void SetQuickConnectMode (bool on);
    void HandleMouseMoveCableLogic (const juce::MouseEvent& event);

    /** The panel hands on the releases that it hears, as this lets every click through. */
    void mouseUp (const juce::MouseEvent& event) override;
    void setVisible (bool show) override;
    void resized() override;

    //==================================================================================================================
    PSCore& core;
    PSContainer& panel;

    float transparencyLevel = 0.8f;
    bool randomCableColour = true;
    juce::Colour cableColour { 0xfff0eb26 };
    bool showingCables = true;

    juce::WeakReference<PSComponent> dragCable;
    bool dragMovedFar = false;
    bool dragCreatedCable = false;
    Handle dragOrigJack1ID = 0, dragOrigJack2ID = 0;
    juce::Component::SafePointer<PSJack> dragSourceJack;
    juce::Component::SafePointer<PSMultiJack> hoverMultiJack;
    bool noDragInProgress = true;

    Handle hoverJackID = 0;
    Handle hoverCableID = 0;

    std::unique_ptr<juce::Drawable> plugImage, midiPlugImage, dotImage;

    bool quickConnectMode = false;
    int quickSourceType = noJackType;
    juce::Component::SafePointer<PSJack> quickSourceJack;
    juce::Component::SafePointer<PSMultiJack> quickSourceMultiJack;

    juce::Point<float> lastDragPoint;
    int antStepIntervalMs = 150;
    CableSettings ownSettings;

    /** The picture of a plug for a cable of that type. */
    juce::Drawable* PlugImageFor (TCableType type) const;

    Cable* GetDragCable() const;
    CableMgrCableDrawer& GetCableDrawer() const { return *cableDrawer; }
    CableMgrSignalDrawer& GetSignalDrawer() const { return *signalDrawer; }
    DragCableDrawer& GetDragDrawer() noexcept { return dragDrawer; }

    enum TimerID
    {
        dotStepTimer,
        dotSpawnTimer,
        animationTimer
    };

private:
    void timerCallback (int timerID) override;
    void SpawnAnts();
    void PickUp (Cable& cable, PSJack& jack, bool changesSource);
    void EndDragOf (Cable& cable, juce::Point<float> point);
    void Restore (Cable& cable, Handle end1, Handle end2);
    /** The jack a cable at the point would go to, through a multi-jack's spare where needed. For a drop, a full
       multi-jack sounds the alert and opens. */
    PSJack* JackAt (juce::Point<float> point, PSMultiJack*& candidate, bool forDrop);
    void EndQuickConnect() { SetQuickConnectMode (false); }

    std::vector<std::unique_ptr<Cable>> cables;
    std::vector<PSJack*> jacks;
    std::vector<PSMultiJack*> multiJacks;

    std::unique_ptr<CableMgrSignalDrawer> signalDrawer;
    std::unique_ptr<CableMgrCableDrawer> cableDrawer;
    DragCableDrawer dragDrawer { *this };
    bool antRestartPending = false;

    JUCE_DECLARE_NON_COPYABLE (CableMgr)
};
