#include "gui/ModifiedTooltipWindow.h"

#include "controls/framework/PSComponent.h"
#include "gui/GuiManager.h"
#include "settings/PSPrefs.h"

namespace
{
// The framework's own periods for the polls, which it starts only for a pointer that can hover.
constexpr int tipPollMs = 123, desktopPollMs = 100;

enum PollID
{
    tipPoll,
    desktopPoll
};
}

ModifiedTooltipWindow::ModifiedTooltipWindow() : canSleep (Poll().isTimerRunning())
{
    if (canSleep)
    {
        juce::Desktop::getInstance().addGlobalMouseListener (&moves);
        StartPolls();
    }

    // A pointer that has not yet entered a window of ours, as at the start, is outside them.
    SleepSoonIfOutside();
}

ModifiedTooltipWindow::~ModifiedTooltipWindow()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (&moves);
    ForgetWindows();
    juce::Desktop::getInstance().removeFocusChangeListener (&entry);
}

std::shared_ptr<ModifiedTooltipWindow> ModifiedTooltipWindow::GetShared()
{
    static std::weak_ptr<ModifiedTooltipWindow> shared;
    auto window = shared.lock();

    if (window == nullptr)
        shared = window = std::make_shared<ModifiedTooltipWindow>();

    return window;
}

juce::String ModifiedTooltipWindow::getTipFor (juce::Component& component)
{
    auto tip = TipFor (component);
    tipAsked = true;
    tipDue = tip.isNotEmpty();
    return tip;
}

juce::String ModifiedTooltipWindow::TipFor (juce::Component& component)
{
    if (lastAsked != &component)
    {
        lastAsked = &component;
        lastAskedControl = dynamic_cast<PSComponent*> (&component);
    }

    auto* control = lastAskedControl;

    if (control == nullptr || control->GetGui() == nullptr || ! control->WantsToShowToolTips()
        || control->useStandardTooltip)
        return TooltipWindow::getTipFor (component);

    if (const auto& prefs = *PSPrefs::get(); prefs.bShowTooltipsOnMouseDown || prefs.bShowTooltipsWhenAdjustingAControl)
        control->GetGui()->tooltipManager.OnPointerOver (*control, pointerMayHaveMoved);

    return {};
}

void ModifiedTooltipWindow::paintOverChildren (juce::Graphics&)
{
    // The framework places a tip before it puts it on the desktop, so that only its painting tells where it shows.
    OnShownAreaChanged();
}

void ModifiedTooltipWindow::moved()
{
    OnShownAreaChanged();
}

void ModifiedTooltipWindow::resized()
{
    TooltipWindow::resized();
    OnShownAreaChanged();
}

void ModifiedTooltipWindow::visibilityChanged()
{
    TooltipWindow::visibilityChanged();
    OnShownAreaChanged();
}

void ModifiedTooltipWindow::OnShownAreaChanged()
{
    const auto area = isVisible() && isOnDesktop() ? getScreenBounds() : juce::Rectangle<int>();

    if (area != shownArea)
        RepaintBeneath (std::exchange (shownArea, area));
}

void ModifiedTooltipWindow::RepaintBeneath (juce::Rectangle<int> screenArea)
{
    if (screenArea.isEmpty())
        return;

    // A component drawn through OpenGL (which holds a cached picture of itself) is not redrawn when the tip over it
    // goes, and would keep showing the tip; its window's own repaint does not reach it.
    const std::function<void (juce::Component&)> repaintUnder = [&] (juce::Component& component)
    {
        const auto local = component.getLocalArea (nullptr, screenArea).getIntersection (component.getLocalBounds());

        if (local.isEmpty())
            return;

        if (component.isOnDesktop() || component.getCachedComponentImage() != nullptr)
            component.repaint (local);

        for (auto* child : component.getChildren())
            if (child->isVisible())
                repaintUnder (*child);
    };

    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = desktop.getComponent (i); window != nullptr && window != this && window->isVisible())
            repaintUnder (*window);
}

juce::Timer& ModifiedTooltipWindow::Poll()
{
    // The language lets an explicit cast reach a base that is private, and only through one.
    return (juce::Timer&) *this; // NOLINT
}

