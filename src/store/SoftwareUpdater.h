#pragma once

#include "gui/SafeDialogListener.h"
#include "gui/SafeMsgDialog.h"

#include <juce_events/juce_events.h>

class GuiManager;
class PSCore;

/** Tells from the catalog whether a newer release of the application exists. The user installs it from the web. */
class SoftwareUpdater final : public SafeDialogListener, public juce::ActionBroadcaster
{
public:
    /** The installer that it compares with is the one for the system that this runs on. */
    SoftwareUpdater (PSCore& core, GuiManager& guiManager);

    bool HasUpdate() const;
    void DownloadInstallerInWebBrowser() const;

    /** Every button closes the box. */
    bool OnSafeMsgButtonClicked (const juce::String& dialogId, int code, const juce::var& userData) override;

    PSCore& core;
    GuiManager& guiManager;

private:
    const juce::String installerProductID;
    SafeMsgDialog msgDialog;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SoftwareUpdater)
};
