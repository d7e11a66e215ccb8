/*
 * Reduces raw MIDI bytes and key codes to a Source, a kind with a number, and builds everything
 * else a mapping needs on that. SetData stores a record and caches its Source, and the cached copy
 * is what HasMapping compares with each incoming event. Scale then turns the event's level into
 * the control's normalized value. The remaining methods produce the table's texts and sort order
 * from the same data, and tolerate records whose type or message has no Source.
 */
#include "mapping/ControlMapping.h"

#include "app/PSContainer.h"
#include "support/Ordering.h"

namespace
{
constexpr int middleCOctave = 4;
constexpr juce::uint8 placeholderValue = 100;

// Two absent messages count as equal, an absent and a present one do not. Passing both end
// pointers makes std::equal compare the lengths too, so a shorter message never matches as a
// prefix.
bool HaveSameBytes (const std::optional<juce::MidiMessage>& a, const std::optional<juce::MidiMessage>& b)
{
    if (! a || ! b)
        return a.has_value() == b.has_value();

    return std::equal (a->getRawData(), a->getRawData() + a->getRawDataSize(), b->getRawData(),
                       b->getRawData() + b->getRawDataSize());
}
}

ControlMapping::Source ControlMapping::Source::Of (const juce::uint8* bytes, int size)
{
    // The mask drops the channel, so 0x93 and 0x90 both become 0x90. A one-byte message gets
    // status 0 and ends up as Kind::none.
    const int status = size >= 2 ? bytes[0] & 0xf0 : 0;

    // Note-off yields the same source as note-on, otherwise a release would not find the mapping
    // that its press moved.
    if (size >= 3 && (status == 0x80 || status == 0x90))
        return { Kind::note, bytes[1] };

    if (size >= 3 && status == 0xb0)
        return { Kind::controller, bytes[1] };

    // The device byte, bytes[2], is skipped, so any device matches. For example f0 7f 00 06 02 f7
    // gives machineControl with number 2, which GetMMCString shows as Play.
    if (size >= 6 && bytes[0] == 0xf0 && bytes[1] == 0x7f && bytes[3] == 0x06)
        return { Kind::machineControl, bytes[4] };

    // Channel pressure has no number of its own. It stays 0, so all pressure messages are one
    // source.
    return status == 0xd0 ? Source { Kind::pressure } : Source();
}

ControlMapping::Source ControlMapping::MapData::GetSource() const
{
    if (controlType == keyboard)
        return { Kind::key, keycode };

    return controlType == midi && message ? Source::Of (*message) : Source();
}

// Rewrites the record so that GetSource returns newSource again. The built messages use channel 1
// and a filler data byte, because Source::Of reads neither.
void ControlMapping::MapData::SetSource (Source newSource)
{
    controlType = newSource.kind == Kind::none ? unset : newSource.kind == Kind::key ? keyboard : midi;
    // Cleared first, so that a key or an empty source leaves no old message behind. An old keycode
    // may stay, as GetSource reads it only for the keyboard type.
    message.reset();

    switch (newSource.kind)
    {
        case Kind::note: message = juce::MidiMessage::noteOn (1, newSource.number, placeholderValue); break;
        case Kind::controller:
            message = juce::MidiMessage::controllerEvent (1, newSource.number, placeholderValue);
            break;
        case Kind::pressure: message = juce::MidiMessage::channelPressureChange (1, placeholderValue); break;
        case Kind::machineControl:
            message = juce::MidiMessage::midiMachineControlCommand (
                (juce::MidiMessage::MidiMachineControlCommand) newSource.number);
            break;
        case Kind::key: keycode = newSource.number; break;
        case Kind::none: break;
    }
}

bool ControlMapping::MapData::HasSameSourceAs (const MapData& other) const
{
    if (controlType != other.controlType || GetSource() != other.GetSource())
        return false;

    // Two records without a recognised source would otherwise all look alike. Their raw bytes and
    // controller names decide instead, so two perform records with different names remain
    // distinct.
    return GetSource().kind != Kind::none
           || (HaveSameBytes (message, other.message) && perfControllerName == other.perfControllerName);
}

bool ControlMapping::MapData::IsEquivalentTo (const MapData& other) const
{
    const auto fields = [] (const MapData& record) {
        // The tuple holds references into the records, which is why the lambda takes its argument
        // by reference. The id and controlHandle are left out, so records that differ only in
        // these are equivalent.
        return std::tie (record.controlName, record.isGlobal, record.controller_min, record.controller_max,
                         record.curve);
    };
    return fields (*this) == fields (other) && HasSameSourceAs (other);
}

ControlMapping::ControlMapping (const MapData& record, bool isInEffect) : belongsToEffectModule (isInEffect)
{
    // SetData reads belongsToEffectModule, so that must be initialized before this call.
    SetData (record);
}

void ControlMapping::SetData (const MapData& record)
{
    data = record;
    data.isGlobal = data.isGlobal && ! belongsToEffectModule;

    // The exchange returns the previous source. Only a real change resets the last value to -1,
    // which counts as low. Editing just the range while a controller rests at 100 keeps the 100,
    // so a following 110 does not flip a toggle again.
    if (std::exchange (source, data.GetSource()) != data.GetSource())
        lastControllerValue = -1;
}

