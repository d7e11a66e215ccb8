/*
 * Decides which effect sits in which chain and slot, and keeps panels, slot ids, edited marks,
 * undo history and host parameters in step. An effect enters through AddEffect, may change chain
 * through MoveEffectToNewChain or SwapEffectChains, and leaves through DeleteEffect, which caches
 * the panel, destroys it or holds it back for a second call. A chain's slotUuids says where its
 * effects belong, with the null id for an empty slot, so RepositionEffectModules runs after the
 * ids have changed. While a preset loads, adding and deleting set no edited mark, and a whole
 * preset also puts off the release of host parameters.
 */
#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "controls/display/PSLabel.h"
#include "effects/PSAddRemoveEffectUndo.h"
#include "effects/PSEffectModule.h"
#include "effects/PSEffectModuleChain.h"
#include "effects/PSFxContainer.h"
#include "effects/PSFxMoveEffectToNewChainUndo.h"
#include "effects/PSFxSetEffectPropertiesUndo.h"
#include "effects/PSSwapEffectChainsUndo.h"
#include "gui/GuiManager.h"
#include "mapping/ControlMappingManager.h"
#include "mapping/MPEManager.h"
#include "mapping/TMPEMapping.h"
#include "support/Threads.h"

#include <Module.h>

namespace
{
constexpr auto cachedPrefix = "cached:";

// Takes the effect's ids and control values as they are at the call, so it has to run while the
// panel still has its effect.
PSAddRemoveEffectUndoData RecordOf (PSEffectModule& panel, int chain, int slot)
{
    PSAddRemoveEffectUndoData data { chain, slot, panel.GetInstanceID(), panel.GetTypeID() };
    panel.SaveToPresetTree (data.effectState);
    return data;
}
}

//======================================================================================================================
// Chains and their shape

void PSFxContainer::SetVisibleEffectChain (int chainIndex)
{
    // A negative index changes nothing, so the chain that was shown stays visible.
    if (chainIndex < 0)
        return;

    // Without an effects area no chain can be added, so this stops there.
    while (GetNumChains() <= chainIndex)
    {
        const int before = GetNumChains();
        AddEffectChain();

        if (GetNumChains() == before)
            return;
    }

    // Hides the others in the same pass, so exactly one chain is visible afterwards.
    for (int index = 0; index < GetNumChains(); ++index)
        chains[(size_t) index]->viewport->setVisible (index == chainIndex);
}

void PSFxContainer::SetNumEffectChains (int count)
{
    // The clamp keeps pop_back away from an empty vector: with a count of -1 the loop stops at 0
    // chains. Chains go from the end, so the remaining ones keep their indices.
    while (GetNumChains() > std::max (count, 0))
        chains.pop_back();

    while (GetNumChains() < count)
    {
        // A number that did not grow means that no chain could be made; without this check the
        // loop would not end.
        const int before = GetNumChains();
        AddEffectChain();

        if (GetNumChains() == before)
            return;
    }
}

void PSFxContainer::AddSlotComponent (PSComponentContainer& slot, int chainIndex)
{
    auto* chain = GetChain (chainIndex);

    if (chain == nullptr)
        return;

    // The null id marks the new slot as empty. Ids and frames grow together, so an index means the
    // same slot in both lists, and AddEffect refuses a slot beyond the end of this one.
    chain->slotUuids.push_back (juce::Uuid::null());
    chain->chainComp->AddChildComponent (&slot);
    chain->slotComponents.emplace_back (&slot);

    // Lays the frames edge to edge from the left: widths of 120, 80 and 120 give x positions of 0,
    // 120 and 200.
    int x = 0;

    for (auto* frame : chain->GetSlotComponents())
    {
        frame->SetPosition (x, 0);
        x += frame->getWidth();
    }

    chain->KeepWideEnough();
}

