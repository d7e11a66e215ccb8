#include "platform/Folders.h"

namespace
{
juce::File AbsoluteFolderIn (const char* variable)
{
    const auto path = juce::SystemStats::getEnvironmentVariable (variable, {});
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

juce::File Root (const char* variable, juce::File::SpecialLocationType standard)
{
    const auto folder = AbsoluteFolderIn (variable);
    return folder != juce::File() ? folder : juce::File::getSpecialLocation (standard);
}
}

juce::File GetUserDataRoot()
{
    // The framework reads only the user-dirs file for this folder, not the environment that every other program of
    // the desktop follows.
    if (const auto ours = AbsoluteFolderIn (userRootVariable); ours != juce::File())
        return ours;

    return Root ("XDG_CONFIG_HOME", juce::File::userApplicationDataDirectory);
}

juce::File GetMachineDataRoot()
{
    return Root (machineRootVariable, juce::File::commonDocumentsDirectory);
}
