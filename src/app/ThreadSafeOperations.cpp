/*
 * Collects interface work under one lock, keyed by target, and runs it later on the message
 * thread. Queue keeps one slot per kind of action for a target and stamps it with a rising ticket;
 * ticket 0 marks a slot that holds storage but no work. RunActions and RunActionsFor copy the
 * waiting actions out under the lock and run them after releasing it, so an action may queue
 * others.
 */
#include "app/ThreadSafeOperations.h"

#include "support/Showing.h"

void TSRepainter::Repaint (juce::Component& component, juce::Rectangle<int> area)
{
    if (IsShowingOnScreen (component))
        component.repaint (IsWhole (area) ? component.getLocalBounds() : area);
    else if (auto* cache = component.getCachedComponentImage())
        cache->invalidateAll();
}

void TSRepainter::DoAction()
{
    if (auto* alive = component.get())
        Repaint (*alive, area);
}

void TSRepainter::TakeOver (const TSUpdaterBase& newer, bool stillWaiting)
{
    const auto& repainter = static_cast<const TSRepainter&> (newer);
    component = repainter.component;

    // A slot that has run or was cancelled holds a stale area, so the new one replaces it. A
    // waiting one grows: 10 by 10 at (0, 0) and at (20, 0) become 30 by 10. A waiting whole area
    // is left alone, as a union with an empty rectangle would shrink it.
    if (! stillWaiting || repainter.IsWhole())
        area = repainter.area;
    else if (! IsWhole())
        area = area.getUnion (repainter.area);
}

void ThreadSafeComponentManager::AddThreadSafeAction (const TSUpdaterBase& action)
{
    Queue (action);
    timer.Wake();
}

void ThreadSafeComponentManager::Queue (const TSUpdaterBase& action)
{
    const juce::ScopedLock scope (lock);
    auto& slots = slotsByTarget[action.Target()];
    anyWaiting = true;

    for (auto& slot : slots)
    {
        if (slot.action->IsSameKindAs (action))
        {
            slot.action->TakeOver (action, slot.ticket != 0);
            // The renewed action goes to the back: after tickets 1 and 2, renewing the first gives
            // it 3.
            slot.ticket = ++lastTicket;
            return;
        }
    }

    slots.push_back ({ action.Copy(), ++lastTicket });
}

template <typename Matches>
void ThreadSafeComponentManager::Cancel (const void* target, const Matches& matches)
{
    if (! anyWaiting)
        return;

    const juce::ScopedLock scope (lock);

    if (const auto found = slotsByTarget.find (target); found != slotsByTarget.end())
        for (auto& slot : found->second)
            if (matches (*slot.action))
                slot.ticket = 0;
}

void ThreadSafeComponentManager::CancelActionsLike (const TSUpdaterBase& action)
{
    Cancel (action.Target(), [&] (const TSUpdaterBase& waiting) { return waiting.IsSameKindAs (action); });
}

void ThreadSafeComponentManager::CancelActions (const void* target, std::initializer_list<TSType> types)
{
    Cancel (target,
            [&] (const TSUpdaterBase& waiting) { return std::count (types.begin(), types.end(), waiting.Type()) > 0; });
}

void ThreadSafeComponentManager::TakeWaiting (Slots& from, Slots& to)
{
    for (auto& slot : from)
        if (slot.ticket != 0)
            to.push_back ({ slot.action->Copy(), std::exchange (slot.ticket, 0) });
}

void ThreadSafeComponentManager::Run (Slots& taken)
{
    std::sort (taken.begin(), taken.end(), [] (const Slot& a, const Slot& b) { return a.ticket < b.ticket; });

    for (auto& slot : taken)
        slot.action->DoAction();
}

bool ThreadSafeComponentManager::RunActions()
{
    // Cleared before the slots are read: clearing it afterwards could wipe out the mark of an
    // action queued in between.
    if (! anyWaiting.exchange (false))
        return false;

    Slots taken;
    {
        const juce::ScopedLock scope (lock);

        for (auto& entry : slotsByTarget)
        {
            // Cancelling and running leave slots in the map, so those of dead targets are dropped
            // here.
            std::erase_if (entry.second, [] (const Slot& slot) { return ! slot.action->IsTargetAlive(); });
            TakeWaiting (entry.second, taken);
        }

        std::erase_if (slotsByTarget, [] (const auto& entry) { return entry.second.empty(); });
    }

    Run (taken);
    return true;
}

void ThreadSafeComponentManager::RunActionsFor (std::initializer_list<const void*> targets)
{
    if (! anyWaiting)
        return;

    Slots taken;
    {
        const juce::ScopedLock scope (lock);

        for (const auto* target : targets)
            if (const auto found = slotsByTarget.find (target); found != slotsByTarget.end())
                TakeWaiting (found->second, taken);
    }

    // The flag stays set, since other targets may still have work.
    Run (taken);
}
