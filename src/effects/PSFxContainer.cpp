/*
 * Finds the section's parts, lays out its chains and hands host parameters to their controls.
 * Lookups go by name, index or instance id and give null, false or -1 when nothing matches. A
 * chain's slotUuids is the order that layout and the module's copy follow, and
 * UpdateAllEffectSlotsToUuids applies a new one in full. Edited marks, parameter loans and
 * automation to remove are queued and carried out in handleAsyncUpdate, which leaves loans and
 * removals waiting while a preset tree loads.
 */
#include "effects/PSFxContainer.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "app/PluginProcessor.h"
#include "controls/display/PSImage.h"
#include "controls/framework/AutoParameter.h"
#include "controls/framework/ResourceUse.h"
#include "controls/framework/StateImage.h"
#include "effects/PSEffectModule.h"
#include "effects/PSEffectModuleChain.h"
#include "gui/GuiManager.h"
#include "gui/SafeMsgDialog.h"
#include "presets/PresetManager.h"
#include "support/Text.h"
#include "support/Threads.h"

namespace
{
// The alpha of ff matters: the constructor declares the section opaque, so paint has to cover
// every pixel with a solid colour.
constexpr juce::uint32 backgroundColour = 0xff1e1e1e;

juce::String ObjectNameOf (const PSComponent& control)
{
    const auto object = control.GetObject();
    return object ? FromLatin1 (object->name, sizeof (object->name)) : juce::String();
}
}

/** A picture of an effect type, which holds its resource. */
struct PSFxContainer::CachedImage
{
    // Declared before image so that it is destroyed after it: the picture goes first, then the
    // hold on the resource it was loaded from.
    ResourceUse use;
    StateImage image {};
};

PSFxContainer::PSFxContainer (PSCore* instance, ModuleEffectsContainer& object)
    : PSComponentContainer (instance), saveChainDialog (std::make_unique<SafeMsgDialog> (this, this)),
      overwriteChainDialog (std::make_unique<SafeMsgDialog> (this, this)), moduleEffectsContainer (object)
{
    setOpaque (true);
}

PSFxContainer::~PSFxContainer()
{
    chains.clear();
    imageCache.clear();
}

//======================================================================================================================
ModuleEffectsContainer* PSFxContainer::GetModuleSection() const
{
    return GetObject() ? &moduleEffectsContainer : nullptr;
}

PSComponentContainer* PSFxContainer::FindChildContainer (const juce::String& name) const
{
    for (auto* child : GetChildren())
        if (ObjectNameOf (*child).equalsIgnoreCase (name))
            return dynamic_cast<PSComponentContainer*> (child);

    return nullptr;
}

PSEffectModuleChain* PSFxContainer::GetChain (int index) const
{
    // Takes -1 too, so GetChain (GetVisibleChain()) gives null when no chain shows.
    return juce::isPositiveAndBelow (index, GetNumChains()) ? chains[(size_t) index].get() : nullptr;
}

int PSFxContainer::GetVisibleChain() const
{
    for (int index = 0; index < GetNumChains(); ++index)
        if (chains[(size_t) index]->viewport->isVisible())
            return index;

    return -1;
}

PSEffectModule* PSFxContainer::FindEffect (const juce::Uuid& instanceID) const
{
    for (const auto& chain : chains)
        for (auto* panel : chain->GetEffects())
            if (panel->GetInstanceID() == instanceID)
                return panel;

    return nullptr;
}

bool PSFxContainer::GetEffectSlotLocation (int& chain, int& slot, const PSEffectModule& panel) const
{
    // On failure chain is -1 and slot is untouched. With slotUuids { A, null, B }, the panel of B
    // gives slot 2. A true result can still come with slot -1, so check slot before indexing with
    // it.
    chain = -1;

    for (int index = 0; index < GetNumChains(); ++index)
    {
        const auto& found = *chains[(size_t) index];

        if (found.Holds (panel))
        {
            chain = index;
            const auto id = panel.GetInstanceID();
            const auto entry = std::ranges::find (found.slotUuids, id);
            slot = entry != found.slotUuids.end() ? (int) (entry - found.slotUuids.begin()) : -1;
            return true;
        }
    }

    return false;
}

bool PSFxContainer::ShouldRecordUndo() const
{
    const auto* gui = GetGui();
    return gui != nullptr && ! gui->undoManager.isPerformingUndoRedo();
}

bool PSFxContainer::IsShuttingDown() const
{
    const auto* gui = GetGui();
    return gui == nullptr || gui->bShuttingDown;
}

bool PSFxContainer::IsLoadingPreset() const
{
    const auto* gui = GetGui();
    return gui != nullptr && gui->presetManager != nullptr && gui->presetManager->bLoadingPreset;
}

