/*
 * Carries a module's canvas calls to the PSCanvas behind a handle, and ignores a handle that finds
 * none. Both invalidate calls go through thread_safe_repaint, either for the whole canvas or for
 * one rectangle given as position and size.
 */
#include "controls/display/PSCanvas.h"
#include "controls/framework/HostOperations.h"

#include <controls/ModuleCanvas.h>

Handle PSHost::ModuleCanvas_CreateImageGUIObject (ModuleCanvas* object, int width, int height)
{
    return HandleOf (Create<PSCanvas> (object, width, height));
}

void PSHost::ModuleCanvas_SetHighDensity (Handle handle, bool on)
{
    if (auto canvas = Find<PSCanvas> (handle))
        canvas->SetHighDensity (on);
}

void PSHost::ModuleCanvas_Invalidate (Handle handle)
{
    if (auto canvas = Find<PSCanvas> (handle))
        canvas->thread_safe_repaint();
}

void PSHost::ModuleCanvas_InvalidateRect (Handle handle, int x, int y, int width, int height)
{
    if (auto canvas = Find<PSCanvas> (handle))
        canvas->thread_safe_repaint ({ x, y, width, height });
}
