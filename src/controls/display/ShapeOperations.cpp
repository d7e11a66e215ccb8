/*
 * Passes a module's calls for ellipses, rectangles and lines on to the controls that show them. A
 * create call makes the control and returns a handle, and the later calls give that handle to Find
 * together with the type they expect. When Find returns nothing, the call has no effect.
 */
#include "controls/display/PSEllipse.h"
#include "controls/display/PSLine.h"
#include "controls/display/PSRectangle.h"
#include "controls/framework/HostOperations.h"

#include <controls/ModuleEllipse.h>
#include <controls/ModuleLine.h>
#include <controls/ModuleRectangle.h>

Handle PSHost::ModuleEllipse_CreateEllipseGUIObject (ModuleEllipse* object)
{
    return HandleOf (Create<PSEllipse> (object));
}

void PSHost::ModuleEllipse_SetEllipseColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto ellipse = Find<PSEllipse> (handle))
        ellipse->SetBackgroundColor (ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleEllipse_SetBorderColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto ellipse = Find<PSEllipse> (handle))
        ellipse->SetBorderColor (ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleEllipse_SetBorderSize (Handle handle, int pixels)
{
    if (auto ellipse = Find<PSEllipse> (handle))
        ellipse->SetBorderSize (pixels);
}

Handle PSHost::ModuleRectangle_CreateRectangleGUIObject (ModuleRectangle* object)
{
    // Starts with a black fill, a black border and square corners, until the calls below change
    // them.
    return HandleOf (Create<PSRectangle> (object));
}

void PSHost::ModuleRectangle_SetRectangleColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto rectangle = Find<PSRectangle> (handle))
        rectangle->SetBackgroundColor (ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleRectangle_SetBorderColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto rectangle = Find<PSRectangle> (handle))
        rectangle->SetBorderColor (ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleRectangle_SetBorderSize (Handle handle, int pixels)
{
    // The rectangle paints no border at 0 or less.
    if (auto rectangle = Find<PSRectangle> (handle))
        rectangle->SetBorderSize (pixels);
}

void PSHost::ModuleRectangle_SetCornerSize (Handle handle, int pixels)
{
    // Above 0 the corners are round, and at 0 or less they are square.
    if (auto rectangle = Find<PSRectangle> (handle))
        rectangle->SetCornerSize (pixels);
}

Handle PSHost::ModuleLine_CreateLineGUIObject (ModuleLine* object)
{
    return HandleOf (Create<PSLine> (object));
}

void PSHost::ModuleLine_SetLineColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto line = Find<PSLine> (handle))
        line->SetLineColor (ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleLine_SetLineWidth (Handle handle, float pixels)
{
    if (auto line = Find<PSLine> (handle))
        line->SetLineThickness (pixels);
}

void PSHost::ModuleLine_SetStartPosition (Handle handle, int x, int y)
{
    if (auto line = Find<PSLine> (handle))
        line->SetStart ({ x, y });
}

void PSHost::ModuleLine_SetEndPosition (Handle handle, int x, int y)
{
    if (auto line = Find<PSLine> (handle))
        line->SetEnd ({ x, y });
}

void PSHost::ModuleLine_SetPosition (Handle handle, int startX, int startY, int endX, int endY)
{
    if (auto line = Find<PSLine> (handle))
        line->SetEnds ({ startX, startY }, { endX, endY });
}

void PSHost::ModuleLine_SetHasArrow (Handle handle, bool hasArrow)
{
    if (auto line = Find<PSLine> (handle))
        line->SetHasArrow (hasArrow);
}

void PSHost::ModuleLine_SetArrowWidth (Handle handle, float pixels)
{
    if (auto line = Find<PSLine> (handle))
        line->SetArrowWidth (pixels);
}

void PSHost::ModuleLine_SetArrowLength (Handle handle, float pixels)
{
    if (auto line = Find<PSLine> (handle))
        line->SetArrowLength (pixels);
}