//======================================================================================================================
void PSFxContainer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void PSFxContainer::resized()
{
    auto* header = FindChildContainer (headerName);
    auto* area = header != nullptr ? FindChildContainer (effectsAreaName) : nullptr;

    if (area == nullptr)
        return;

    // At the minimized height the header keeps the height it has, and the area takes the same: a
    // header 347 high stays 347 in a section of 63, so the content is cut off rather than
    // squeezed.
    const int height = getHeight() == minimizedHeight ? header->getHeight() : getHeight();
    header->setSize (header->getWidth(), height);
    area->setSize (getWidth() - headerWidth, height);

    for (const auto& chain : chains)
    {
        // KeepWideEnough has to follow setSize, which can make chainComp narrower than its slots.
        // In a section 1100 wide the area gets 800; a chainComp of 900 is below 1100 and drops to
        // 800, and if its slots add up to 900 it is widened again.
        if (chain->chainComp->getWidth() < getWidth())
            chain->chainComp->setSize (area->getWidth(), area->getHeight());

        chain->KeepWideEnough();
        chain->viewport->setSize (area->getWidth(), area->getHeight());
        chain->ConfigureViewport();
    }
}

void PSFxContainer::SetPosition (int x, int y)
{
    // Keeps the lower edge in place: for y = 400 the full section ends at 400 + 347 = 747, and the
    // minimized one starts at 400 + 284 = 684 and ends at 684 + 63 = 747.
    PSComponent::SetPosition (x, isMinimized ? y + minimizedShift : y);
}

bool PSFxContainer::AddChildComponent (PSComponent* control)
{
    // The base class adds the control first, because the header is then looked up among the
    // children. Only controls already inside the header at that moment are reached.
    const bool added = PSComponentContainer::AddChildComponent (control);

    if (control != nullptr && ObjectNameOf (*control).equalsIgnoreCase (headerName))
        InitializeHeaderMidiMappingSettings();

    return added;
}

void PSFxContainer::InitializeHeaderMidiMappingSettings()
{
    if (auto* header = FindChildContainer (headerName))
        for (auto* control : header->GetDescendants())
            control->mappingNeedsVisibility = false;
}

void PSFxContainer::ClearMidiVisibility (PSComponentContainer& container)
{
    for (auto* control : container.GetDescendants())
        control->mappingNeedsVisibility = false;
}

//======================================================================================================================
void PSFxContainer::RepositionEffectModules (int chainIndex)
{
    auto* chain = GetChain (chainIndex);

    if (chain == nullptr)
        return;

    // Frame widths of 200, 150 and 200 give offsets 0, 200 and 350, so the effect of slot 2 moves
    // to x = 350 and keeps its y. A panel whose id is in no slot, or in one beyond the frames,
    // stays where it is.
    const auto frames = chain->GetSlotComponents();
    std::vector<int> offsets;
    int x = 0;

    for (auto* frame : frames)
    {
        offsets.push_back (x);
        x += frame->getWidth();
    }

    for (auto* panel : chain->GetEffects())
    {
        const auto entry = std::ranges::find (chain->slotUuids, panel->GetInstanceID());
        const auto slot = (size_t) (entry - chain->slotUuids.begin());

        if (entry != chain->slotUuids.end() && slot < offsets.size())
            panel->SetPosition (offsets[slot], panel->getY());
    }
}

void PSFxContainer::NotifyModuleEffectsContainerOfUpdatedSlotOrder (int chainIndex)
{
    auto* module = GetModuleSection();
    const auto* chain = GetChain (chainIndex);

    if (module == nullptr || chain == nullptr)
        return;

    // Sixteen raw bytes per slot, in slot order, with sixteen zero bytes for a null id: three
    // slots make 48 bytes, but the count passed on is 3. The buffer lives only until this method
    // returns.
    std::vector<std::uint8_t> ids;

    for (const auto& id : chain->slotUuids)
        ids.insert (ids.end(), id.getRawData(), id.getRawData() + 16);

    module->OnSlotOrderChanged (chainIndex, ids.data(), (int) chain->slotUuids.size());
}

void PSFxContainer::UpdateAllEffectSlotsToUuids (int chainIndex, const std::vector<juce::Uuid>& ids)
{
    auto* chain = GetChain (chainIndex);

    if (chain == nullptr)
        return;

    // The chain's own list may be passed in, already changed in place; then there is nothing to
    // copy. The module is told last, when the panels have been moved.
    if (&chain->slotUuids != &ids)
        chain->slotUuids = ids;

    chain->SortEffectsArray();
    RepositionEffectModules (chainIndex);
    NotifyModuleEffectsContainerOfUpdatedSlotOrder (chainIndex);
}

void PSFxContainer::AddEffectChain()
{
    auto* area = FindChildContainer (effectsAreaName);

    if (area == nullptr)
        return;

    chains.push_back (std::make_unique<PSEffectModuleChain> (*this, *area));
}

