/*
 * Carries the module's requests about its effects section to the panels that show it. The module
 * names a section or an effect by its own object, so an operation first turns that object into a
 * handle and then looks the panel up with Find, which has to be done anew on each call as nothing
 * is kept here. The two create operations make those panels, so they come before the operations
 * that look them up. When a lookup finds nothing, the request is dropped, and an operation with a
 * result gives false or a null pointer. Chain settings go straight into the chain's fields, while
 * adding, moving and deleting effects is left to the section's panel.
 */
#include "controls/framework/HostOperations.h"
#include "effects/PSEffectModule.h"
#include "effects/PSEffectModuleChain.h"
#include "effects/PSFxContainer.h"

#include <controls/ModuleEffectsContainer.h>

// The module names a section by its own object, whose control part is 240 bytes in, and an effect by its object.
namespace
{
// Gives 0 for a null section. Callers pass the result straight to Find and test what comes back,
// so they need no null check of their own.
Handle HandleOfSection (ModuleEffectsContainer* section)
{
    // The cast shifts the pointer to the ModuleComponent part, and GetHandle is called through the
    // result, so the null test has to come first.
    return section != nullptr ? static_cast<ModuleComponent*> (section)->GetHandle() : 0;
}

Handle HandleOfEffect (ModuleEffectBase* effect)
{
    return effect != nullptr ? effect->GetHandle() : 0;
}

// Reads 16 bytes, the size of a juce::Uuid, and copies them. The pointer is not tested here, so
// the caller rules out null.
juce::Uuid IDFrom (const std::uint8_t* bytes)
{
    return juce::Uuid (bytes);
}
}

Handle PSHost::ModuleEffectBase_CreateModuleEffectGUIObject (ModuleEffectBase* effect)
{
    // The effect becomes the panel's module object, which the panel later asks for its ids and its
    // type name.
    return HandleOf (Create<PSEffectModule> (effect));
}

const void* PSHost::ModuleEffectBase_GetStateInformation (Handle panel, int& size)
{
    const auto effect = Find<PSEffectModule> (panel);
    // Without a panel, size keeps whatever value the caller gave it, so the returned pointer has
    // to be looked at before size. The bytes belong to the panel and go when it does.
    return effect ? effect->GetStateInformation (size) : nullptr;
}

void PSHost::ModuleEffectBase_SetStateInformation (Handle panel, const void* data, int size)
{
    if (auto effect = Find<PSEffectModule> (panel))
        effect->SetStateInformation (data, size);
}

//======================================================================================================================
Handle PSHost::ModuleFxContainer_CreateFxContainerGUIObject (ModuleEffectsContainer* section)
{
    // The section is passed twice, as the module object and as a reference. The reference is why
    // null is ruled out before anything is created.
    return section != nullptr ? HandleOf (Create<PSFxContainer> (section, *section)) : 0;
}

void PSHost::ModuleFxContainer_AddEffect (ModuleEffectBase* effect, int chain, ModuleEffectsContainer* section,
                                          int slot)
{
    // The effect itself is handed on by reference below, next to its panel.
    if (effect == nullptr)
        return;

    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        if (auto panel = Find<PSEffectModule> (HandleOfEffect (effect)))
            fx->AddEffect (*panel, *effect, chain, slot);
}

// The chain number is passed on as it came; the section's panel decides what to do with one that
// is out of range.
void PSHost::ModuleFxContainer_SetVisibleEffectChain (int chain, ModuleEffectsContainer* section)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        fx->SetVisibleEffectChain (chain);
}

void PSHost::ModuleFxContainer_MoveEffectToNewChain (ModuleEffectBase* effect, int chain, int slot,
                                                     ModuleEffectsContainer* section)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        if (auto panel = Find<PSEffectModule> (HandleOfEffect (effect)))
            fx->MoveEffectToNewChain (*panel, chain, slot);
}

// Unlike the add and move operations, this one gets the handle of the effect's panel and not the
// effect, so no step through HandleOfEffect is needed.
void PSHost::ModuleFxContainer_DeleteEffect (Handle panel, ModuleEffectsContainer* section)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        if (auto effect = Find<PSEffectModule> (panel))
            fx->DeleteEffect (*effect);
}

void PSHost::ModuleFxContainer_MoveEffect (ModuleEffectBase* effect, int shift, ModuleEffectsContainer* section)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        if (auto panel = Find<PSEffectModule> (HandleOfEffect (effect)))
            fx->MoveEffect (panel.get(), shift, false);
}

void PSHost::ModuleFxContainer_OnLoadEffectPresetRequested (ModuleEffectsContainer* section, Handle control)
{
    // The control is optional: if the handle leads to no control, the section gets a null pointer
    // and still receives the request. What Find returns lives until the end of the full statement,
    // so the raw pointer holds during the call.
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        fx->OnLoadEffectPresetRequested (Find<PSComponent> (control).get());
}