juce::Timer& ModifiedTooltipWindow::DesktopPoll()
{
    return (juce::Timer&) juce::Desktop::getInstance(); // NOLINT
}

bool ModifiedTooltipWindow::IsPolling()
{
    return polls.IsRunning (tipPoll) || Poll().isTimerRunning();
}

void ModifiedTooltipWindow::RideOn (juce::Component* component)
{
    polls.RideOn (component);
}

void ModifiedTooltipWindow::StartPolls()
{
    Poll().stopTimer();
    DesktopPoll().stopTimer();
    polls.Start (tipPoll, tipPollMs);
    polls.Start (desktopPoll, desktopPollMs);
}

void ModifiedTooltipWindow::StopPolls()
{
    polls.Stop (tipPoll);
    polls.Stop (desktopPoll);
    Poll().stopTimer();
    DesktopPoll().stopTimer();
}

void ModifiedTooltipWindow::OnPoll (int pollID)
{
    if (pollID == tipPoll)
    {
        PollTip();
        return;
    }

    // Over a window of ours the pointer's own events reach the desktop's listeners, blocked components' too, so that
    // the poll would only ask the display where the pointer is. The desktop starts its own again whenever a listener
    // comes or goes, or the pointer moved.
    if (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse() == nullptr)
        DesktopPoll().timerCallback();

    DesktopPoll().stopTimer();
}

void ModifiedTooltipWindow::PollTip()
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    auto* under = source.isTouch() ? nullptr : source.getComponentUnderMouse();

    // What the framework's poll would do, less asking the display where the pointer is, when that can change nothing:
    // the pointer has not moved, no tip is showing or due, and the component under it still wants none. A tip whose
    // text appears without a move is found here all the same, and then polled for as usual.
    if (! pointerEvent && ! tipDue && ! isVisible())
    {
        const juce::ScopedValueSetter resting (pointerMayHaveMoved, false);

        if (under == nullptr || getTipFor (*under).isEmpty())
        {
            askedTheDisplay = false;
            return;
        }
    }

    pointerEvent = tipAsked = false;
    askedTheDisplay = true;
    Poll().timerCallback();

    if (! tipAsked)
        tipDue = false;
}

void ModifiedTooltipWindow::mouseExit (const juce::MouseEvent& event)
{
    TooltipWindow::mouseExit (event);

    // The pointer is taken off the component it left only after this.
    SleepSoonIfOutside();
}

void ModifiedTooltipWindow::SleepSoonIfOutside()
{
    if (canSleep && ! asleep)
        juce::MessageManager::callAsync (
            [window = SafePointer (this)]
            {
                if (window != nullptr)
                    window->SleepWhileOutside();
            });
}

void ModifiedTooltipWindow::SleepWhileOutside()
{
    auto& desktop = juce::Desktop::getInstance();

    if (asleep || desktop.getMainMouseSource().getComponentUnderMouse() != nullptr
        || desktop.getMainMouseSource().isDragging())
        return;

    asleep = true;
    hideTip();
    desktop.removeGlobalMouseListener (this);
    desktop.removeGlobalMouseListener (&moves);

    // The desktop's own poll, for every text field and the side panel, would only find no window of ours under the
    // pointer, and send nothing. Any listener that comes or goes starts it again.
    StopPolls();
    desktop.addFocusChangeListener (&entry);
    WatchWindows();
}

void ModifiedTooltipWindow::Wake()
{
    if (! asleep)
        return;

    asleep = false;
    auto& desktop = juce::Desktop::getInstance();
    desktop.removeFocusChangeListener (&entry);
    ForgetWindows();
    pointerEvent = true;
    desktop.addGlobalMouseListener (this);
    desktop.addGlobalMouseListener (&moves);
    StartPolls();
}

void ModifiedTooltipWindow::WatchWindows()
{
    ForgetWindows();
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window != this)
        {
            window->addMouseListener (&entry, true);
            watched.emplace_back (window);
        }
}

void ModifiedTooltipWindow::ForgetWindows()
{
    for (auto& window : watched)
        if (window != nullptr)
            window->removeMouseListener (&entry);

    watched.clear();
}
