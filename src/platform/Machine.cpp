#include "platform/Machine.h"

juce::String GetSystemMachineId()
{
    for (const auto* path : { "/etc/machine-id", "/var/lib/dbus/machine-id" })
        if (auto id = juce::File (path).loadFileAsString().trim(); id.isNotEmpty())
            return id;

    return juce::SystemStats::getComputerName();
}