void PSFxContainer::SetMinimized (bool minimized)
{
    // The y position is changed relative to its present value, so a repeated call would shift the
    // section a second time.
    if (minimized == isMinimized)
        return;

    auto* area = FindChildContainer (effectsAreaName);
    auto* header = FindChildContainer (headerName);

    // isMinimized is still unchanged here, so a call that finds no area or header can be repeated
    // later.
    if (area == nullptr || header == nullptr)
        return;

    setSize (getWidth(), minimized ? minimizedHeight : fullHeight);
    // The section moves by minimizedShift and its two parts by the opposite amount, so their
    // content stays where it was in the parent while the frame around it changes size. Expanding
    // reverses both.
    PSComponent::SetPosition (getX(), getY() + (minimized ? minimizedShift : -minimizedShift));

    for (auto* part : { header, area })
        part->SetPosition (part->getX(), minimized ? -minimizedShift : 0);

    isMinimized = minimized;

    for (const auto& chain : chains)
        chain->ConfigureViewport();
}

//======================================================================================================================
// Scrolling the chain that is shown, by whole panels

bool PSFxContainer::CanScrollLeft() const
{
    const auto* chain = GetChain (GetVisibleChain());
    return chain != nullptr && chain->viewport->getViewPositionX() > 0;
}

bool PSFxContainer::CanScrollRight() const
{
    const auto* chain = GetChain (GetVisibleChain());
    // Compares the view's right edge with the chain's full width: a viewport 300 wide at x 100
    // over a chain 400 wide gives 400 < 400, so nothing is left to scroll to.
    return chain != nullptr
           && chain->viewport->getWidth() + chain->viewport->getViewPositionX() < chain->chainComp->getWidth();
}

// Negative steps go left and positive ones right. A panel that is cut on the side of travel uses
// up the first step, because bringing it fully into view is already a move.
void PSFxContainer::UpdateScrollPosition (int steps)
{
    auto* chain = GetChain (GetVisibleChain());

    if (chain == nullptr || steps == 0)
        return;

    auto& viewport = *chain->viewport;
    const int viewX = viewport.getViewPositionX(), viewW = viewport.getViewWidth(), ownW = viewport.getWidth();
    const auto panels = chain->GetEffects();

    if (steps < 0 && viewX <= 0)
        return;

    // Example: three panels 100 wide at 0, 100 and 200, and a view 150 wide at 50. The first is
    // panel 0, which is cut; the last is panel 1, whose right edge at 200 just fits. One step left
    // shows panel 0 whole, at 0. One step right goes on to panel 2, at 300 - 150 = 150.
    int total = 0, first = -1, last = -1;
    bool firstIsCut = false, lastIsCut = false;

    for (int index = 0; index < (int) panels.size(); ++index)
    {
        const auto* panel = panels[(size_t) index];
        total += panel->getWidth();

        if (first < 0 && total >= viewX)
        {
            first = index;
            firstIsCut = viewX - panel->getX() > 0;
        }

        if (panel->getX() < viewX + ownW)
        {
            last = index;
            lastIsCut = panel->getRight() > viewX + viewW;
        }
    }

    // Also catches a chain without effects, whose total is 0; the indexing below needs at least
    // one panel.
    if (total <= viewW)
    {
        viewport.setViewPosition (0, 0);
        return;
    }

    const int lastIndex = (int) panels.size() - 1;
    first = first < 0 ? lastIndex : first;
    last = last < 0 ? lastIndex : last;
    int target = 0;

    if (steps < 0)
    {
        // With a cut first panel the 1 cancels one step, so -1 only lines that panel up with the
        // left edge.
        for (int left = steps + (firstIsCut ? 1 : 0); left < 0 && first > 0; ++left)
            --first;

        target = std::max (0, panels[(size_t) first]->getX());
    }
    else
    {
        // Going right, a panel's right end is set against the right edge of the view. At limit the
        // view has reached the end of the panels, so further steps are dropped.
        const int limit = total - viewW;
        const auto endOf = [&] (int index)
        { return juce::jlimit (0, limit, panels[(size_t) index]->getRight() - viewW); };
        target = endOf (last);

        for (int left = steps - (lastIsCut ? 1 : 0); left > 0 && last < lastIndex && target < limit; --left)
            target = endOf (++last);
    }

    viewport.setViewPosition (target, 0);
}

//======================================================================================================================
// Marks and labels

