/*
 * Undo records for an effects section: adding, removing and moving effects, slot order, effect
 * values, chain titles and chain swaps. Each keeps ids, places or values in place of panel
 * pointers, and looks up what it needs when it runs. The first perform can be skipped by a flag,
 * for a change that is already in place; later calls apply it as a redo. JUCE's UndoManager clears
 * its history when an undo or redo answers false, so the return values matter.
 */
#include "effects/PSAddRemoveEffectUndo.h"
#include "effects/PSEffectModule.h"
#include "effects/PSFxContainer.h"
#include "effects/PSFxContainerChainUndo.h"
#include "effects/PSFxMoveEffectToNewChainUndo.h"
#include "effects/PSFxSetEffectPropertiesUndo.h"
#include "effects/PSPresetTitleUndo.h"
#include "effects/PSSwapEffectChainsUndo.h"

// Every record finds the section and the effects again at each call: a failed module reload keeps the history but
// frees the panel, and undo makes new panels for old effects.
namespace
{
PSFxContainer* SectionOf (const juce::WeakReference<PSComponent>& section)
{
    // Gives null both for a section that has been freed and for a component of another type, so
    // callers need only one test.
    return dynamic_cast<PSFxContainer*> (section.get());
}
}

//======================================================================================================================
PSAddRemoveEffectUndo::PSAddRemoveEffectUndo (PSFxContainer& section, ActionType type,
                                              const PSAddRemoveEffectUndoData& data)
    : ownerSection (&section), action (type), record (std::make_shared<PSAddRemoveEffectUndoData> (data))
{
}

PSFxContainer* PSAddRemoveEffectUndo::Section() const
{
    return SectionOf (ownerSection);
}

bool PSAddRemoveEffectUndo::perform()
{
    // Reading the flag also clears it, so only one call is skipped and the next one does the work.
    if (std::exchange (skipFirstPerform, false))
        return true;

    if (action == ActionType::add)
        Create();
    else
        Delete();

    return true;
}

// Removing is the inverse of adding, so the two actions share Create and Delete with the roles
// exchanged. The answer is true even if the section is gone, which keeps the rest of the history.
bool PSAddRemoveEffectUndo::undo()
{
    if (action == ActionType::add)
        Delete();
    else
        Create();

    return true;
}

void PSAddRemoveEffectUndo::Create()
{
    auto* section = Section();
    auto* module = section != nullptr ? section->GetModuleSection() : nullptr;

    if (module == nullptr)
        return;

    // The effect is made again under its old instance id, so other records that hold this id can
    // find it after an undo or redo. The section is looked up afresh afterwards, as the pointer
    // from before the call may no longer hold.
    module->CreateEffect (record->typeUuid.getRawData(), record->chainIndex, record->slotIndex,
                          record->instanceUuid.getRawData());

    // The module placed the new panel before it returned, or it gets no values.
    if (section = Section(); section != nullptr && record->effectState.isValid())
        if (auto* panel = section->FindEffect (record->instanceUuid))
            panel->LoadFromPresetTree (record->effectState);
}

void PSAddRemoveEffectUndo::Delete()
{
    // Nothing is deleted if the effect is already gone. The current values are not collected here:
    // a later Create loads whatever state the record holds by then.
    if (auto* section = Section())
        if (auto* module = section->GetModuleSection(); module != nullptr && section->FindEffect (record->instanceUuid))
            module->DeleteEffect (record->instanceUuid.getRawData(), false);
}

//======================================================================================================================
PSFxContainerChainUndo::PSFxContainerChainUndo (PSFxContainer& section, int chain, PSFXChainUndoData before,
                                                PSFXChainUndoData after)
    : ownerSection (&section), chainIndex (chain), slotsBefore (std::move (before)), slotsAfter (std::move (after))
{
}

// Sets the whole chain from a list of ids, not a single slot, so undo and redo differ only in the
// list they pass. A chain that no longer exists is left out.
void PSFxContainerChainUndo::Apply (const PSFXChainUndoData& ids) const
{
    if (auto* section = SectionOf (ownerSection); section != nullptr && section->GetChain (chainIndex) != nullptr)
        section->UpdateAllEffectSlotsToUuids (chainIndex, ids);
}

