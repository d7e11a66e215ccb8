/*
 * Creates sound views for a module and sets their four colours. Each single setter finds the view
 * by its handle, stores the colour and then asks for a repaint; a handle that finds no view
 * changes nothing.
 */
#include "controls/display/sound/PSSoundView.h"
#include "controls/framework/HostOperations.h"

#include <controls/ModuleSoundView.h>

Handle PSHost::ModuleSoundView_CreateSoundViewObject (ModuleSoundView* object, bool clickable, int resolutionMs)
{
    // The resolution is fixed for the view's life, as the view keeps it in a const member.
    return HandleOf (Create<PSSoundView> (object, clickable, resolutionMs));
}

void PSHost::ModuleSoundView_SetColors (Handle handle, int playedRed, int playedGreen, int playedBlue, int unplayedRed,
                                        int unplayedGreen, int unplayedBlue, int backRed, int backGreen, int backBlue,
                                        int indicatorRed, int indicatorGreen, int indicatorBlue)
{
    // The module gives no alpha here, so the single setters receive full opacity.
    constexpr int opaque = 255;
    ModuleSoundView_SetPlayedColor (handle, playedRed, playedGreen, playedBlue, opaque);
    ModuleSoundView_SetUnplayedColor (handle, unplayedRed, unplayedGreen, unplayedBlue, opaque);
    ModuleSoundView_SetBackColor (handle, backRed, backGreen, backBlue, opaque);
    ModuleSoundView_SetPlayIndicatorColor (handle, indicatorRed, indicatorGreen, indicatorBlue, opaque);
}

void PSHost::ModuleSoundView_SetPlayedColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto view = Find<PSSoundView> (handle))
    {
        // The played part is drawn over the unplayed waveform, so a translucent colour lets the
        // other show through.
        view->playedColour = ColourFromModule (red, green, blue, alpha);
        view->repaint();
    }
}

void PSHost::ModuleSoundView_SetUnplayedColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto view = Find<PSSoundView> (handle))
    {
        view->unplayedColour = ColourFromModule (red, green, blue, alpha);
        view->repaint();
    }
}

void PSHost::ModuleSoundView_SetBackColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto view = Find<PSSoundView> (handle))
    {
        view->backgroundColour = ColourFromModule (red, green, blue, alpha);
        view->repaint();
    }
}

void PSHost::ModuleSoundView_SetPlayIndicatorColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto view = Find<PSSoundView> (handle))
    {
        // A change is visible only while the sound plays, as paint draws the indicator just then.
        view->playIndicatorColour = ColourFromModule (red, green, blue, alpha);
        view->repaint();
    }
}
