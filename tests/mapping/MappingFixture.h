#pragma once

#include "TwoKnobFixture.h"

#include "mapping/ControlMappingManager.h"
#include "mapping/MPEManager.h"
#include "mapping/TabbedPanel.h"

/** Mappings and MPE on the two knobs, with the side panel that shows them. */
class MappingFixture : public TwoKnobFixture
{
protected:
    using Kind = ControlMapping::Kind;

    ControlMappingManager& mappings() { return *core().mappingManager; }
    ControlMapping::MapData Row (size_t index) { return mappings().GetMappings().at (index).GetData(); }

    void Map (const juce::String& control, Kind kind, int number, ControlMapping::MapData record = {})
    {
        record.controlName = control;
        record.SetSource ({ kind, number });
        mappings().AddMapping (record);
    }

    /** On another thread, as a device would. */
    void Play (const juce::MidiMessage& message)
    {
        OnOtherThread ([&] { RunBlock (MidiAt (0, message), 16); });
        gui().updateQueue.RunActions();
        DeliverMessages();
    }

    static juce::MidiMessage Controller (int number, int value)
    {
        return juce::MidiMessage::controllerEvent (3, number, value);
    }

    /** The editor of that class in a cell of the table that is in front. */
    template <typename Editor>
    Editor* Cell (int row, int column)
    {
        const auto* cell = table().getCellComponent (column, row);
        return cell != nullptr ? FindWidget<Editor> (*cell) : nullptr;
    }

    juce::TableListBox& table() { return *FindWidget<juce::TableListBox> (*gui().sidePanel); }
};
