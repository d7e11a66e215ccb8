#include "app/StandaloneWindow.h"

#include "settings/PSPrefs.h"

StandaloneWindow::StandaloneWindow (const ProductIdentity& identity, const LaunchOptions& options)
    : DocumentWindow (identity.productName, juce::Colours::black, allButtons, false), holder (identity, options)
{
    auto* editor = holder.processor.createEditorIfNeeded();

    setWantsKeyboardFocus (false); // It would keep the focus that the window manager gives it from the interface.
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    setConstrainer (editor->getConstrainer());
    setContentOwned (editor, true);
}

StandaloneWindow::~StandaloneWindow()
{
    if (auto& prefs = *PSPrefs::get(); ! isFullScreen() && ! isMinimised())
    {
        // The frame's corner, as that is what the window manager puts at the position that a new window asks for.
        const auto frame =
            getPeer() != nullptr ? getPeer()->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
        prefs.WindowX = getX() - (frame ? frame->getLeft() : 0);
        prefs.WindowY = getY() - (frame ? frame->getTop() : 0);
    }

    holder.StopPlaying();
    setConstrainer (nullptr);
    clearContentComponent();
}

void StandaloneWindow::Show()
{
    constexpr int gripSize = 40;

    const auto& prefs = *PSPrefs::get();
    const juce::Rectangle topEdge (prefs.WindowX, prefs.WindowY, getWidth(), gripSize);
    const auto displays = juce::Desktop::getInstance().getDisplays().getRectangleList (true);

    if (prefs.WindowX != -1 && prefs.WindowY != -1 && displays.intersectsRectangle (topEdge.reduced (gripSize, 0)))
    {
        setTopLeftPosition (topEdge.getPosition());
        askedPlace = topEdge.getPosition();
    }
    else
    {
        centreWithSize (getWidth(), getHeight());
    }

    shownAtMs = juce::Time::getMillisecondCounter();
    addToDesktop();
    setVisible (true);
}

void StandaloneWindow::moved()
{
    DocumentWindow::moved();
    KeepAskedPlace();
}

void StandaloneWindow::StopKeepingAskedPlace()
{
    askedPlace.reset();
}

void StandaloneWindow::KeepAskedPlace()
{
    // The framework writes the window's size limits over its position hint when it hears of the window's first
    // configuration, and a window manager that reads the hint after that, as it frames the window, places the window
    // by its own rule. So the first place where the framed window is seen, when it is not the one asked for, is the
    // window manager's and is taken back; any other move, the user's or the application's, ends the taking back.
    if (! askedPlace)
        return;

    const auto* peer = getPeer();
    const auto frame = peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();

    // Until the window manager has framed the window, its position is only the one asked for.
    if (! frame || frame->getTopAndBottom() + frame->getLeftAndRight() == 0 || isFullScreen() || isMinimised())
    {
        // A move heard of before the frame is the window manager's framing of the window.
        if (getPosition() != *askedPlace)
            movedUnframedTo = getPosition();

        return;
    }

    const juce::Point offset (frame->getLeft(), frame->getTop());
    const auto corner = getPosition() - offset;

    if (! placedAt)
        placedAt = movedUnframedTo ? *movedUnframedTo - offset : corner;

    if (corner == *askedPlace)
        return;

    if (corner != *placedAt || placingTries >= mostPlacingTries
        || juce::Time::getMillisecondCounter() - shownAtMs > placingMs)
    {
        StopKeepingAskedPlace();
        return;
    }

    ++placingTries;
    setTopLeftPosition (*askedPlace + offset);
}

void StandaloneWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