bool PSFxContainerChainUndo::perform()
{
    if (! std::exchange (skipFirstPerform, false))
        Apply (slotsAfter);

    return true;
}

bool PSFxContainerChainUndo::undo()
{
    Apply (slotsBefore);
    return true;
}

//======================================================================================================================
PSFxMoveEffectToNewChainUndo::PSFxMoveEffectToNewChainUndo (PSFxContainer& section, Place from, Place to,
                                                            const juce::Uuid& effect)
    : ownerSection (&section), fromPlace (from), undoUuid (effect), toPlace (to), redoUuid (effect)
{
}

// Answers false when the section or the effect cannot be found, so the failure reaches the caller
// of undo or redo.
bool PSFxMoveEffectToNewChainUndo::Move (const juce::Uuid& effect, Place place) const
{
    auto* section = SectionOf (ownerSection);

    if (section == nullptr || section->FindEffect (effect) == nullptr)
        return false;

    if (auto* module = section->GetModuleSection())
        module->MoveEffect (effect.getRawData(), place.chain, place.slot);

    return true;
}

bool PSFxMoveEffectToNewChainUndo::perform()
{
    if (std::exchange (skipFirstPerform, false))
        return true;

    return Move (redoUuid, toPlace);
}

bool PSFxMoveEffectToNewChainUndo::undo()
{
    // For an effect dragged from chain 0, slot 2 to chain 1, slot 0, undo passes 0 and 2 while a
    // redo passes 1 and 0.
    return Move (undoUuid, fromPlace);
}

//======================================================================================================================
PSFxSetEffectPropertiesUndo::PSFxSetEffectPropertiesUndo (PSFxContainer& section, const juce::Uuid& effect,
                                                          juce::ValueTree before, juce::ValueTree after, bool skipFirst)
    : ownerSection (&section), effectUuid (effect), valuesBefore (std::move (before)), valuesAfter (std::move (after)),
      skipFirstPerform (skipFirst)
{
}

// Puts values into the panel that now stands for the effect, found by id because it may not be the
// one that was edited. The answer tells whether there was such a panel.
bool PSFxSetEffectPropertiesUndo::Load (const juce::ValueTree& values) const
{
    auto* section = SectionOf (ownerSection);
    auto* panel = section != nullptr ? section->FindEffect (effectUuid) : nullptr;

    if (panel != nullptr)
        panel->LoadFromPresetTree (values);

    return panel != nullptr;
}

bool PSFxSetEffectPropertiesUndo::perform()
{
    // A redo answers true whether or not the panel was found, while undo passes on the answer of
    // Load.
    if (! std::exchange (skipFirstPerform, false))
        Load (valuesAfter);

    return true;
}

bool PSFxSetEffectPropertiesUndo::undo()
{
    return Load (valuesBefore);
}

//======================================================================================================================
PSPresetTitleUndo::PSPresetTitleUndo (PSComponent& section, int chain, juce::String before, juce::String after)
    : ownerSection (&section), chainIndex (chain), previousText (std::move (before)), newText (std::move (after))
{
}

// Undo and redo both end here and differ only in the text; without a section nothing is shown.
void PSPresetTitleUndo::Show (const juce::String& text) const
{
    if (auto* section = SectionOf (ownerSection))
        section->UpdatePresetLabelText (chainIndex, text, false);
}

bool PSPresetTitleUndo::perform()
{
    if (! std::exchange (firstPerformPending, false))
        Show (newText);

    return true;
}

bool PSPresetTitleUndo::undo()
{
    Show (previousText);
    return true;
}

//======================================================================================================================
PSSwapEffectChainsUndo::PSSwapEffectChainsUndo (PSComponent& section, int a, int b)
    : ownerSection (&section), chainA (a), chainB (b)
{
}

bool PSSwapEffectChainsUndo::perform()
{
    // This flag works the other way round from the skip flags above: while it is false, the call
    // only sets it and reports success. Once it is true, each call swaps the chains.
    if (! std::exchange (hasPerformed, true))
        return true;

    auto* section = SectionOf (ownerSection);

    // Without a section there is nothing to swap, and the failure is reported, unlike in the title
    // record.
    if (section == nullptr)
        return false;

    section->SwapEffectChains (chainA, chainB, true);
    return true;
}
