#pragma once

#include <juce_core/juce_core.h>

/** Tells from the catalog whether a newer release of the application exists. The user installs it from the web. */
class SoftwareUpdater final
{
public:
    SoftwareUpdater();

    bool HasUpdate() const;
    void DownloadInstallerInWebBrowser() const;

private:
    const juce::String installerProductID;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SoftwareUpdater)
};