//======================================================================================================================
void PSFxContainer::ReassignControllerIDsForChildComponents()
{
    auto* panel = GetPanel();
    auto* header = FindChildContainer (headerName);

    if (panel == nullptr || header == nullptr)
        return;

    // The header's controls take the last numbers: with 40 numbered controls and 5 in the header,
    // they get 35 to 39. The total is read before the loop, which changes the numbers. A control
    // that is hidden or had no number gets -1, and its place stays unused.
    const int total = panel->GetNumControlsWithControllerID();
    const auto controls = header->GetPSComponents();
    const int count = (int) controls.size();

    for (int k = 0; k < count; ++k)
    {
        auto* control = controls[(size_t) k];
        control->parameterNamePrefix.clear();
        const bool keeps = control->GetControllerID() >= 0 && control->GetComponent() != nullptr
                           && control->GetComponent()->isVisible();
        control->ResetControllerID (keeps ? total - count + k : -1, false, true);
    }
}

void PSFxContainer::handleAsyncUpdate()
{
    PSComponentContainer::handleAsyncUpdate();

    // exchange takes all marks at once, so one set meanwhile waits for the next update instead of
    // being lost. marked & (marked - 1) clears the lowest set bit: binary 1010 names chain 1,
    // becomes 1000, names chain 3 and ends at 0.
    for (auto marked = pendingEditedChains.exchange (0); marked != 0; marked &= marked - 1)
        NotifyOfEffectModuleControlChange (std::countr_zero (marked));

    if (isLoadingPresetTree)
        return;

    LendParameters();

    // The list is emptied before the loop, so an entry added during a removal is kept for a later
    // round. Each removal is asked not to notify the host, which is told once at the end.
    for (const auto& panel : std::exchange (pendingAutomationRemoval, {}))
        if (auto* effect = dynamic_cast<PSEffectModule*> (panel.get()))
            RemoveAutomation (*effect, ShouldRecordUndo(), false);

    if (! core->IsStandalone())
        core->processor.NotifyHostOfNewParameters();
}

void PSFxContainer::LendParameters()
{
    const juce::ScopedLock scope (queueLock);

    for (const auto& loan : std::exchange (lendingQueue, {}))
        if (auto* effect = dynamic_cast<PSEffectModule*> (loan.effect.get());
            effect != nullptr && GetPanel() != nullptr)
            LendParameters (*effect, loan.chainIndex);
}

void PSFxContainer::LendParameters (PSEffectModule& effect, int chainIndex)
{
    const auto controls = effect.GetPSComponents();
    const int needed = (int) controls.size();
    const auto& parameters = core->processor.getParameters();

    // The first run of free parameters that is long enough, counted among the automatable ones.
    int start = -1, runStart = 0, runLength = 0, position = 0;

    // With 3 controls and the automatable parameters free, free, bound, free, free, free, the run
    // restarts after the bound one and start becomes 3. A parameter that is not automatable
    // neither breaks a run nor takes up a position.
    for (auto* parameter : parameters)
    {
        if (! parameter->isAutomatable())
            continue;

        // The effect's own controls may hold parameters already, which they can keep.
        const auto* own = dynamic_cast<AutoParameter*> (parameter);
        const auto isFree = [&]
        { return ! own->IsBound() || std::ranges::count (controls, own->GetComponent().get()) > 0; };

        if (own != nullptr && isFree())
        {
            if (runLength++ == 0)
                runStart = position;

            if (runLength >= needed)
            {
                start = runStart;
                break;
            }
        }
        else
        {
            runLength = 0;
        }

        ++position;
    }

    if (parameters.isEmpty())
        start = GetPanel()->GetNumControlsWithControllerID();

    const auto prefix = "FX" + juce::String (chainIndex + 1) + " " + effect.GetDisplayName() + " ";

    for (auto* control : controls)
        control->parameterNamePrefix = prefix;

    if (core->IsStandalone())
        return;

    // Too few free parameters: the effect goes without, rather than taking another control's.
    // All let go first, so that none frees a parameter that another has just taken.
    for (auto* control : controls)
        if (auto* parameter = control->GetAutoParameter())
            parameter->SetComponent (nullptr);

    for (int j = 0; j < needed; ++j)
        controls[(size_t) j]->ResetControllerID (start >= 0 ? start + j : -1, false, false);
}

//======================================================================================================================
void PSFxContainer::UpdateImageCache (PSEffectModule& panel)
{
    const auto key = panel.GetTypeID();

    if (std::ranges::count (imageCacheTypeUuids, key) > 0)
        return;

    // Recorded before anything loads, so a type whose pictures fail to load, or that has none, is
    // not tried again with its next panel.
    imageCacheTypeUuids.push_back (key);

    const auto cache = [this] (const juce::Uuid& id, bool secondSet)
    {
        if (id.isNull())
            return;

        auto cached = std::make_unique<CachedImage>();
        cached->use = ResourceUse (id);

        if (cached->use && cached->image.LoadPanelResourceToState (cached->use.get(), secondSet, id))
            imageCache.push_back (std::move (cached));
    };

    for (auto* control : panel.GetDescendants())
    {
        if (auto* image = dynamic_cast<PSImage*> (control))
        {
            const auto pairs = image->GetRememberedImages();

            for (const auto& pair : pairs)
                cache (pair.image, false);

            for (const auto& pair : pairs)
                cache (pair.hiRes, true);
        }
    }

    imageCachePanels.emplace_back (&panel);
}
