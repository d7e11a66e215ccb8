/*
 * Carries out the operations by which a module changes its controls, each named by its handle. All
 * but the freeing one look the control up with Find, whose ControlUse keeps it alive until the
 * operation is done. A handle that finds no control makes the call do nothing, without an error.
 * Some settings are written straight into the control's fields, while others go through its
 * setters, which may leave the work to the message thread.
 */
#include "controls/framework/HostOperations.h"
#include "controls/framework/PSLayout.h"

void PSHost::ModuleComponent_UpdateGUIValue (Handle handle, double value, bool fromHost)
{
    if (auto control = Find<PSComponent> (handle))
    {
        // Set before the value, since on the message thread the setter may show the value at once.
        control->suppressNextValueTip = true;
        // The display follows, but the module is not told of a value that came through its own
        // operation. The host hears of it only if it did not send it.
        control->thread_safe_SetComponentValue (value, true, false, ! fromHost, false, false);
    }
}

void PSHost::ModuleComponent_SetSkin (Handle handle, const char* skin)
{
    if (auto control = Find<PSComponent> (handle))
        control->SetSkin (FromLatin1 (skin));
}

void PSHost::ModuleComponent_SetSkinForTheme (Handle handle, const char* theme, const char* skin)
{
    if (auto control = Find<PSComponent> (handle))
        control->SetSkinForTheme (FromLatin1 (theme), FromLatin1 (skin));
}

void PSHost::ModuleComponent_SetVisible (Handle handle, bool visible)
{
    if (auto control = Find<PSComponent> (handle))
    {
        // Written at once on the calling thread, whereas the component's own visibility may have
        // to wait for the message thread.
        control->hiddenByModule = ! visible;
        control->SetVisible (visible);
    }
}

void PSHost::ModuleComponent_SetEnabled (Handle handle, bool enabled)
{
    if (auto control = Find<PSComponent> (handle))
        control->SetEnabled (enabled);
}

void PSHost::ModuleComponent_SetAllowUndo (Handle handle, bool allow)
{
    if (auto control = Find<PSComponent> (handle))
        control->allowUndo = allow;
}

void PSHost::ModuleComponent_SetUseStandardTooltip (Handle handle, bool standard)
{
    if (auto control = Find<PSComponent> (handle))
        control->useStandardTooltip = standard;
}

void PSHost::ModuleComponent_SetLayoutBounds (Handle handle, const char* layout, int x, int y, int width, int height)
{
    if (auto control = Find<PSComponent> (handle))
        if (auto* found = core.GetPanel()->GetLayout (FromLatin1 (layout)))
            found->Place (*control, { x, y, width, height });
}

void PSHost::ModuleComponent_SetShear (Handle handle, float shearX, float shearY)
{
    if (auto control = Find<PSComponent> (handle))
    {
        // Stored before the repaint is asked for, so that the painting finds the new shear.
        control->shear = juce::AffineTransform::shear (shearX, shearY);
        control->thread_safe_repaint();
    }
}

void PSHost::ModuleComponent_SetPosition (Handle handle, int x, int y)
{
    if (auto control = Find<PSComponent> (handle))
        control->SetPosition (x, y);
}

void PSHost::ModuleComponent_SetSize (Handle handle, int width, int height)
{
    if (auto control = Find<PSComponent> (handle))
        control->SetSize (width, height);
}

void PSHost::ModuleComponent_SetWantsMouseNotifications (Handle handle, bool wanted)
{
    if (auto control = Find<PSComponent> (handle))
    {
        control->wantsMouseNotifications = wanted;

        // Asked again after the flag is set, because NeedsMouseEvents answers with that flag
        // unless a control overrides it. The two arguments are for the component itself and for
        // its children.
        if (auto* component = control->GetComponent())
            component->setInterceptsMouseClicks (control->NeedsMouseEvents(), control->NeedsMouseEvents());
    }
}

void PSHost::ModuleComponent_FreeComponent (Handle handle)
{
    // Takes no ControlUse, unlike the other operations: the panel deletes no control while one is
    // held.
    if (auto* panel = core.GetPanel())
        panel->FreePSComponent (handle);
}

void PSHost::ModuleComponent_SetHasSeparateSkinsForEachParentContainerLayer (Handle handle, bool separate)
{
    if (auto control = Find<PSComponent> (handle))
        control->hasSeparateLayerSkins = separate;
}

void PSHost::ModuleComponent_SetSkinForParentContainerLayer (Handle handle, const char* layer, const char* skin)
{
    // A second name for the same layer replaces the first. Only the name is stored here; no skin
    // is loaded.
    if (auto control = Find<PSComponent> (handle))
        control->layerSkins[FromLatin1 (layer)] = FromLatin1 (skin);
}

void PSHost::ModuleComponent_SendMouseNotificationsWhenDisabled (Handle handle, bool send)
{
    if (auto control = Find<PSComponent> (handle))
        control->sendMouseNotificationsWhenDisabled = send;
}

void PSHost::ModuleComponent_SetLoadedByParent (Handle handle, bool loadedByParent)
{
    if (auto control = Find<PSComponent> (handle))
        control->loadedByParent = loadedByParent;
}

void PSHost::ModuleComponent_SetCanBeMidiLearned (Handle handle, bool learnable)
{
    if (auto control = Find<PSComponent> (handle))
    {
        control->canBeMidiLearned = learnable;
        core.GetPanel()->UpdateControllerID (*control);
    }
}

void PSHost::ModuleComponent_SetModule (Handle handle, Module* receiver)
{
    if (auto control = Find<PSComponent> (handle))
        control->moduleOverride = receiver;
}

void PSHost::ModuleComponent_SetUnloadSkinOnHide (Handle handle, bool unload)
{
    if (auto control = Find<PSComponent> (handle))
        control->unloadSkinOnHide = unload;
}

void PSHost::ModuleComponent_SetDoNotSaveInPresets (Handle handle)
{
    // Works one way only: there is no argument that would turn saving on again.
    if (auto control = Find<PSComponent> (handle))
        control->saveToPresetTree = false;
}
