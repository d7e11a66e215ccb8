#pragma once

#include "Grid.h"

#include <PSHost.h>

#include <string>

/** Whatever answers the host's request for a control's value as text. */
class ValueTextSource
{
public:
    virtual ~ValueTextSource() = default;
    virtual std::string GetValueText() const = 0;
};

/** A named control object of one family. */
template <typename Family>
class DemoControl : public Family
{
public:
    DemoControl (PSHost& owner, const juce::String& presetKey, const juce::String& shownName) : host (owner)
    {
        presetKey.copyToUTF8 (this->name, sizeof (this->name));
        shownName.copyToUTF8 (this->displayName, sizeof (this->displayName));
    }

    /** Once the host has created the control. */
    void Place (Grid::Area area)
    {
        host.ModuleComponent_SetPosition (this->handle, area.getX(), area.getY());
        host.ModuleComponent_SetSize (this->handle, area.getWidth(), area.getHeight());
    }

protected:
    PSHost& host;
};