void PSFxContainer::NotifyOfEffectModuleControlChange (int chainIndex)
{
    // fetch_or returns the flags as they were: 0 means that no chain was waiting yet, so only the
    // first mark asks for an update. Chain 3 sets the value 8; if chain 1 follows before the flags
    // are taken, they become 10 without a second request. The index is checked first because a
    // shift by a negative or too large count is undefined.
    if (! IsMessageThread())
    {
        // A mapped knob moves on the audio thread: a flag per chain, and one update for all of them.
        if (juce::isPositiveAndBelow (chainIndex, maxChainsMarkedFromOtherThreads)
            && pendingEditedChains.fetch_or (std::uint64_t (1) << chainIndex) == 0)
            triggerAsyncUpdate();

        return;
    }

    auto* chain = GetChain (chainIndex);

    // A chain that is marked already needs no more work, which keeps repeated calls from a moving
    // control cheap. Values set by a chain preset do not count as edits.
    if (chain == nullptr || chain->isChainDirty || isLoadingChainPreset)
        return;

    chain->isChainDirty = true;

    if (GetPresetLabel (chainIndex) != nullptr)
        UpdatePresetLabelTextDirtyStatus (chainIndex);
}

void PSFxContainer::SetPresetTextLabelComponentIDs (const Handle* ids, int count)
{
    // Accepted only with exactly one handle for each label slot.
    if (ids == nullptr || count != numPresetLabels)
        return;

    auto* panel = GetPanel();

    for (int slot = 0; slot < numPresetLabels && panel != nullptr; ++slot)
    {
        // Cleared before the lookup, so a handle that leads to something other than a PSLabel
        // leaves its slot empty. A handle without a control ends the loop, and later slots keep
        // what they had.
        presetTextLabels[(size_t) slot] = nullptr;
        const auto control = panel->GetPSComponent (ids[slot]);

        if (control == nullptr)
            return;

        if (dynamic_cast<PSLabel*> (control.get()) != nullptr)
            presetTextLabels[(size_t) slot] = control;
    }
}

//======================================================================================================================
// Effects that the module adds, moves and deletes

void PSFxContainer::AddEffect (PSEffectModule& panel, ModuleEffectBase& effect, int chainIndex, int slot)
{
    panel.SetObject (&effect);
    // A negative chain means the first one, while a negative slot, further down, means the first
    // empty one.
    chainIndex = std::max (chainIndex, 0);

    if (FindChildContainer (effectsAreaName) == nullptr)
        return;

    while (GetNumChains() <= chainIndex)
        AddEffectChain();

    auto& chain = *chains[(size_t) chainIndex];

    // A slot that the module never set up is refused before anything changes.
    if (slot >= (int) chain.slotUuids.size())
        return;

    chain.chainComp->AddChildComponent (&panel);
    // Removing first keeps a panel that is already in this chain from being listed twice.
    chain.Remove (panel);
    chain.Append (panel);

    const int place = slot < 0 ? chain.FirstEmptySlot() : slot;

    if (place < 0)
        return;

    chain.slotUuids[(size_t) place] = panel.GetInstanceID();

    if (! isLoadingChainPreset && ! isLoadingPresetTree)
    {
        chain.isChainDirty = true;
        UpdatePresetLabelTextDirtyStatus (chainIndex);
    }

    ClearMidiVisibility (*chain.chainComp);

    if (! core->IsStandalone())
    {
        {
            // The lock is re-entrant, so this also works during a preset load on a host's thread,
            // which holds it already.
            const juce::ScopedLock scope (queueLock);
            lendingQueue.push_back ({ &panel, chainIndex });
        }

        // A whole preset asks for one update itself when it ends, instead of one for each effect.
        if (! isLoadingPresetTree)
            triggerAsyncUpdate();
    }

    RepositionEffectModules (chainIndex);

    if (ShouldRecordUndo() && ! IsLoadingPreset())
    {
        auto& history = GetGui()->undoManager;
        history.BeginStep (TRANS ("Add") + " " + panel.GetEffectTypeName());
        auto record = std::make_unique<PSAddRemoveEffectUndo> (*this, PSAddRemoveEffectUndo::ActionType::add,
                                                               RecordOf (panel, chainIndex, slot));

        // A chain preset's values come in later, and the effect then gets a new id. The data is
        // remembered so that UpdateChainPresetUndoRecord can correct it, and it must be taken
        // before the record is moved away.
        if (isLoadingChainPreset)
            chainPresetUndoRecords.push_back (record->GetData());

        history.Record (std::move (record));
    }

    UpdateImageCache (panel);

    // A round trip that sends the panel's own values through the load path used by presets, before
    // the value texts below are read.
    juce::ValueTree values ("default");
    panel.SaveToPresetTree (values);
    panel.LoadFromPresetTree (values);

    // Weakly held: the module answers for each control, and may free some meanwhile.
    std::vector<juce::WeakReference<PSComponent>> controls;

    for (auto* control : panel.GetDescendants())
        controls.emplace_back (control);

    for (const auto& control : controls)
        if (control != nullptr)
            control->cachedValueText = control->GetModuleValueText();
}

