/*
 * Lets a scroll bar listen to itself and report its moves to the module. The base class handles
 * the mouse and moves the bar, the move comes back through scrollBarMoved, and the mouse event is
 * forwarded afterwards.
 */
#include "controls/values/PSScrollbar.h"

#include <controls/ModuleScrollbar.h>

PSScrollbar::PSScrollbar (PSCore* instance, bool isVerticalBar) : PanelControl (instance, isVerticalBar)
{
    setLookAndFeel (&look);
    addListener (this);
}

PSScrollbar::~PSScrollbar()
{
    removeListener (this);
    // The look is a member and is destroyed before the base class, so the bar must let go of it
    // first.
    setLookAndFeel (nullptr);
}

void PSScrollbar::scrollBarMoved (juce::ScrollBar*, double newRangeStart)
{
    if (auto object = GetObject<ModuleScrollbar>())
    {
        // Stored before the event is raised, so that a handler reading the object sees the new
        // position. The fraction is cut off: 12.9 becomes 12.
        object->scrollPosition = (int) newRangeStart;
        object->OnEvent (ModuleEvents::scrolled, object->scrollPosition, 0, 0, nullptr, 0.0);
    }
}

void PSScrollbar::mouseDown (const juce::MouseEvent& event)
{
    // A disabled bar does not move, but the press is still forwarded.
    if (isEnabled())
        ScrollBar::mouseDown (event);

    ForwardMouseDown (event);
}

void PSScrollbar::mouseDrag (const juce::MouseEvent& event)
{
    if (isEnabled())
        ScrollBar::mouseDrag (event);

    ForwardMouseMove (event);
}

void PSScrollbar::mouseUp (const juce::MouseEvent& event)
{
    // Not tied to isEnabled, so a drag still ends properly if the bar was disabled halfway through
    // it.
    ScrollBar::mouseUp (event);
    ForwardMouseUp (event);
}
