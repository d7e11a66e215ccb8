// The file of MIDI mappings that the standalone application keeps for every preset.
#include "FuzzSupport.h"

#include "mapping/ControlMappingManager.h"

#include <Instance.h>

namespace
{
juce::File MappingFile()
{
    return juce::File (PSPrefs::get()->GetUserApplicationFolder ("Settings", false)).getChildFile ("controllers");
}
}

void WriteSeeds (const juce::File& folder)
{
    auto& instance = FuzzInstance();
    auto& mappings = *instance.core().mappingManager;
    bool mapped = false;

    // Two of the panel's own controls, on a controller and on a note.
    instance.panel().ForEachControl (
        [&, count = 0] (PSComponent& control) mutable
        {
            if (count >= 2 || control.GetName().isEmpty())
                return;

            ControlMapping::MapData record;
            record.controlName = control.GetName();
            record.SetSource (
                { count == 0 ? ControlMapping::Kind::controller : ControlMapping::Kind::note, 7 + count });
            mappings.AddMapping (record);
            mapped = true;
            ++count;
        });

    if (! mapped)
        std::abort();

    mappings.SaveGlobalMappings (true);
    WriteSeed (folder, "demo", BytesOf (MappingFile()));
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& instance = FuzzInstance();
    auto& mappings = *instance.core().mappingManager;
    mappings.ClearMappings (false);

    WriteFuzzFile (MappingFile(), data, size);
    mappings.LoadGlobalMappings (true);

    // What was taken in must also steer the controls, and be written out again.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 8, (juce::uint8) 100), 1);
    instance.RunBlock (midi, 64);
    mappings.SaveGlobalMappings (true);

    DeliverMessages();
    instance.gui().undoManager.clearUndoHistory();
    return 0;
}