void PSFxContainer::MoveEffectToNewChain (PSEffectModule& panel, int targetIndex, int slot)
{
    if (targetIndex < 0)
        return;

    while (GetNumChains() <= targetIndex)
    {
        const int before = GetNumChains();
        AddEffectChain();

        if (GetNumChains() == before)
            return;
    }

    // The remaining checks come before either chain is touched, so a refused move leaves every
    // effect in its slot; at most, empty chains were added to reach the index.
    int sourceIndex = -1, sourceSlot = -1;

    if (! GetEffectSlotLocation (sourceIndex, sourceSlot, panel) || sourceSlot < 0)
        return;

    auto& source = *chains[(size_t) sourceIndex];
    auto& target = *chains[(size_t) targetIndex];

    // A full chain of fixed size takes no further effect, even when the caller names a slot.
    if (target.hasFixedSlotCount && target.FirstEmptySlot() < 0)
        return;

    const int place = slot < 0 ? target.FirstEmptySlot() : slot;

    if (! juce::isPositiveAndBelow (place, (int) target.slotUuids.size()))
        return;

    source.Remove (panel);
    // The old slot becomes a hole instead of closing up, so the other effects in the source chain
    // keep their slots.
    source.slotUuids[(size_t) sourceSlot] = juce::Uuid::null();
    source.chainComp->RemoveChildComponent (&panel);

    target.Append (panel);
    target.slotUuids[(size_t) place] = panel.GetInstanceID();
    target.chainComp->AddChildComponent (&panel);

    RepositionEffectModules (sourceIndex);
    RepositionEffectModules (targetIndex);
    source.isChainDirty = target.isChainDirty = true;
    UpdatePresetLabelTextDirtyStatus (sourceIndex);
    UpdatePresetLabelTextDirtyStatus (targetIndex);

    // Holds the slot that was really used, not a caller's -1, so that redo does not have to search
    // for an empty one again.
    if (ShouldRecordUndo())
        GetGui()->undoManager.Record (std::make_unique<PSFxMoveEffectToNewChainUndo> (
            *this, PSFxMoveEffectToNewChainUndo::Place { sourceIndex, sourceSlot },
            PSFxMoveEffectToNewChainUndo::Place { targetIndex, place }, panel.GetInstanceID()));
}

// Takes the learned and MPE mappings away from the panel's controls and, on request, frees their
// host parameters. It must run before CachePanel renames the controls.
void PSFxContainer::RemovePanelMappings (PSEffectModule& panel, bool addUndo, bool releaseParameters)
{
    for (auto* control : panel.GetDescendants())
    {
        // During a whole preset load the parameters stay bound; for a panel that gets cached,
        // CachePanel queues the release.
        if (releaseParameters && control->GetControllerID() >= 0 && ! isLoadingPresetTree)
            control->ResetControllerID (-1, true, true);

        if (auto* mappings = core->mappingManager.get(); mappings != nullptr && mappings->GetMappingOf (*control))
            mappings->UnlearnControl (control, addUndo);

        if (TMPEMapping mapping; core->mpeManager != nullptr && core->mpeManager->GetItem (control, mapping))
            core->mpeManager->RemoveMapping (control, addUndo, false);
    }
}

void PSFxContainer::RemoveAutomation (PSEffectModule& panel, bool recordUndo, bool notifyHost)
{
    for (auto* control : panel.GetDescendants())
        if (control->GetControllerID() >= 0 && ! isLoadingPresetTree)
            control->ResetControllerID (-1, true, notifyHost);

    // The parameters were released above with the caller's choice on telling the host, so the
    // shared method, which tells it regardless, must leave them alone.
    RemovePanelMappings (panel, recordUndo, false);
}

