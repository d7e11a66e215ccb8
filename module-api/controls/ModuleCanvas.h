#pragma once

#include "../ModuleComponent.h"

namespace juce
{
class Image;
}

/** The module's side of an area that it draws itself. */
class ModuleCanvas : public ModuleComponent
{
public:
    virtual void Reserved52() {}

    /** 53: an image that covers at least that area, or null. The host draws it at the origin, and does not keep it. */
    virtual const juce::Image* GetImage (int /* left */, int /* top */, int /* right */, int /* bottom */)
    {
        return nullptr;
    }
};