// The handle is ignored, and the section is told of no control.
void PSHost::ModuleFxContainer_OnSaveEffectPresetRequested (ModuleEffectsContainer* section, Handle)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        fx->OnSaveEffectPresetRequested (nullptr);
}

void PSHost::ModuleFxContainer_UpdateScrollPosition (int steps, ModuleEffectsContainer* section)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        fx->UpdateScrollPosition (steps);
}

bool PSHost::ModuleFxContainer_CanScrollLeft (ModuleEffectsContainer* section)
{
    const auto fx = Find<PSFxContainer> (HandleOfSection (section));
    // A section without a panel counts as one that cannot scroll.
    return fx && fx->CanScrollLeft();
}

bool PSHost::ModuleFxContainer_CanScrollRight (ModuleEffectsContainer* section)
{
    const auto fx = Find<PSFxContainer> (HandleOfSection (section));
    return fx && fx->CanScrollRight();
}

void PSHost::ModuleFxContainer_SetMinimized (ModuleEffectsContainer* section, bool minimized)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        fx->SetMinimized (minimized);
}

void PSHost::ModuleFxContainer_SetEffectChainName (ModuleEffectsContainer* section, int chain, const char* name)
{
    // GetChain may give null, so the chain is tested before it is changed; the other chain
    // settings below follow the same pattern.
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        if (auto* found = fx->GetChain (chain))
            found->chainName = FromLatin1 (name, mostModuleNameBytes);
}

// Moves the chain's content sideways only. The current y is read back and set again: content at
// (40, 6) that is given x = 10 ends at (10, 6).
void PSHost::ModuleFxContainer_SetEffectChainXPosition (ModuleEffectsContainer* section, int chain, int x)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        if (auto* found = fx->GetChain (chain))
            found->chainComp->SetPosition (x, found->chainComp->getY());
}

void PSHost::ModuleFxContainer_SetEffectChainHasFixedSlotCount (ModuleEffectsContainer* section, int chain, bool fixed)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        if (auto* found = fx->GetChain (chain))
            found->hasFixedSlotCount = fixed;
}

// Records the number and nothing else: the chain's list of slot ids and its slot frames are not
// resized here.
void PSHost::ModuleFxContainer_SetEffectChainNumSlots (ModuleEffectsContainer* section, int chain, int count)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        if (auto* found = fx->GetChain (chain))
            found->numSlots = count;
}

// The limit is stored without comparing it to numSlots, so the two can be set in either order.
void PSHost::ModuleFxContainer_SetEffectChainMaxSlots (ModuleEffectsContainer* section, int chain, int count)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        if (auto* found = fx->GetChain (chain))
            found->maxSlots = count;
}

void PSHost::ModuleFxContainer_SetNumEffectChains (ModuleEffectsContainer* section, int count)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        fx->SetNumEffectChains (count);
}

void PSHost::ModuleFxContainer_SetEffectChainTheme (ModuleEffectsContainer* section, int chain, const char* theme)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        if (auto* found = fx->GetChain (chain))
            found->chainTheme = FromLatin1 (theme, mostModuleNameBytes);
}

// The slot's frame has to exist as a PSComponentContainer before this call, or the request is
// dropped.
void PSHost::ModuleFxContainer_AddSlotComponent (ModuleEffectsContainer* section, Handle slot, int chain)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        if (auto frame = Find<PSComponentContainer> (slot))
            fx->AddSlotComponent (*frame, chain);
}

// Just the chain's number is used. The other arguments are left unnamed because the section is
// told that something in the chain changed, not what.
void PSHost::ModuleFxContainer_NotifyOfEffectModuleControlChange (ModuleEffectsContainer* section, int chain,
                                                                  ModuleEffectBase*, ModuleComponent*, int, double,
                                                                  std::int64_t, int, int, void*)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        fx->NotifyOfEffectModuleControlChange (chain);
}

void PSHost::ModuleEffectsContainer_SetPresetTextLabelComponentIDs (ModuleEffectsContainer* section,
                                                                    const Handle* labels, int count)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        fx->SetPresetTextLabelComponentIDs (labels, count);
}

void PSHost::ModuleFxContainer_LockEffects (ModuleEffectsContainer* section, bool locked)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        fx->effectsLocked = locked;
}

void PSHost::ModuleFxContainer_CopyEffectSettings (ModuleEffectsContainer* section, const std::uint8_t* sourceID,
                                                   const std::uint8_t* destinationID)
{
    // Both ids are read as 16 raw bytes further down, so a missing one ends the call before that.
    if (sourceID == nullptr || destinationID == nullptr)
        return;

    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        fx->CopyEffectSettings (IDFrom (sourceID), IDFrom (destinationID));
}

void PSHost::ModuleFxContainer_SwapEffectChains (ModuleEffectsContainer* section, int a, int b)
{
    if (auto fx = Find<PSFxContainer> (HandleOfSection (section)))
        fx->SwapEffectChains (a, b, false);
}