void PSFxContainer::CachePanel (PSEffectModule& panel)
{
    cachedPanels.emplace_back (&panel);
    // Read before the effect is detached at the end. DeleteEffect searches this list to see
    // whether a panel of the same type was cached before.
    cachedPanelTypeUuids.push_back (panel.GetTypeID());

    // During a preset load the host parameters are let go once it has ended, by the section's update.
    if (! IsShuttingDown())
    {
        if (isLoadingPresetTree)
            pendingAutomationRemoval.emplace_back (&panel);
        else
            RemoveAutomation (panel, ShouldRecordUndo() && ! IsLoadingPreset(), true);
    }

    // The mappings, found by name, have gone by now. A new effect with the same id, made by undo or by the rest of a
    // preset that is loading, must not find these controls by their names.
    for (auto* control : panel.GetDescendants())
        control->SetName (cachedPrefix + control->GetName());

    // The module frees its effect after this, and nothing asks a cached panel for its ids again.
    panel.SetObject (nullptr);
}

void PSFxContainer::DeleteEffect (PSEffectModule& panel)
{
    const auto isPanel = [&] (const auto& entry) { return entry.get() == &panel; };

    // This is the second call for a panel held back during a preset load. It left its chain the
    // first time, so only its parameters and the panel itself remain to be dealt with.
    if (std::ranges::any_of (pendingDeletion, isPanel))
    {
        for (auto* control : panel.GetDescendants())
            if (control->GetControllerID() >= 0)
                control->ResetControllerID (-1, true, true);

        // The entry goes before the panel does, since the comparison needs a live address.
        std::erase_if (pendingDeletion, isPanel);
        panel.Destroy();
        return;
    }

    int chainIndex = -1;

    for (int index = 0; index < GetNumChains() && chainIndex < 0; ++index)
        if (chains[(size_t) index]->Holds (panel))
            chainIndex = index;

    if (chainIndex < 0)
        return;

    // A preset that loads clears the history: its own deletions are not recorded, nor the mappings they take away.
    const bool shuttingDown = IsShuttingDown();
    const bool records = ShouldRecordUndo() && ! IsLoadingPreset() && ! shuttingDown;

    if (! shuttingDown)
    {
        // The step is opened before the mappings go, so that their undo records and the removal
        // itself share one step.
        if (records)
            GetGui()->undoManager.BeginStep (TRANS ("Remove") + " " + panel.GetEffectTypeName());

        RemovePanelMappings (panel, records, true);
    }

    if (records)
    {
        // Slot and values are read while the panel is still in its chain; after the removal below
        // there would be no location to store.
        int chain = -1, slot = -1;
        GetEffectSlotLocation (chain, slot, panel);
        GetGui()->undoManager.Record (std::make_unique<PSAddRemoveEffectUndo> (
            *this, PSAddRemoveEffectUndo::ActionType::remove, RecordOf (panel, chain, slot)));
    }

    auto& chain = *chains[(size_t) chainIndex];
    const auto id = panel.GetInstanceID();
    chain.Remove (panel);
    chain.chainComp->RemoveChildComponent (&panel);

    // Only the id is cleared. The slot remains, so the effects after it do not move up.
    if (const auto entry = std::ranges::find (chain.slotUuids, id); entry != chain.slotUuids.end())
        *entry = juce::Uuid::null();

    if (! isLoadingChainPreset && ! isLoadingPresetTree)
    {
        chain.isChainDirty = true;
        UpdatePresetLabelTextDirtyStatus (chainIndex);
    }

    RepositionEffectModules (chainIndex);

    // Destroy may free the panel, so from there on it is reached only through this weak reference.
    const juce::WeakReference<PSComponent> alive (&panel);

    // The first deleted panel of a type is cached. Later ones of that type are destroyed, except
    // in a plug-in during a preset load, where they wait in pendingDeletion for another call.
    if (std::ranges::count (cachedPanelTypeUuids, panel.GetTypeID()) == 0)
        CachePanel (panel);
    else if (core->IsStandalone() || ! isLoadingPresetTree)
        panel.Destroy();
    else
        pendingDeletion.emplace_back (&panel);

    // A panel that lives on must not call the effect that the module frees after this.
    if (auto* kept = alive.get())
        kept->SetObject (nullptr);
}

