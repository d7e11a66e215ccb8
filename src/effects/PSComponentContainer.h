#pragma once

#include "controls/framework/PanelControl.h"

#include <controls/ModuleComponentContainer.h>

/** A control that groups others, and shows one named layer of them at a time. Names match in any case.

    The panel owns the children, which may be freed at any time.
*/
class PSComponentContainer : public PanelControl<juce::Component>
{
public:
    /** A position or a size is applied only when both of its numbers are set. */
    struct MemberBounds
    {
        int x, y, width, height;
    };

    static constexpr int unset = ModuleComponentContainer::unset;

    explicit PSComponentContainer (PSCore* instance);

    //==================================================================================================================
    // Children

    /** False for a control that has nothing to show, or that contains this container. */
    virtual bool AddChildComponent (PSComponent* control);
    virtual bool RemoveChildComponent (PSComponent* control);
    int ShowAllChildren();

    /** The direct children that are still there, in the order in which they were added. */
    std::vector<PSComponent*> GetChildren() const;

    /** The children, and then the descendants of each child container in turn. */
    std::vector<PSComponent*> GetDescendants() const;
    int GetNumChildrenIncludingSubContainers() const { return (int) GetDescendants().size(); }

    /** The descendants that have a controller id. */
    std::vector<PSComponent*> GetPSComponents() const;

    //==================================================================================================================
    // Layers

    int GetNumLayers() const { return (int) layers.size(); }
    juce::String GetLayerName (int index) const;

    /** Empty while there is none. */
    juce::String GetCurrentLayerName() const { return currentLayer.value_or (juce::String()); }

    void AddLayer (const juce::String& layerName);
    void RemoveLayer (const juce::String& layerName);
    void ClearLayers();

    /** Any thread. Hides the children that are not its members, and those that the module has hidden. */
    void ShowLayer (const juce::String& layerName);

    void AddComponentToLayer (PSComponent* control, const juce::String& layerName,
                              MemberBounds place = { unset, unset, unset, unset });
    void RemoveComponentFromLayer (const PSComponent* control, const juce::String& layerName);
    bool ComponentBelongsToLayer (const PSComponent* control, const juce::String& layerName);

    juce::String WantsSkinType() override { return "module"; }
    void GetResourcesUsed (juce::Array<PanelResource*>&) override {}

private:
    struct TLayerMember
    {
        juce::WeakReference<PSComponent> component;
        MemberBounds bounds;
    };

    struct TComponentLayer
    {
        const TLayerMember* Find (const PSComponent* control) const;
        void Remove (const PSComponent* control);

        juce::String name;
        std::vector<TLayerMember> members {};
    };

    TComponentLayer* FindLayer (const juce::String& layerName);
    bool HasChild (const PSComponent* control) const;
    bool IsWithin (const PSComponent& control) const;
    void AppendDescendants (std::vector<PSComponent*>& list) const;
    void ShowLayerNow (const juce::String& layerName);
    static void ShowMember (PSComponent& control, MemberBounds place, const juce::String& layerName);

    std::vector<TComponentLayer> layers;
    std::vector<juce::WeakReference<PSComponent>> children;
    std::optional<juce::String> currentLayer;
};
