#pragma once

#include <juce_core/juce_core.h>

/** One launch of the application: what it was given, and where. */
struct Launch
{
    juce::File workingDirectory;
    juce::StringArray arguments;
};

/** Allows one running instance for a folder, and carries later launches to it over a socket only its user can open. */
class SingleInstance
{
public:
    /** The callback comes on the message thread. */
    SingleInstance (const juce::File& folder, std::function<void (const Launch&)> onLaterLaunch);
    ~SingleInstance();

    bool IsFirst() const noexcept { return first; }

    /** True when no other instance can be running for the folder, as against a folder that could not be locked. */
    bool HoldsLock() const noexcept { return locked; }

    /** For an instance that is not the first. False when the first one cannot be reached. */
    bool HandOver (const Launch& launch) const;

private:
    void Listen();
    void Accept();

    std::function<void (const Launch&)> callback;
    int folderDescriptor = -1;
    int listener = -1;
    bool first = true;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (SingleInstance)
};
