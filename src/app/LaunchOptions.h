#pragma once

#include <juce_core/juce_core.h>

struct Launch;

/** What a command line asks for. It can hold a password, so it is never logged. */
struct LaunchOptions
{
    static LaunchOptions Parse (const Launch& launch);

    juce::String user;
    juce::String password;
    bool writeSharedLogin = false;
    bool finishInstall = false;

    /** The first argument that is not an option, as seen from where the launch was made. */
    juce::File file;
};
