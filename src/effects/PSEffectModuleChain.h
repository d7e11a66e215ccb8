#pragma once

#include "effects/PSComponentContainer.h"

class PSEffectModule;
class PSFxContainer;

/** One effect chain: a row of slots, each empty or holding one effect's panel, shown by a viewport in the section's
    effects area. An effect is in slot s when its instance id is entry s of slotUuids. Message thread.
*/
class PSEffectModuleChain final
{
public:
    PSEffectModuleChain (PSFxContainer& section, juce::Component& effectsArea);
    ~PSEffectModuleChain();

    /** None for an empty slot, a slot outside the list, or an effect whose panel has gone. */
    PSEffectModule* GetEffectInSlot (int slot) const;

    /** The panels that are still there, in the order of effects. */
    std::vector<PSEffectModule*> GetEffects() const;
    bool Holds (const PSEffectModule& panel) const;
    int IndexOf (const PSEffectModule& panel) const;
    void Append (PSEffectModule& panel);
    void Remove (const PSEffectModule& panel);

    /** The slot frames that are still there, left to right. */
    std::vector<PSComponentContainer*> GetSlotComponents() const;

    /** Puts effects in slot order; panels of the chain without a slot drop out of the list. */
    void SortEffectsArray();

    /** The sum of the slot frames' widths: chainComp is never narrower, so that every slot can be scrolled to. */
    int GetSlotsWidth() const;
    void KeepWideEnough();

    /** The first empty slot, or -1. */
    int FirstEmptySlot() const;

    /** Sets the scroll bars as every chain has them. */
    void ConfigureViewport();

    std::unique_ptr<PSComponentContainer> chainComp;
    std::unique_ptr<juce::Viewport> viewport;
    std::vector<juce::WeakReference<PSComponent>> effects;
    std::vector<juce::WeakReference<PSComponent>> slotComponents;
    std::vector<juce::Uuid> slotUuids;
    juce::String chainName;
    juce::String chainTheme;
    bool hasFixedSlotCount = false;
    int numSlots = -1; ///< The bound of dragging and moving, which can differ from the number of slot ids.
    int maxSlots = 1000;
    int dragIndex = -1;
    bool isChainDirty = false;
    PSFxContainer& ownerSection;

    static constexpr int scrollBarThickness = 10;

private:
    JUCE_DECLARE_NON_COPYABLE (PSEffectModuleChain)
};
