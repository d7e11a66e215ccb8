/*
 * Keeps one chain of effects: a scrolling view, the panels in it and the slots they sit in. The
 * slot ids say which effect belongs where, and the list of panels is matched to them by instance
 * id. Sorting rebuilds that list from the ids, so the ids have to be up to date first. Panels are
 * held weakly, and freed ones are passed over when the lists are read.
 */
#include "effects/PSEffectModuleChain.h"

#include "effects/PSEffectModule.h"
#include "effects/PSFxContainer.h"

PSEffectModuleChain::PSEffectModuleChain (PSFxContainer& section, juce::Component& effectsArea)
    : chainComp (std::make_unique<PSComponentContainer> (section.core)), viewport (std::make_unique<juce::Viewport>()),
      ownerSection (section)
{
    chainComp->setBounds (effectsArea.getLocalBounds());
    viewport->setBounds (effectsArea.getLocalBounds());
    // False means that the viewport does not delete the content, which chainComp owns.
    viewport->setViewedComponent (chainComp.get(), false);
    ConfigureViewport();
    // Added without being made visible, so a new chain stays hidden until it is chosen.
    effectsArea.addChildComponent (*viewport);
    viewport->toFront (false);
}

PSEffectModuleChain::~PSEffectModuleChain()
{
    // The panels belong to the root panel, and go back to it unseen.
    for (auto* panel : GetEffects())
        chainComp->RemoveChildComponent (panel);

    // Detached while both objects still exist, so the order in which the members are destroyed
    // does not matter.
    viewport->setViewedComponent (nullptr, false);
}

void PSEffectModuleChain::ConfigureViewport()
{
    // Shows a horizontal bar when needed and no vertical one, and allows no scrolling in a
    // direction without a bar.
    viewport->setScrollBarsShown (false, true, false, false);
    viewport->setScrollBarThickness (scrollBarThickness);
}

PSEffectModule* PSEffectModuleChain::GetEffectInSlot (int slot) const
{
    // An empty slot has to be ruled out here: a panel without an effect also reports the null id
    // and would match it.
    if (! juce::isPositiveAndBelow (slot, (int) slotUuids.size()) || slotUuids[(size_t) slot].isNull())
        return nullptr;

    for (auto* panel : GetEffects())
        if (panel->GetInstanceID() == slotUuids[(size_t) slot])
            return panel;

    return nullptr;
}

std::vector<PSEffectModule*> PSEffectModuleChain::GetEffects() const
{
    std::vector<PSEffectModule*> panels;

    for (const auto& effect : effects)
        if (auto* panel = dynamic_cast<PSEffectModule*> (effect.get()))
            panels.push_back (panel);

    return panels;
}

bool PSEffectModuleChain::Holds (const PSEffectModule& panel) const
{
    return IndexOf (panel) >= 0;
}

// Counts living panels, not slots: with slots A, empty, B and the list in slot order, B has index
// 1 but sits in slot 2.
int PSEffectModuleChain::IndexOf (const PSEffectModule& panel) const
{
    const auto panels = GetEffects();
    const auto found = std::ranges::find (panels, &panel);
    return found != panels.end() ? (int) (found - panels.begin()) : -1;
}

void PSEffectModuleChain::Append (PSEffectModule& panel)
{
    effects.emplace_back (&panel);
}

void PSEffectModuleChain::Remove (const PSEffectModule& panel)
{
    // Entries of freed panels are cleared out along the way.
    std::erase_if (effects, [&] (const auto& effect) { return effect.get() == &panel || effect == nullptr; });
}

std::vector<PSComponentContainer*> PSEffectModuleChain::GetSlotComponents() const
{
    std::vector<PSComponentContainer*> frames;

    for (const auto& slot : slotComponents)
        if (auto* frame = dynamic_cast<PSComponentContainer*> (slot.get()))
            frames.push_back (frame);

    return frames;
}

void PSEffectModuleChain::SortEffectsArray()
{
    // Built apart from effects, because GetEffectInSlot searches effects during the loop. Slot ids
    // B, empty, A turn the list A, B into B, A; a panel whose id is in no slot drops out.
    std::vector<juce::WeakReference<PSComponent>> sorted;

    for (int slot = 0; slot < (int) slotUuids.size(); ++slot)
        if (auto* panel = GetEffectInSlot (slot))
            sorted.emplace_back (panel);

    effects = std::move (sorted);
}

int PSEffectModuleChain::GetSlotsWidth() const
{
    int width = 0;

    for (auto* frame : GetSlotComponents())
        width += frame->getWidth();

    return width;
}

void PSEffectModuleChain::KeepWideEnough()
{
    // Only ever widens: three frames of 120 make 300 wide content 360, while content of 500 stays.
    if (const int width = GetSlotsWidth(); chainComp->getWidth() < width)
        chainComp->setSize (width, chainComp->getHeight());
}

// For slots A, empty, B, empty the result is 1. It is -1 when all slots are taken or there are
// none.
int PSEffectModuleChain::FirstEmptySlot() const
{
    const auto found = std::ranges::find_if (slotUuids, [] (const auto& id) { return id.isNull(); });
    return found != slotUuids.end() ? (int) (found - slotUuids.begin()) : -1;
}
