/*
 * Puts the module's panel in a scrolling viewport on request and moves the view, either smoothly
 * to a point or by itself during a drag. Each movement runs on its own timer, and the viewport
 * pointer doubles as the on/off state, so the stepping methods check it first.
 */
#include "gui/GuiManager.h"

#include "app/PSContainer.h"
#include "gui/GuiManagerViewport.h"

void GuiManager::UseViewPortForModule (bool on)
{
    if (on == (viewport != nullptr))
        return;

    if (on)
    {
        viewport = std::make_unique<GuiManagerViewport>();
        addAndMakeVisible (*viewport, 0);
        // False keeps ownership with container, so the panel outlives the viewport.
        viewport->setViewedComponent (container.get(), false);
        viewport->setScrollBarsShown (true, true, false, false);

        if (IsFullScreen())
            KeepScrollBarsVisible();
    }
    else
    {
        // Must precede the reset: without a viewport this call returns early and would leave its
        // timer running.
        EnableAutoScroll (false);
        viewport.reset();
        addAndMakeVisible (*container, 0);
    }

    TriggerResize();
}

void GuiManager::KeepScrollBarsVisible()
{
    viewport->getHorizontalScrollBar().setAutoHide (false);
    viewport->getVerticalScrollBar().setAutoHide (false);
}

void GuiManager::ScrollSmoothlyTo (juce::Point<int> viewPosition)
{
    if (viewport == nullptr)
        return;

    scrollFrom = viewport->getViewPosition();
    scrollTo = viewPosition;
    scrollProgress = 0.0;
    startTimer (smoothScrollTimer, 15);
}

void GuiManager::StepSmoothScroll()
{
    // Ten steps of 15 ms make the move. From 0.9 the next sum is about 1.0, which is not below
    // 0.95, so progress becomes exactly 1.0 despite rounding and the timer stops.
    scrollProgress = scrollProgress + 0.1 < 0.95 ? scrollProgress + 0.1 : 1.0;

    // Worked out from the start point each time, so rounding does not add up: from 100 to 300 at
    // 0.5 gives 200.
    if (viewport != nullptr)
        viewport->setViewPosition (scrollFrom + ((scrollTo - scrollFrom).toFloat() * (float) scrollProgress).toInt());

    if (viewport == nullptr || scrollProgress >= 1.0)
        stopTimer (smoothScrollTimer);
}

void GuiManager::EnableAutoScroll (bool on)
{
    constexpr int intervalMs = 50;

    if (viewport == nullptr)
        return;

    // Drag events have to keep coming while the pointer rests at the edge.
    beginDragAutoRepeat (on ? intervalMs : 0);

    if (on)
        startTimer (autoScrollTimer, intervalMs);
    else
        stopTimer (autoScrollTimer);
}

void GuiManager::AutoScroll()
{
    constexpr int activeBorder = 30, maxSpeed = 40;
    const auto* source = juce::Desktop::getInstance().getDraggingMouseSource (0);

    if (viewport == nullptr || source == nullptr)
        return;

    // The pointer comes in screen coordinates, while the viewport measures its 30-pixel border in
    // its own.
    const auto pointer = viewport->getLocalPoint (nullptr, source->getScreenPosition().roundToInt());
    viewport->autoScroll (pointer.x, pointer.y, activeBorder, maxSpeed);
}
