/*
 * Forwards a module's calls to the JUCE scroll bar behind a handle, and does nothing for a handle
 * without one. Changes of range and position are made without notification, so the bar's listeners
 * do not hear of what the module set itself.
 */
#include "controls/framework/HostOperations.h"
#include "controls/values/PSScrollbar.h"

#include <controls/ModuleScrollbar.h>

// The framework's bar hides itself whether or not it is asked to, and modules rely on that.
Handle PSHost::ModuleScrollbar_CreateScrollbarGUIObject (ModuleScrollbar* object, bool vertical, bool)
{
    return HandleOf (Create<PSScrollbar> (object, vertical));
}

void PSHost::ModuleScrollbar_SetRange (Handle handle, int min, int max)
{
    if (auto bar = Find<PSScrollbar> (handle))
        bar->setRangeLimits (min, std::max (min, max), juce::dontSendNotification);
}

void PSHost::ModuleScrollbar_SetThumbSize (Handle handle, int size)
{
    if (auto bar = Find<PSScrollbar> (handle))
        bar->setCurrentRange (bar->getCurrentRange().withLength (size), juce::dontSendNotification);
}

void PSHost::ModuleScrollbar_SetSingleStepSize (Handle handle, int step)
{
    if (auto bar = Find<PSScrollbar> (handle))
        bar->setSingleStepSize (step);
}

void PSHost::ModuleScrollbar_ScrollTo (Handle handle, int position)
{
    if (auto bar = Find<PSScrollbar> (handle))
        bar->setCurrentRangeStart (position, juce::dontSendNotification);
}

void PSHost::ModuleScrollbar_SetThumbColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto bar = Find<PSScrollbar> (handle))
        bar->look.setColour (juce::ScrollBar::thumbColourId, ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleScrollbar_SetBackgroundColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto bar = Find<PSScrollbar> (handle))
        bar->look.setColour (juce::ScrollBar::backgroundColourId, ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleScrollbar_SetThumbCornerSize (Handle handle, double pixels)
{
    if (auto bar = Find<PSScrollbar> (handle))
        bar->look.thumbCornerSize = (float) std::max (0.0, pixels);
}
