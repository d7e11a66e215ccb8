/*
 * Joins a widget and a panel control in one object, and passes the widget's visibility changes on
 * to the control side.
 */
#pragma once

#include "controls/framework/PSComponent.h"

/** A framework widget made into a panel control. */
template <typename Widget>
class PanelControl : public Widget, public PSComponent
{
public:
    template <typename... Arguments>
    explicit PanelControl (PSCore* instance, Arguments&&... widgetArguments)
        : Widget (std::forward<Arguments> (widgetArguments)...), PSComponent (instance, this)
    {
    }

    void Destroy() override
    {
        UnloadSkin();
        Free();
    }

    void visibilityChanged() override
    {
        Widget::visibilityChanged();
        /* Set before the hook runs, so that OnVisibilityChanged can read the new state. */
        componentIsVisible = this->isVisible();
        OnVisibilityChanged();
    }
};