double ControlMapping::Scale (double sourceValue) const
{
    // The ends 0 and 1 stay where they are. A curve of 1 gives the exponent 1/2 and lifts 0.25 to
    // 0.5; a curve of -1 gives the exponent 2 and lowers 0.5 to 0.25.
    if (data.curve != 0.0 && sourceValue != 0.0)
        sourceValue = std::pow (sourceValue, data.curve > 0.0 ? 1.0 / (data.curve + 1.0) : 1.0 - data.curve);

    // This also works for a reversed range: with min 0.8, max 0.2 and a source of 0.25 the result
    // is 0.65.
    return data.controller_min + sourceValue * (data.controller_max - data.controller_min);
}

juce::String ControlMapping::GetKindLabel (Kind kind)
{
    // Indexed by Kind, which starts at 1, hence the two empty entries for index 0 and for none. A
    // new Kind needs its label at the same position.
    constexpr std::array labels { "", "", "Note", "CC", "MMC", "Pressure", "Key" };
    return juce::translate (labels[(size_t) kind]);
}

juce::String ControlMapping::GetTypeString() const
{
    constexpr std::array typeNames { "", "MIDI", "Keyboard", "Perform", "Param" };

    // The type is a plain int that can come from a file, so a number outside the array gives an
    // empty name.
    const auto name = juce::isPositiveAndBelow (data.controlType, (int) typeNames.size())
                          ? juce::translate (typeNames[(size_t) data.controlType])
                          : juce::String();
    return data.controlType == midi && source.kind != Kind::none ? name + " " + GetKindLabel (source.kind) : name;
}

juce::String ControlMapping::GetMMCString (int command)
{
    constexpr std::array names {
        "", "Stop", "Play", "Deferred Play", "Fast Forward", "Rewind", "Record Start", "Record Stop", "", "Pause"
    };
    return juce::isPositiveAndBelow (command, (int) names.size()) ? names[(size_t) command] : "";
}

juce::String ControlMapping::GetSourceText (Source source, bool shortForm)
{
    switch (source.kind)
    {
        case Kind::note: return juce::MidiMessage::getMidiNoteName (source.number, true, true, middleCOctave);
        case Kind::machineControl: return GetMMCString (source.number);
        case Kind::pressure: return "Pressure";
        case Kind::key: return juce::KeyPress (source.number).getTextDescription();
        case Kind::none: return {};
        case Kind::controller: break;
    }

    // JUCE returns null for a controller without a name, which becomes an empty string. Controller
    // 7 gives "7 (Volume (coarse))", or "7" in the short form; controller 3 gives "3" in both.
    const juce::String name (juce::MidiMessage::getControllerName (source.number));
    return juce::String (source.number) + (shortForm || name.isEmpty() ? juce::String() : " (" + name + ")");
}

juce::String ControlMapping::GetDataDisplayString (bool shortForm) const
{
    if (data.controlType == perform)
        return data.perfControllerName;

    // Messages that no Kind covers, such as a learned Start, have no source text, so JUCE's
    // description is shown.
    if (data.controlType == midi && data.message && source.kind == Kind::none)
        return data.message->getDescription();

    return GetSourceText (source, shortForm);
}

juce::String ControlMapping::DisplayName (const PSContainer& panel) const
{
    const auto control = panel.GetPSComponentByName (data.controlName);
    return control != nullptr ? control->parameterNamePrefix + control->GetDisplayName() : juce::String();
}

juce::String ControlMapping::GetCellText (int column, const PSContainer& panel) const
{
    switch (column)
    {
        case nameColumn: return DisplayName (panel);
        case typeColumn: return GetTypeString();
        case valueColumn: return GetDataDisplayString (false);
        default: return {};
    }
}

// The operands are swapped for the minimum, maximum and text columns, which turns their order
// round compared with the preset and curve columns. Sorted forwards, "Volume" therefore comes
// before "Attack". A column without text compares as equal.
int ControlMapping::CompareAgainst (const ControlMapping& other, int column, const PSContainer& panel) const
{
    switch (column)
    {
        case presetColumn: return Compare (data.isGlobal, other.data.isGlobal);
        case minColumn: return Compare (other.data.controller_min, data.controller_min);
        case maxColumn: return Compare (other.data.controller_max, data.controller_max);
        case curveColumn: return Compare (data.curve, other.data.curve);
        default: return other.GetCellText (column, panel).compareIgnoreCase (GetCellText (column, panel));
    }
}

// Climbs the parents recursively and does not test the control itself. The climb ends with false
// at the first parent that is not a PSComponent, and for a null control.
bool DoesMappingControlBelongToAnEffectModule (const PSComponent* control)
{
    const auto* component = control != nullptr ? control->GetComponent() : nullptr;
    auto* parent = component != nullptr ? dynamic_cast<PSComponent*> (component->getParentComponent()) : nullptr;
    return parent != nullptr && (parent->IsEffectModule() || DoesMappingControlBelongToAnEffectModule (parent));
}
