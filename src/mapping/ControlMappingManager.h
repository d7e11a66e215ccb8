#pragma once

#include "mapping/ControllerMappingUndo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ControllerMinMaxKnob;
class MyCurveControl;
class PSCore;

enum class SaveControllerMode
{
    perPreset,
    global,
    all
};

/** An instance's MIDI and key mappings: it learns them, applies them, stores them, and is the model of their table.

    Message thread, except for OnMIDIMessage. The audio thread takes the lock for each event, so everything else works
    on copies. Change listeners hear of the learn state and of unlearning.
*/
class ControlMappingManager final : public juce::TableListBoxModel,
                                    public juce::KeyListener,
                                    public juce::AsyncUpdater,
                                    public juce::ChangeBroadcaster,
                                    public juce::Timer
{
public:
    using MapData = ControlMapping::MapData;

    explicit ControlMappingManager (PSCore& instance);
    ~ControlMappingManager() override;

    //==================================================================================================================
    // The list. None of these records undo.

    /** A copy, in the table's order. */
    std::vector<ControlMapping> GetMappings() const;

    /** The control's first mapping. */
    std::optional<ControlMapping> GetMappingOf (const PSComponent& control) const;

    void AddMapping (MapData record);

    /** Replaces the mapping with the record's id. */
    void UpdateMapping (MapData record);

    /** Removes the record's own mapping, or else the last one with its control and source. */
    void RemoveMapping (const MapData& record);
    void ClearMappings (bool perPresetOnly);

    /** After a module reload: gives each mapping the handle of the control that now has its name. */
    void RefreshControlHandles();

    //==================================================================================================================
    // Learning and applying

    bool IsLearning() const noexcept { return learnMode; }
    void SetLearnMode (bool on);

    /** Begins the undo step that holds all that will be learned, and switches learn mode on; or switches it off. */
    void ToggleLearnMode();

    /** False for a control that cannot be learned. With stopAfter, learn mode starts and ends with the first source. */
    bool SetLearnControl (PSComponent* control, bool stopAfter);

    /** Both join the current undo step. */
    void UnlearnControl (PSComponent* control, bool undoable);
    void UnlearnAll();

    /** Audio thread. Both answer whether the event is used up. */
    bool OnMIDIMessage (const juce::MidiMessageMetadata& event);
    bool OnKeyboardMessage (int keyCode, bool isKeyDown);

    void PaintLearnModeOnControl (juce::Graphics& g, PSComponent* control) const;

    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;
    bool keyStateChanged (bool isKeyDown, juce::Component*) override;

    //==================================================================================================================
    // Storage

    void Save (juce::ValueTree& tree, SaveControllerMode mode) const;

    /** Mappings of controls that the module does not have are dropped. */
    void Load (const juce::ValueTree& tree, bool clearPerPresetFirst);

    /** The standalone application's file, or that of plug-ins. Nothing is written before something was loaded. */
    void SaveGlobalMappings (bool standalone) const;
    void LoadGlobalMappings (bool standalone);

    //==================================================================================================================
    // The table

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool) override;
    juce::Component* refreshComponentForCell (int row, int column, bool, juce::Component* existing) override;
    void cellClicked (int row, int, const juce::MouseEvent& event) override;
    void sortOrderChanged (int column, bool forwards) override;

    /** Moves the rows' level bars. */
    void timerCallback() override;
    void handleAsyncUpdate() override;

    /** Set by the MIDI tab for as long as that lives. */
    juce::TableListBox* tableListBox = nullptr;

private:
    using Source = ControlMapping::Source;
    using Kind = ControlMapping::Kind;

    PSContainer* GetPanel() const;
    juce::WeakReference<PSComponent> FindControl (const MapData& record) const;
    ControlMapping MakeMapping (MapData record);
    std::optional<ControlMapping> GetRow (int row) const;
    std::optional<MapData> FindRecord (int id) const;
    bool Replace (const MapData& record);
    void RepaintControl (const MapData& record) const;

    /** Under the lock, on any thread; the message thread hands the records to the history in that order. */
    void QueueUndo (ControllerMappingUndo::State before, ControllerMappingUndo::State after);
    void RecordQueuedUndo();
    void ShowLearnState();

    /** Under the lock. False when there is no target. */
    bool Learn (MapData source);
    void Apply (ControlMapping& mapping, const juce::MidiMessageMetadata& event, bool onlyVisible);

    std::vector<MapData> ReadRecords (const juce::ValueTree& tree) const;

    juce::Component* RefreshTypeCell (const ControlMapping& mapping, juce::Component* existing);
    juce::Component* RefreshValueCell (const ControlMapping& mapping, juce::Component* existing);
    juce::Component* RefreshPresetCell (const ControlMapping& mapping, juce::Component* existing);
    juce::Component* RefreshKnobCell (const ControlMapping& mapping, bool isMax, juce::Component* existing);
    juce::Component* RefreshCurveCell (const ControlMapping& mapping, juce::Component* existing);

    /** Changes the mapping of a cell's editor. With a step name the change is recorded, as made by revert backwards. */
    void EditCell (const juce::Component& editor, const std::function<void (MapData&)>& change,
                   const juce::String& stepName = {}, const std::function<void (MapData&)>& revert = {});

    PSCore& core;
    juce::CriticalSection lock;
    std::vector<ControlMapping> mappings;
    std::vector<std::unique_ptr<ControllerMappingUndo>> queuedUndo;
    std::atomic<int> lastID { 0 };

    std::atomic<bool> learnMode { false };
    std::atomic<bool> stopAfterLearn { false };
    std::atomic<bool> learnStateChanged { false };
    std::atomic<Handle> learnControlHandle { 0 }; ///< 0 while there is no target.
    juce::String learnControlName;
    bool learnControlIsInEffect = false;

    juce::Array<int> heldKeys;
    bool hasLoadedGlobalMappings = false;
    std::vector<int> rowLevels; ///< In pixels, as last drawn.
};
