/*
 * Keeps a list of child controls and a list of named layers, and shows the members of one layer
 * while hiding the other children. Both lists hold weak references, so a freed control leaves a
 * null entry that is skipped or cleared out later. Adding a control to a layer also makes it a
 * child, and removing a child takes it out of the layers too. ShowLayer moves the work to the
 * message thread, where ShowLayerNow works on copies and hands each member to ShowMember. Searches
 * through nested containers rely on no container holding itself, which AddChildComponent checks.
 */
#include "effects/PSComponentContainer.h"

// The pointer leads into members, so it is good only until that list changes.
const PSComponentContainer::TLayerMember* PSComponentContainer::TComponentLayer::Find (const PSComponent* control) const
{
    const auto found =
        std::ranges::find_if (members, [&] (const auto& member) { return member.component.get() == control; });
    // A freed member's reference reads as null, so a search for null could match it. The test on
    // control rules that out.
    return control != nullptr && found != members.end() ? &*found : nullptr;
}

// Null is a useful argument here: it clears out the members whose controls have been freed.
void PSComponentContainer::TComponentLayer::Remove (const PSComponent* control)
{
    std::erase_if (members, [&] (const auto& member) { return member.component.get() == control; });
}

PSComponentContainer::PSComponentContainer (PSCore* instance) : PanelControl (instance)
{
    // Clicks on the container's own area pass through to what lies behind it, while its children
    // still receive theirs.
    setInterceptsMouseClicks (false, true);
}

bool PSComponentContainer::HasChild (const PSComponent* control) const
{
    return std::ranges::any_of (children, [&] (const auto& child) { return child.get() == control; });
}

// True when control is this container or holds it at some depth. If A holds B, then
// B.AddChildComponent (A) is refused, since otherwise the walk through the descendants would go
// round without end.
bool PSComponentContainer::IsWithin (const PSComponent& control) const
{
    const auto* container = dynamic_cast<const PSComponentContainer*> (&control);
    return container != nullptr && (container == this || std::ranges::count (container->GetDescendants(), this) > 0);
}

bool PSComponentContainer::AddChildComponent (PSComponent* control)
{
    if (control == nullptr || IsWithin (*control))
        return false;

    std::erase (children, nullptr);

    // The control is recorded even if it has no component yet and the call then returns false.
    // Adding it a second time makes no second entry.
    if (! HasChild (control))
        children.emplace_back (control);

    if (control->GetComponent() == nullptr)
        return false;

    // JUCE's addChildComponent leaves visibility alone, so a new child shows up only when
    // something else makes it visible.
    addChildComponent (control->GetComponent());
    return true;
}

bool PSComponentContainer::RemoveChildComponent (PSComponent* control)
{
    if (control == nullptr)
        return false;

    // The layers are cleared first and whatever the outcome, so no layer keeps a control that is
    // no longer a child.
    for (auto& layer : layers)
        layer.Remove (control);

    std::erase (children, control);

    if (control->GetComponent() == nullptr)
        return false;

    removeChildComponent (control->GetComponent());
    return true;
}

int PSComponentContainer::ShowAllChildren()
{
    std::erase (children, nullptr);

    // Loops over a copy, because showing a control may call the module, which may add or remove
    // children meanwhile.
    for (const auto& child : std::vector (children))
        if (child != nullptr)
            child->SetVisible (true);

    return (int) children.size();
}

std::vector<PSComponent*> PSComponentContainer::GetChildren() const
{
    std::vector<PSComponent*> list;

    for (const auto& child : children)
        if (child != nullptr)
            list.push_back (child);

    return list;
}

// Lists one level before going deeper: for children A and B, where A holds C and D, the order is
// A, B, C, D.
void PSComponentContainer::AppendDescendants (std::vector<PSComponent*>& list) const
{
    for (const auto& child : children)
        if (child != nullptr)
            list.push_back (child);

    for (const auto& child : children)
        if (const auto* container = dynamic_cast<const PSComponentContainer*> (child.get()))
            container->AppendDescendants (list);
}

std::vector<PSComponent*> PSComponentContainer::GetDescendants() const
{
    std::vector<PSComponent*> list;
    AppendDescendants (list);
    return list;
}

std::vector<PSComponent*> PSComponentContainer::GetPSComponents() const
{
    auto list = GetDescendants();
    // An id of 0 counts as a controller id; only negative ones are dropped.
    std::erase_if (list, [] (const auto* control) { return control->GetControllerID() < 0; });
    return list;
}

