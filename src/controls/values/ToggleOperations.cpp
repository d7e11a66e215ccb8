/*
 * Creates toggles for a module and passes on its changes to their overlay images, text colours and
 * state, leaving out calls whose handle finds no toggle.
 */
#include "controls/framework/HostOperations.h"
#include "controls/values/PSToggle.h"

#include <controls/ModuleToggle.h>

Handle PSHost::ModuleToggle_CreateToggleGUIObject (ModuleToggle* object, bool on, std::int64_t radioGroup)
{
    auto* toggle = Create<PSToggle> (object, (int) radioGroup);

    if (toggle != nullptr)
    {
        // The initial state also becomes the default value, so both start out the same.
        toggle->defaultValue = on ? 1.0 : 0.0;
        toggle->ForceState (on);
    }

    return HandleOf (toggle);
}

void PSHost::ModuleToggle_SetButtonToggledStateImageOverlay (Handle handle, const char* image, int state)
{
    // The state is checked by CanSetOverlay while still a plain number, before the cast to
    // ImageState.
    if (auto toggle = Find<PSToggle> (handle))
        if (const auto id = toggle->GetPanel()->GetRezID (FromLatin1 (image), "overlay");
            PSButton::CanSetOverlay (id, state))
            toggle->SetToggledOverlayImage (id, (StateImage::ImageState) state);
}

void PSHost::ModuleToggle_SetToggledOverlayStateTextColor (Handle handle, int red, int green, int blue, int alpha,
                                                           int state)
{
    // The cast turns a negative state into a huge index, so one comparison refuses both ends: -1
    // fails just as size() does.
    if (auto toggle = Find<PSToggle> (handle); toggle && (size_t) state < toggle->toggledTextColours.size())
        toggle->toggledTextColours[(size_t) state] = ColourFromModule (red, green, blue, alpha);
}

void PSHost::ModuleToggle_ForceToggleButtonToStateWithoutChangingGroupToggles (Handle handle, bool on)
{
    if (auto toggle = Find<PSToggle> (handle))
        toggle->ForceState (on);
}
