/*
 * Reorders the effects inside one chain, either by a number of slots or by dragging a panel.
 * BeginDrag notes the starting slot in the chain's dragIndex, UpdateDrag changes it while the
 * panel moves and previews the outcome, and FinishDrag passes the difference to MoveEffect. Only
 * MoveEffect changes the slot ids; until then a drag alters nothing but panel positions, which are
 * laid out from the ids again at the end.
 */
#include "effects/PSEffectModule.h"
#include "effects/PSEffectModuleChain.h"
#include "effects/PSFxContainer.h"
#include "effects/PSFxContainerChainUndo.h"
#include "gui/GuiManager.h"
#include "support/Log.h"

namespace
{
constexpr int dragRepeatMilliseconds = 50;
constexpr int autoScrollBorder = 30;
constexpr int autoScrollSpeed = 20;

/** A slot between from (exclusive) and the end that holds no effect, walking by step: where a move stops shifting. */
int FindHole (const PSEffectModuleChain& chain, int from, int step, int end)
{
    for (int slot = from; step < 0 ? slot >= end : slot < end; slot += step)
        if (chain.GetEffectInSlot (slot) == nullptr)
            return slot;

    return -1;
}
}

void PSFxContainer::MoveEffect (PSEffectModule* panel, int shift, bool notifyModule)
{
    if (shift == 0 || panel == nullptr)
        return;

    int chainIndex = -1, slot = -1, indexInChain = -1;

    for (const auto& chain : chains)
        if (const int index = chain->IndexOf (*panel); index >= 0 && indexInChain < 0)
            indexInChain = index;

    const bool located = GetEffectSlotLocation (chainIndex, slot, *panel);

    if (indexInChain < 0 || ! located || chainIndex < 0 || slot < 0)
    {
        Log ("PSFxContainer::MoveEffect: Could not get effect location or slot. chainIdx=" + juce::String (chainIndex)
             + ", indexInChain=" + juce::String (indexInChain) + ", slotIdx=" + juce::String (slot) + ". EXIT");
        return;
    }

    auto& chain = *chains[(size_t) chainIndex];
    auto& ids = chain.slotUuids;
    const int target = slot + shift;

    if (target < 0 || target >= (int) ids.size())
    {
        Log ("PSFxContainer::MoveEffect: targetSlotIdx out of bounds: " + juce::String (target) + ". EXIT");
        return;
    }

    // Copied before any change: the undo record needs the old order, and the shift into a hole
    // reads from it.
    const auto before = ids;
    const auto moving = ids[(size_t) slot];
    const int dir = shift < 0 ? -1 : 1;

    // An empty target simply trades places with the source, and no other effect moves.
    if (ids[(size_t) target].isNull())
    {
        ids[(size_t) slot] = juce::Uuid::null();
        ids[(size_t) target] = moving;
    }
    else
    {
        // Searches from the target back towards the source for the nearest hole. One at or beyond
        // the source does not count, because the effects there would not shift anyway.
        const int hole =
            shift < 0 ? FindHole (chain, target + 1, 1, chain.numSlots) : FindHole (chain, target - 1, -1, 0);
        const bool absorbs = hole >= 0 && (dir > 0 ? hole > slot && hole < target : hole < slot && hole > target);

        if (absorbs)
        {
            // Only the effects between the hole and the target shift; the source slot is left empty.
            ids[(size_t) slot] = juce::Uuid::null();

            // Example: in A B - D E, E goes from slot 4 to 0. The hole is 2, so B moves to 2, A to
            // 1, and E lands in 0, giving E A B D -. D keeps its slot.
            for (int i = hole; i != target; i += dir)
            {
                const int from = i + dir;
                ids[(size_t) i] = before[(size_t) from];
            }
        }
        else
        {
            // Without a hole in between, the whole stretch shifts: moving A from 0 to 2 in A B C
            // pulls B and C back by one, giving B C A. Each step reads the slot ahead of the one
            // it writes, so the list can be changed in place.
            for (int i = slot; i != target; i += dir)
            {
                const int from = i + dir;
                ids[(size_t) i] = ids[(size_t) from];
            }
        }

        ids[(size_t) target] = moving;
    }

    if (ShouldRecordUndo())
    {
        auto& history = GetGui()->undoManager;
        history.BeginStep (TRANS ("Move") + " " + panel->GetEffectTypeName());
        history.Record (std::make_unique<PSFxContainerChainUndo> (*this, chainIndex, before, ids));
    }

    chain.SortEffectsArray();
    RepositionEffectModules (chainIndex);
    chain.isChainDirty = true;
    UpdatePresetLabelTextDirtyStatus (chainIndex);

    // The module hears of the order only when ids, panels and label are final.
    if (notifyModule)
        NotifyModuleEffectsContainerOfUpdatedSlotOrder (chainIndex);
}

