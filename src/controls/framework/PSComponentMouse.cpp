#include "controls/framework/PSComponent.h"

#include "platform/Modifiers.h"
#include "support/Text.h"

#include <Module.h>

bool PSComponent::ShouldForwardMouse (const juce::MouseEvent& event, bool evenWhenDisabled)
{
    if (! wantsMouseNotifications || component == nullptr || ! (component->isEnabled() || evenWhenDisabled))
        return false;

    sLastMouseEventSourceIndex = event.source.getIndex();
    return true;
}

void PSComponent::ForwardMouseMove (const juce::MouseEvent& event)
{
    if (auto object = GetObject(); ShouldForwardMouse (event, false) && object)
        object->OnMouseMove (event.x, event.y, ToModuleModifiers (event.mods));
}

void PSComponent::ForwardMouseExit (const juce::MouseEvent& event)
{
    if (auto object = GetObject(); ShouldForwardMouse (event, false) && object)
        object->OnMouseExit (ToModuleModifiers (event.mods));
}

void PSComponent::ForwardMouseDown (const juce::MouseEvent& event)
{
    const auto object = GetObject();

    if (! ShouldForwardMouse (event, sendMouseNotificationsWhenDisabled) || ! object)
        return;

    if (IsPopupClick (event.mods))
        object->OnPopupDown (event.x, event.y, ToModuleModifiers (event.mods));
    else if (event.mods.isLeftButtonDown())
        object->OnLeftDown (event.x, event.y, ToModuleModifiers (event.mods));
}

void PSComponent::ForwardMouseUp (const juce::MouseEvent& event)
{
    const auto object = GetObject();

    if (! ShouldForwardMouse (event, false) || ! object)
        return;

    if (IsPopupClick (event.mods))
        object->OnPopupUp (event.x, event.y, ToModuleModifiers (event.mods));
    else if (event.mods.isLeftButtonDown())
        object->OnLeftUp (event.x, event.y, ToModuleModifiers (event.mods));
}

void PSComponent::ForwardMouseDoubleClick (const juce::MouseEvent& event)
{
    if (auto object = GetObject(); event.mods.isLeftButtonDown() && ShouldForwardMouse (event, false) && object)
        object->OnDoubleClick (event.x, event.y, ToModuleModifiers (event.mods));
}

juce::String PSComponent::GetTooltipText()
{
    const auto object = GetObject();
    return object ? FromLatin1 (object->GetTooltip()) : juce::String();
}

juce::String PSComponent::GetModuleValueText()
{
    const auto object = GetObject();
    auto* receiver = GetModule();
    return object && receiver != nullptr ? FromLatin1 (receiver->GetValueText (object.get())) : juce::String();
}
