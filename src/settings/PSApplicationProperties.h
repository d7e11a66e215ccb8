#pragma once

#include "support/CallbackTimer.h"

#include <juce_data_structures/juce_data_structures.h>

/** A settings file made ready for the framework's reader, which reads it whole, and what was found wrong with it. */
struct CheckedSettingsFile
{
    explicit CheckedSettingsFile (const juce::File& settingsFile);

    juce::File file;
    juce::StringArray problems;
};

/** The settings file. It is written three seconds after a change, replaced safely away from the message thread, and
    only its owner can read it. */
class PSApplicationProperties final : private CheckedSettingsFile, private juce::PropertiesFile
{
public:
    /** A missing or damaged file gives an empty set, and a file too big to be read whole keeps what of it fits. A file
        that is not read as it was is kept aside. */
    explicit PSApplicationProperties (const juce::File& settingsFile);
    ~PSApplicationProperties() override;

    /** The log lines of what was found wrong with the file, when the log was not yet open to take them. */
    juce::StringArray TakeProblems() { return std::exchange (problems, {}); }

    juce::PropertySet* getUserSettings() noexcept { return this; }

    /** Has what has changed written now, on the writer's thread, and returns before the disk is waited for. A failure
        is logged on the message thread, and tried again at the next call. Whatever waits is written before this
        object is gone. */
    void Flush();

    using juce::PropertiesFile::getFile;

private:
    void propertyChanged() override;

    std::atomic<bool> changed { false };
    CallbackTimer saveTimer { [this] { Flush(); } };
};
