#pragma once

#include <juce_core/juce_core.h>

/** The system's own id of this machine, or its name where it has none. Confidential: hash it before it leaves. */
juce::String GetSystemMachineId();