//======================================================================================================================
// Whole chains

void PSFxContainer::SwapEffectChains (int a, int b, bool tellModule)
{
    auto* first = GetChain (a);
    auto* second = GetChain (b);

    if (a == b || first == nullptr || second == nullptr)
        return;

    const auto movePanels = [] (PSEffectModuleChain& from, PSEffectModuleChain& to, const auto& panels)
    {
        for (auto* panel : panels)
        {
            from.chainComp->RemoveChildComponent (panel);
            to.chainComp->AddChildComponent (panel);
        }
    };

    // Both lists are taken before anything changes. Only the parent components have to be switched
    // panel by panel; effects, frames and ids are swapped as whole members afterwards.
    const auto panelsA = first->GetEffects(), panelsB = second->GetEffects();
    movePanels (*first, *second, panelsA);
    movePanels (*second, *first, panelsB);
    std::swap (first->effects, second->effects);
    std::swap (first->slotComponents, second->slotComponents);
    std::swap (first->slotUuids, second->slotUuids);

    RepositionEffectModules (a);
    RepositionEffectModules (b);
    std::swap (first->isChainDirty, second->isChainDirty);

    if (auto* labelA = GetPresetLabel (a), *labelB = GetPresetLabel (b); labelA != nullptr && labelB != nullptr)
    {
        // A text takes its edited mark along, just as the flags were swapped, so the two refreshes
        // below find label and flag in agreement.
        const auto textA = labelA->getText();
        labelA->SetZeText (labelB->getText(), true);
        labelB->SetZeText (textA, true);
    }

    UpdatePresetLabelTextDirtyStatus (a);
    UpdatePresetLabelTextDirtyStatus (b);
    repaint();

    if (ShouldRecordUndo())
    {
        auto& history = GetGui()->undoManager;
        history.BeginStep ("Swap Effect Chains");
        history.Record (std::make_unique<PSSwapEffectChainsUndo> (*this, a, b));
    }

    // With tellModule false only the panels' side is swapped, for a caller that needs no answer
    // from the module.
    if (auto* module = GetModuleSection(); tellModule && module != nullptr)
        module->OnChainsSwapped (a, b);
}

void PSFxContainer::CopyEffectSettings (const juce::Uuid& sourceID, const juce::Uuid& destinationID)
{
    auto* source = FindEffect (sourceID);
    auto* destination = FindEffect (destinationID);

    // Controls are paired by display name, which is only meaningful between two effects of the
    // same type.
    if (source == nullptr || destination == nullptr || source->GetTypeID() != destination->GetTypeID())
        return;

    const auto sources = source->GetDescendants();
    std::vector<std::pair<PSComponent*, juce::String>> pairs; // The destination control, and its partner's name.

    for (auto* control : destination->GetDescendants())
    {
        if (! control->ShouldSaveToPresetTree())
            continue;

        // The first match wins, so if several source controls share a display name, the first one
        // supplies the value.
        const auto partner = std::ranges::find_if (sources, [&] (const auto* other)
                                                   { return other->GetDisplayName() == control->GetDisplayName(); });

        if (partner != sources.end())
            pairs.emplace_back (control, (*partner)->GetName());
    }

    juce::ValueTree values ("src stuff"), before ("before"), after ("after");
    source->SaveToPresetTree (values);
    destination->SaveToPresetTree (before);

    std::vector<juce::String> ownNames;

    // Saved values are found by control name, and names differ between the effects. The
    // destination control therefore borrows its partner's name for the load: "fx:B:gain" becomes
    // "fx:A:gain", reads that value, and gets its own name back below.
    for (auto& [control, partnerName] : pairs)
    {
        ownNames.push_back (control->GetName());
        control->SetName (partnerName);
        control->LoadFromPresetTree (values);
    }

    // The names return before the new state is saved, so that both states in the undo record use
    // the destination's own names.
    for (size_t index = 0; index < pairs.size(); ++index)
        pairs[index].first->SetName (ownNames[index]);

    destination->SaveToPresetTree (after);

    if (auto* gui = GetGui())
        gui->undoManager.Record (
            std::make_unique<PSFxSetEffectPropertiesUndo> (*this, destinationID, before, after, false));
}
