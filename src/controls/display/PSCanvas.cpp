#include "controls/display/PSCanvas.h"

#include <controls/ModuleCanvas.h>

PSCanvas::PSCanvas (PSCore* instance, int width, int height) : DisplayControl (instance)
{
    wantsMouseNotifications = true;
    SetSize (width, height);
}

void PSCanvas::SetHighDensity (bool on)
{
    density = on ? 2 : 1;
    setTransform (juce::AffineTransform::scale (1.0f / (float) density));
}

void PSCanvas::SetPosition (int x, int y)
{
    DisplayControl::SetPosition (x * density, y * density);
}

void PSCanvas::SetSize (int width, int height)
{
    DisplayControl::SetSize (width * density, height * density);
}

void PSCanvas::paint (juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    const auto object = GetObject<ModuleCanvas>();

    if (const auto* image = object ? object->GetImage (0, 0, clip.getRight(), clip.getBottom()) : nullptr)
        g.drawImageAt (*image, 0, 0);
}