//======================================================================================================================
void PSFxContainer::BeginDrag (PSEffectModule& panel)
{
    int chainIndex = -1, slot = -1;

    if (! GetEffectSlotLocation (chainIndex, slot, panel))
        return;

    chains[(size_t) chainIndex]->dragIndex = slot;
    // JUCE then repeats drag events while the mouse is held still, so that a panel kept at the
    // border can go on scrolling the chain.
    juce::Desktop::getInstance().beginDragAutoRepeat (dragRepeatMilliseconds);
}

void PSFxContainer::UpdateDrag (PSEffectModule& panel, bool movingRight)
{
    int chainIndex = -1, origin = -1;

    if (! GetEffectSlotLocation (chainIndex, origin, panel))
    {
        Log ("PSFxContainer::updateDrag: Failed to get effect slot location for module.");
        return;
    }

    auto* chain = GetChain (chainIndex);

    if (chain == nullptr)
    {
        Log ("PSFxContainer::updateDrag: chain is null for chainIdx=" + juce::String (chainIndex));
        return;
    }

    // The panel's middle picks the slot: a width of 100 and a spacing of 10 make a pitch of 110,
    // so x = 170 gives (170 + 50) / 110 = 2. The test for a positive pitch keeps the division from
    // meeting zero.
    const int width = panel.getWidth(), spacing = effectSpacing;
    const int pitch = width + spacing;
    const int target = pitch > 0 ? std::min (std::max (0, (panel.getX() + width / 2) / pitch), chain->numSlots)
                                 : std::min (chain->numSlots, 0);

    // The other panels are laid out again only when the slot under the drag changes, not for every
    // small movement.
    if (target != chain->dragIndex)
    {
        Log ("PSFxContainer::updateDrag: Drag index changed from " + juce::String (chain->dragIndex) + " to "
             + juce::String (target));
        chain->dragIndex = target;

        // A preview of the drop: the effects between the target and the source make room, unless a hole takes it.
        const bool targetEmpty = chain->GetEffectInSlot (target) == nullptr;
        // The same search as in MoveEffect, so that the preview matches the order that the drop
        // will give.
        const int hole = target < origin   ? FindHole (*chain, target + 1, 1, chain->numSlots)
                         : target > origin ? FindHole (*chain, target - 1, -1, 0)
                                           : -1;

        for (int i = 0; i < chain->numSlots; ++i)
        {
            auto* effect = chain->GetEffectInSlot (i);

            if (effect == nullptr || effect == &panel)
                continue;

            // k is the slot at which effect i is shown; its id stays where it is. With origin 3,
            // target 1 and no hole, the effects in 1 and 2 appear in 2 and 3. With a hole at 2,
            // only the one in 1 moves.
            int k = i;

            if (! targetEmpty)
            {
                if (target < origin && i >= target && i < origin && ! (hole >= 0 && i > hole))
                    k = i + 1;
                else if (target >= origin && i > origin && i <= target && ! (hole >= 0 && i < hole))
                    k = i - 1;
            }

            effect->setTopLeftPosition (spacing + k * pitch, effect->getY());
        }
    }

    if (chain->viewport == nullptr)
    {
        Log ("PSFxContainer::updateDrag: chain->viewport is null.");
        return;
    }

    if (chain->chainComp == nullptr)
    {
        Log ("PSFxContainer::updateDrag: chain->chainComp is null.");
        return;
    }

    // The edge that leads the movement is the one to bring into view. It is converted because the
    // panel's position is relative to the scrolled content, while autoScroll expects a point in
    // the viewport.
    const int edge = movingRight ? panel.getRight() : panel.getX();
    const auto point = chain->viewport->getLocalPoint (chain->chainComp.get(), juce::Point (edge, 0));
    chain->viewport->autoScroll (point.x, 0, autoScrollBorder, autoScrollSpeed);
}

void PSFxContainer::FinishDrag (PSEffectModule& panel)
{
    int chainIndex = -1, slot = -1;

    if (! GetEffectSlotLocation (chainIndex, slot, panel))
    {
        Log ("PSFxContainer::finishDrag: Failed to get effect slot location for module.");
        return;
    }

    auto* chain = GetChain (chainIndex);

    if (chain == nullptr)
    {
        Log ("PSFxContainer::finishDrag: chain is null for chainIdx=" + juce::String (chainIndex));
        return;
    }

    // The panel snaps to its drop slot first. A drop on the slot it came from gives a shift of 0,
    // which MoveEffect ignores.
    const int drop = chain->dragIndex;
    panel.setTopLeftPosition (effectSpacing + drop * (panel.getWidth() + effectSpacing), panel.getY());
    Log ("PSFxContainer::finishDrag: Moving effect from slot " + juce::String (slot) + " to " + juce::String (drop));
    MoveEffect (&panel, drop - slot, true);

    // A drop that was refused, or that went nowhere, leaves every panel at its slot's place all the same.
    RepositionEffectModules (chainIndex);
}
