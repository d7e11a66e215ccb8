#pragma once

#include "support/CallbackTimer.h"

#include <juce_data_structures/juce_data_structures.h>

/** The settings file. It is written three seconds after a change, replaced safely, and only its owner can read it. */
class PSApplicationProperties final : private juce::PropertiesFile
{
public:
    /** A missing or damaged file gives an empty set. */
    explicit PSApplicationProperties (const juce::File& settingsFile);
    ~PSApplicationProperties() override;

    juce::PropertySet* getUserSettings() noexcept { return this; }

    /** Writes what has changed now. A failure is logged, and tried again at the next call. */
    bool Flush();

    using juce::PropertiesFile::getFile;

private:
    void propertyChanged() override;

    std::atomic<bool> changed { false };
    CallbackTimer saveTimer { [this] { Flush(); } };
};
