#include "store/WebStatusNoticeWindow.h"

#include "online/PSInternet.h"

namespace
{
constexpr int dotTimer = 1, hideTimer = 2;
constexpr int dotIntervalMs = 500, hideDelayMs = 6000, fadeInMs = 300, fadeOutMs = 6000;
constexpr int mostDots = 7;
constexpr int stripHeight = 16, textIndent = 5;
const juce::Colour backgroundColour (0xff141414), textColour (0xff17b4b4);
constexpr auto finishedText = "Finished Downloading";

struct Status
{
    const char* message;
    const char* text; ///< Null keeps what is shown.
    bool isBusy;
};

constexpr Status statuses[] = {
    { MSG_RESULT_LOGIN_FAILED, "Failed To Log In. )=", false },
    { MSG_RESULT_NO_INTERNET, "Failed To Log In Due To Internet/Firewall Reasons.", false },
    { MSG_REFRESHING_FROM_SERVER, "Syncing With Server..", true },
    { MSG_RETRIEVING_USER_PRODUCTS, "Getting Your Stuff", true },
    { MSG_USER_PRODUCTS_SUCCESS, "Getting Your Stuff", true },
    { FULL_USER_CATALOG_RECEIVED, "Retrieved Your Stuff", false },
    { MSG_RETRIEVING_CATALOG, nullptr, true },
    { MSG_CATALOG_SUCCESS, nullptr, true },
    { FULL_CATALOG_RECEIVED, nullptr, true },
    { MSG_USER_INFO_FAIL, "Failed To Sync With The Server..", false },
    { MSG_USER_PRODUCTS_FAIL, "Failed To Sync With The Server..", false },
    { MSG_CATALOG_FAIL, "Failed To Sync With The Server..", false },
    { CATALOG_PLUGIN_DOWNLOADED, nullptr, true },
    { MSG_RETRIEVING_USER_STORE_VIEW, nullptr, true },
    { MSG_USER_STORE_VIEW_SUCCESS, nullptr, true },
    { FULL_USER_VIEW_RECEIVED, nullptr, true },
    { MSG_DOWNLOADING_IMAGE, "Downloading Images", true },
    { MSG_DOWNLOADING_SOUND, "Downloading Sound", true },
    { MSG_DOWNLOADING_PRODUCT, nullptr, true },
    { MSG_SAVED_PRESET, "Saved", true },
};

Status StatusFor (const juce::String& message)
{
    for (const auto& status : statuses)
        if (message == status.message)
            return status;

    return { nullptr, message.contains (MSG_PRODUCT_DOWNLOADED) ? finishedText : nullptr, false };
}
}

WebStatusNoticeWindow::WebStatusNoticeWindow()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
    PSInternet::get()->addActionListener (this);
    PSInternet::get()->catalog.addActionListener (this);
}

WebStatusNoticeWindow::~WebStatusNoticeWindow()
{
    if (auto* client = PSInternet::mInstance)
    {
        client->removeActionListener (this);
        client->catalog.removeActionListener (this);
    }
}

void WebStatusNoticeWindow::PlaceAtBottomOf (juce::Rectangle<int> area)
{
    const auto strip = area.removeFromBottom (stripHeight);

    // A fade that is under way would end by putting the old bounds back.
    if (strip != getBounds())
        animator.cancelAllAnimations (true);

    setBounds (strip);
    toFront (false);
}

void WebStatusNoticeWindow::actionListenerCallback (const juce::String& message)
{
    if (customMessageActive || std::exchange (lastMessage, message) == message)
        return;

    const auto& client = *PSInternet::get();
    const auto status = StatusFor (message);

    if (status.text != nullptr)
        statusText = juce::translate (status.text);

    if (message == MSG_DOWNLOADING_PRODUCT)
        FollowDownload();

    if (! client.HasActiveDownloads())
        downloadProductID.clear();

    if (status.isBusy)
        ShowBusy();
    else
        Settle();

    if (message == MSG_SAVED_PRESET && client.queuedDownloadCount == 0)
    {
        dotCount = 0;
        startTimer (hideTimer, hideDelayMs);
    }
}

void WebStatusNoticeWindow::FollowDownload()
{
    const auto& client = *PSInternet::get();
    const juce::ScopedLock lock (client);
    const auto name = client.CurrentDownloadingProduct();

    downloadProductID = client.CurrentProductDownloading();
    percent = client.PercentDownloaded (downloadProductID);

    if (name.isNotEmpty() && client.queuedDownloadCount > 0)
        statusText = juce::translate ("Downloading ") + "[ " + juce::String (client.finishedDownloadCount + 1) + " / "
                     + juce::String (client.queuedDownloadCount.load()) + " ] " + name;
}

void WebStatusNoticeWindow::ShowCustomMessage (const juce::String& text, int milliseconds)
{
    if (! isVisible())
        FadeIn();

    customMessageActive = true;
    statusText = lastMessage = text;
    Settle();
    startTimer (hideTimer, milliseconds);
}

void WebStatusNoticeWindow::FadeIn()
{
    setAlpha (0.0f);
    setVisible (true);
    animator.animateComponent (this, getBounds(), 1.0f, fadeInMs, false, 1.0, 1.0);
}

void WebStatusNoticeWindow::ShowBusy()
{
    if (! isVisible() || getAlpha() != 1.0f)
        FadeIn();

    if (! isTimerRunning (dotTimer))
    {
        dotCount = 0;
        startTimer (dotTimer, dotIntervalMs);
    }

    repaint();
}

void WebStatusNoticeWindow::Settle()
{
    dotCount = 0;
    stopTimer (dotTimer);
    startTimer (hideTimer, hideDelayMs);
    repaint();
}

void WebStatusNoticeWindow::Hide()
{
    stopTimer (dotTimer);
    stopTimer (hideTimer);
    lastMessage.clear();
    customMessageActive = false;
    animator.fadeOut (this, fadeOutMs);
}

void WebStatusNoticeWindow::timerCallback (int id)
{
    if (id == hideTimer)
        return Hide();

    percent = downloadProductID.isNotEmpty() ? PSInternet::get()->PercentDownloaded (downloadProductID) : 0;
    dotCount = (dotCount + 1) % (mostDots + 1);
    repaint();
}

juce::String WebStatusNoticeWindow::GetShownText() const
{
    // The figure belongs to a download under way: beside the end of another download it would read "Finished
    // Downloading [0%]", as the product that is followed can be one that has only just started.
    const bool showsPercent = statusText.contains ("Downloading") && statusText != juce::translate (finishedText)
                              && downloadProductID.isNotEmpty();

    return statusText + (showsPercent ? " [" + juce::String (percent) + "%] " : "")
           + juce::String::repeatedString (".", dotCount);
}

void WebStatusNoticeWindow::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);
    g.drawText (GetShownText(), getLocalBounds().withTrimmedLeft (textIndent), juce::Justification::centredLeft, true);
}
