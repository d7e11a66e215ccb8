#include "platform/Machine.h"

#include "support/OutsideFile.h"

juce::String GetSystemMachineId()
{
    for (const auto* path : { "/etc/machine-id", "/var/lib/dbus/machine-id" })
        if (auto id = ReadOutsideText (juce::File (path), 4096).value_or (juce::String()).trim(); id.isNotEmpty())
            return id;

    return juce::SystemStats::getComputerName();
}
