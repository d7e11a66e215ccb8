#include "store/InstallationPanel.h"

#include "gui/SafeDialogManager.h"
#include "online/PSInternet.h"

namespace
{
constexpr int refreshIntervalMs = 1500;
constexpr int barWidth = 300, buttonWidth = 120, rowHeight = 26, bottomMargin = 40;
constexpr int barTextGreyLevel = 210;
}

InstallationPanel::InstallationPanel (juce::Component& parent, juce::Component& owner) : sessionOwner (owner)
{
    progressBar.setName ("Installation Progress");

    // The status line below says how far the download is, read on a clock of its own: a second figure here would
    // disagree with it while the download runs.
    progressBar.setPercentageDisplay (false);
    progressBar.getProperties().set ("text-color-val", barTextGreyLevel);
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff17b4b4));
    progressBar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff332e34));

    logInButton.onClick = [this] { LogIn(); };
    downloadButton.onClick = [this] { PSInternet::get()->Start (&sessionOwner, true, true, false); };

    addChildComponent (progressBar);
    addChildComponent (logInButton);
    addChildComponent (downloadButton);
    setInterceptsMouseClicks (false, true);
    setAlwaysOnTop (true);
    parent.addAndMakeVisible (this);
    parentSizeChanged();

    PSInternet::get()->addActionListener (this);
    SafeDialogManager::get()->addActionListener (this);
    startTimer (refreshIntervalMs);
}

InstallationPanel::~InstallationPanel()
{
    PSInternet::get()->removeActionListener (this);
    SafeDialogManager::get()->removeActionListener (this);
}

void InstallationPanel::parentSizeChanged()
{
    setBounds ((getParentWidth() - barWidth) / 2, getParentHeight() - bottomMargin - rowHeight, barWidth, rowHeight);
}

void InstallationPanel::resized()
{
    progressBar.setBounds (getLocalBounds());
    logInButton.setBounds (getLocalBounds().withSizeKeepingCentre (buttonWidth, rowHeight));
    downloadButton.setBounds (logInButton.getBounds());
}

void InstallationPanel::Refresh()
{
    const auto& client = *PSInternet::get();
    const bool isDownloading = client.HasActiveDownloads();
    const bool isCovered = ! SafeDialogManager::get()->modalDialogs.isEmpty();
    const bool canAsk = ! isDownloading && ! isCovered && client.GetBaseURL().isNotEmpty();

    // The module is what the user waits for, whichever slot it is in.
    const auto moduleID = client.catalog.GetPluginModuleInfo().productID;
    const auto followed = client.IsCurrentlyDownloading (moduleID) ? moduleID : client.CurrentProductDownloading();

    progress = isDownloading ? client.PercentDownloaded (followed) / 100.0 : 0.0;
    progressBar.setVisible (isDownloading);
    logInButton.setVisible (canAsk && ! client.bLoggedIn);
    downloadButton.setVisible (canAsk && client.bLoggedIn);
}

void InstallationPanel::LogIn()
{
    auto& client = *PSInternet::get();

    // Starting the session logs in only by checking a token that is still unchecked. Without a token it would try a
    // password that has been refused already.
    if (client.GetWebVars().accessToken.isEmpty() || client.bLoginVerified)
        client.DoLoginWindow (&sessionOwner, false);
    else
        client.Start (&sessionOwner, true, true, true);
}
