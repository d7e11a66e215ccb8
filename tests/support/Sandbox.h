#pragma once

#include "Process.h"
#include "TestFiles.h"

#include <juce_events/juce_events.h>

/** What a test or benchmark process runs in: a display of its own, temporary folder roots and the message thread. */
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();

private:
    TemporaryFolders folders;
    std::unique_ptr<Process> display;
    std::optional<juce::ScopedJuceInitialiser_GUI> framework;
};
