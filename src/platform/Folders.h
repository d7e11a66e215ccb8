#pragma once

#include <juce_core/juce_core.h>

/** Environment variables that move the two folder roots, for a second profile or a test. */
inline constexpr auto userRootVariable = "NBVEX_USER_ROOT";
inline constexpr auto machineRootVariable = "NBVEX_MACHINE_ROOT";

/** Where the user's applications keep their data. */
juce::File GetUserDataRoot();

/** Where data for all users of the machine is kept. */
juce::File GetMachineDataRoot();
