#include "platform/Folders.h"

namespace
{
juce::File Root (const char* variable, juce::File::SpecialLocationType standard)
{
    const auto path = juce::SystemStats::getEnvironmentVariable (variable, {});
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File::getSpecialLocation (standard);
}
}

juce::File GetUserDataRoot()
{
    return Root (userRootVariable, juce::File::userApplicationDataDirectory);
}

juce::File GetMachineDataRoot()
{
    return Root (machineRootVariable, juce::File::commonDocumentsDirectory);
}
