#pragma once

#include <ModuleTypes.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

class PSComponent;
class PSContainer;

enum ControlMapTableColumns
{
    nameColumn = 1,
    typeColumn,
    valueColumn,
    presetColumn,
    minColumn,
    maxColumn,
    curveColumn
};

/** Binds one source of input to one control, which it finds again by name. */
class ControlMapping
{
public:
    /** Stored numbers. The last two only come from files; nothing matches them, and they are kept as they are. */
    enum ControlType : int
    {
        unset,
        midi,
        keyboard,
        perform,
        param
    };

    /** What moves the control. The numbers are the item ids of the table's Type editor. */
    enum class Kind
    {
        none = 1,
        note,
        controller,
        machineControl,
        pressure,
        key
    };

    /** A kind with its note, controller, command or key code. Channels and devices play no part. */
    struct Source
    {
        static Source Of (const juce::uint8* bytes, int size);
        static Source Of (const juce::MidiMessage& message)
        {
            return Of (message.getRawData(), message.getRawDataSize());
        }

        bool operator== (const Source&) const = default;

        Kind kind = Kind::none;
        int number = 0;
    };

    struct MapData
    {
        Source GetSource() const;
        void SetSource (Source source);
        bool HasSameSourceAs (const MapData& other) const;

        /** The same in all that is stored. */
        bool IsEquivalentTo (const MapData& other) const;

        int controlType = unset;
        std::optional<juce::MidiMessage> message;
        int keycode = 0;
        juce::String perfControllerName;
        bool isGlobal = true; ///< Otherwise it belongs to the current preset.

        juce::String controlName;
        Handle controlHandle = 0;

        /** The control's normalized values at the two ends of the source. The first may be the larger. */
        double controller_min = 0.0;
        double controller_max = 1.0;
        double curve = 0.0; ///< Above 0 lifts small values, below 0 lowers them.

        /** Tells a control's mappings apart for cells and undo records. It is never stored. */
        int id = 0;
    };

    ControlMapping (const MapData& record, bool isInEffect);

    const MapData& GetData() const noexcept { return data; }
    void SetData (const MapData& record);

    Source GetSource() const noexcept { return source; }
    bool HasMapping (Source incoming) const noexcept { return source == incoming && incoming.kind != Kind::none; }

    /** The control's normalized value for a source value from 0 to 1. */
    double Scale (double sourceValue) const;

    juce::String GetTypeString() const;
    juce::String GetDataDisplayString (bool shortForm) const;
    juce::String DisplayName (const PSContainer& panel) const;
    juce::String GetCellText (int column, const PSContainer& panel) const;

    /** Negative when this one goes first in a table that is sorted forwards by that column. */
    int CompareAgainst (const ControlMapping& other, int column, const PSContainer& panel) const;

    static juce::String GetKindLabel (Kind kind);
    static juce::String GetSourceText (Source source, bool shortForm);
    static juce::String GetMMCString (int command);

    int lastControllerValue = -1;

    /** Such a mapping always belongs to the preset, as the effect does. */
    bool belongsToEffectModule;

private:
    MapData data;
    Source source;
};

/** True when one of the control's ancestors is an effect's panel. Message thread. */
bool DoesMappingControlBelongToAnEffectModule (const PSComponent* control);
