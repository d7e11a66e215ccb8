/*
 * Measures blocks that carry 64 controller events while 500 mappings exist, both in time and in
 * allocations. The mappings and the events are prepared first, and another thread then runs the
 * blocks as the audio thread would.
 */
#include "AllocationCounter.h"
#include "Instance.h"
#include "Target.h"

#include "mapping/ControlMappingManager.h"

MEASUREMENT (MappedControllers)
{
    constexpr int numMappings = 500, numControllers = 64;
    constexpr double blockSeconds = 512 / 48000.0;

    Instance instance;
    instance.Start();

    for (int i = 0; i < numMappings; ++i)
    {
        ControlMapping::MapData record;
        record.controlName = "Knob " + juce::String (i);
        // The first 64 mappings take controllers 0 to 63, which the events move. The rest share 64
        // to 127, which stay still: mapping 200 gets 64 + 200 % 64 = 72.
        record.SetSource (
            { ControlMapping::Kind::controller, i < numControllers ? i : numControllers + i % numControllers });
        instance.AddKnob (record.controlName.toRawUTF8()).isRecording = false;
        instance.core().mappingManager->AddMapping (record);
    }

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer events, midi;
    // Reserved ahead, so that refilling the buffer adds no allocations to the count.
    midi.ensureSize (4096);

    for (int i = 0; i < numControllers; ++i)
        events.addEvent (juce::MidiMessage::controllerEvent (1, i, i), 8 * i);

    const auto runBlock = [&]
    {
        midi.addEvents (events, 0, -1, 0);
        instance.processor->processBlock (audio, midi);
    };

    OnOtherThread (
        [&]
        {
            ReportAtMost ("64 mapped controllers among 500 mappings, of a block's duration",
                          100.0 * FastestOf (200, runBlock) / blockSeconds, 2.0, "%");
            ReportAtMost ("Allocations in such a block", CountAllocations (runBlock), 0.0, "");
        });

    instance.core().mappingManager->ClearMappings (false);
}
