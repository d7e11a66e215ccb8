// The state that a plug-in host, or the standalone application's own last session, hands back to the processor.
#include "FuzzSupport.h"

#include <Instance.h>

void WriteSeeds (const juce::File& folder)
{
    auto& instance = FuzzInstance();
    juce::MemoryBlock state;
    instance.processor->getStateInformation (state);
    WriteSeed (folder, "demo", state);
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& instance = FuzzInstance();
    instance.processor->setStateInformation (data, (int) size);

    // Whatever was applied must also play, and be written out again.
    PlayNote (instance);
    juce::MemoryBlock state;
    instance.processor->getStateInformation (state);

    DeliverMessages();
    instance.gui().undoManager.clearUndoHistory();
    return 0;
}
