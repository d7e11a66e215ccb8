/*
 * Lets a module manage the children and layers of a container through handles. Each call looks its
 * container up again and does nothing, or answers false or an empty list, if the handle finds
 * none. The list of controls is an array allocated here, which the module hands back to the
 * matching delete call.
 */
#include "controls/framework/HostOperations.h"
#include "effects/PSComponentContainer.h"

void PSHost::ModuleContainer_RemoveComponentFromContainer (Handle container, Handle control)
{
    // Same work as the component container's call, but whether the child was removed is not
    // reported.
    ModuleComponentContainer_RemoveChildComponent (container, control);
}

// The caller gets an array of plain pointers, which does not keep the objects alive. Controls
// without a module object are left out, so count can be lower than the number of children. With
// nothing to list, the result is null and count is 0.
ModuleComponent** PSHost::ModuleContainer_GetAllAutomatableControls (Handle container, int& count)
{
    std::vector<ModuleComponent*> objects;

    if (auto group = Find<PSComponentContainer> (container))
        for (const auto* control : group->GetPSComponents())
            if (const auto object = control->GetObject())
                objects.push_back (object.get());

    count = (int) objects.size();
    auto* list = objects.empty() ? nullptr : new ModuleComponent*[objects.size()];
    std::copy (objects.begin(), objects.end(), list);
    return list;
}

void PSHost::ModuleContainer_DeleteListOfAutomatableControls (Handle container, ModuleComponent** list)
{
    if (list != nullptr && Find<PSComponent> (container))
        delete[] list;
}

Handle PSHost::ModuleComponentContainer_CreateComponentContainerGUIObject (ModuleComponentContainer* object)
{
    return HandleOf (Create<PSComponentContainer> (object));
}

void PSHost::ModuleComponentContainer_AddLayer (Handle container, const char* layer)
{
    if (auto group = Find<PSComponentContainer> (container))
        group->AddLayer (FromLatin1 (layer));
}

void PSHost::ModuleComponentContainer_RemoveLayer (Handle container, const char* layer)
{
    if (auto group = Find<PSComponentContainer> (container))
        group->RemoveLayer (FromLatin1 (layer));
}

void PSHost::ModuleComponentContainer_ShowLayer (Handle container, const char* layer)
{
    if (auto group = Find<PSComponentContainer> (container))
        group->ShowLayer (FromLatin1 (layer));
}

void PSHost::ModuleComponentContainer_AddComponentToLayer (Handle container, Handle control, const char* layer)
{
    // Both handles must resolve before the layer is touched, and member holds what was found until
    // the call is over.
    if (auto group = Find<PSComponentContainer> (container))
        if (auto member = Find<PSComponent> (control))
            group->AddComponentToLayer (member.get(), FromLatin1 (layer));
}

void PSHost::ModuleComponentContainer_AddComponentToLayerEx (Handle container, Handle control, const char* layer, int x,
                                                             int y, int width, int height)
{
    if (auto group = Find<PSComponentContainer> (container))
        if (auto member = Find<PSComponent> (control))
            group->AddComponentToLayer (member.get(), FromLatin1 (layer), { x, y, width, height });
}

void PSHost::ModuleComponentContainer_RemoveComponentFromLayer (Handle container, Handle control, const char* layer)
{
    if (auto group = Find<PSComponentContainer> (container))
        if (auto member = Find<PSComponent> (control))
            group->RemoveComponentFromLayer (member.get(), FromLatin1 (layer));
}

bool PSHost::ModuleComponentContainer_AddChildComponent (Handle container, Handle control)
{
    const auto group = Find<PSComponentContainer> (container);
    // An unknown control is not stopped here, unlike in the layer calls: the container is passed
    // null and decides the answer.
    return group && group->AddChildComponent (Find<PSComponent> (control).get());
}

bool PSHost::ModuleComponentContainer_RemoveChildComponent (Handle container, Handle control)
{
    const auto group = Find<PSComponentContainer> (container);
    return group && group->RemoveChildComponent (Find<PSComponent> (control).get());
}

void PSHost::ModuleComponentContainer_ShowAllChildren (Handle container)
{
    if (auto group = Find<PSComponentContainer> (container))
        group->ShowAllChildren();
}