// Gives the first match, as a pointer that adding or removing a layer may invalidate.
PSComponentContainer::TComponentLayer* PSComponentContainer::FindLayer (const juce::String& layerName)
{
    const auto found =
        std::ranges::find_if (layers, [&] (const auto& layer) { return layer.name.equalsIgnoreCase (layerName); });
    return found != layers.end() ? &*found : nullptr;
}

juce::String PSComponentContainer::GetLayerName (int index) const
{
    return juce::isPositiveAndBelow (index, GetNumLayers()) ? layers[(size_t) index].name : juce::String();
}

void PSComponentContainer::AddLayer (const juce::String& layerName)
{
    layers.push_back ({ layerName });

    // The first layer of a visible container is shown at once; later ones wait for ShowLayer.
    if (layers.size() == 1 && isVisible())
        ShowLayer (layerName);
}

void PSComponentContainer::RemoveLayer (const juce::String& layerName)
{
    std::erase_if (layers, [&] (const auto& layer) { return layer.name.equalsIgnoreCase (layerName); });

    // Only the record of the current layer is cleared. The controls that it showed stay as they
    // are.
    if (GetCurrentLayerName().equalsIgnoreCase (layerName))
        currentLayer.reset();
}

void PSComponentContainer::ClearLayers()
{
    currentLayer.reset();
    layers.clear();
}

void PSComponentContainer::AddComponentToLayer (PSComponent* control, const juce::String& layerName, MemberBounds place)
{
    if (control == nullptr || layerName.isEmpty())
        return;

    if (! HasChild (control))
        AddChildComponent (control);

    // A control that is already a member keeps the bounds it was first given.
    if (auto* layer = FindLayer (layerName); layer != nullptr && layer->Find (control) == nullptr)
    {
        layer->Remove (nullptr);
        layer->members.push_back ({ control, place });
    }
}

void PSComponentContainer::RemoveComponentFromLayer (const PSComponent* control, const juce::String& layerName)
{
    if (auto* layer = FindLayer (layerName); layer != nullptr && layerName.isNotEmpty())
        layer->Remove (control);
}

bool PSComponentContainer::ComponentBelongsToLayer (const PSComponent* control, const juce::String& layerName)
{
    const auto* layer = FindLayer (layerName);
    return layer != nullptr && layer->Find (control) != nullptr;
}

void PSComponentContainer::ShowLayer (const juce::String& layerName)
{
    // The name is captured by value, so the work does not depend on the caller's string still
    // being there.
    RunOnMessageThread (TSType::appearance, [layerName] (PSComponent& control)
                        { static_cast<PSComponentContainer&> (control).ShowLayerNow (layerName); });
}

void PSComponentContainer::ShowLayerNow (const juce::String& layerName)
{
    const auto* found = FindLayer (layerName);
    // Stores the layer's own spelling: asking for "main" when the layer is called "Main" makes the
    // current name "Main". An unknown name leaves no current layer, and the children are not
    // touched.
    currentLayer = found != nullptr ? std::optional (found->name) : std::nullopt;

    if (found == nullptr)
        return;

    // Copies, since a control that comes or goes may call the module, which may change anything.
    const auto layer = *found;
    std::vector<juce::WeakReference<PSComponent>> toHide;

    for (const auto& child : std::vector (children))
    {
        // A child freed during the loop reads as null, which Find never matches, so it lands in
        // toHide and is skipped there.
        if (const auto* member = layer.Find (child); member != nullptr && ! child->hiddenByModule)
            ShowMember (*child, member->bounds, layerName);
        else
            toHide.push_back (child);
    }

    // Last, so that pictures which both layers use stay loaded.
    for (const auto& child : toHide)
        if (child != nullptr)
            child->SetVisible (false);
}

void PSComponentContainer::ShowMember (PSComponent& control, MemberBounds place, const juce::String& layerName)
{
    const auto keepAlive = control.GetObject();
    auto* shown = control.GetComponent();
    // Read before SetVisible, because JUCE calls visibilityChanged only when the flag changes. A
    // control that was already showing needs that call made by hand below.
    const bool wasVisible = shown != nullptr && shown->isVisible();
    control.SetVisible (true);

    // A picture that depends on the layer is chosen there.
    if (wasVisible)
        shown->visibilityChanged();

    if (const auto found = control.layerSkins.find (layerName);
        control.hasSeparateLayerSkins && found != control.layerSkins.end() && found->second.isNotEmpty())
        control.SetSkin (found->second);

    // Position and size are separate pairs: bounds of { 10, 20, unset, unset } move the control to
    // (10, 20) and keep its size.
    if (place.x != unset && place.y != unset)
        control.SetPosition (place.x, place.y);

    if (place.width != unset && place.height != unset)
        control.SetSize (place.width, place.height);
}
