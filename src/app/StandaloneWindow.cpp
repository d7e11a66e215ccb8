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
        setTopLeftPosition (topEdge.getPosition());
    else
        centreWithSize (getWidth(), getHeight());

    addToDesktop();
    setVisible (true);
}

void StandaloneWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
