/*
 * Saves the section to a preset tree, restores all of it or a single chain, and keeps the chains'
 * labels in line with their edited flags. Saving writes the effects' values with the labels and
 * flags in one child, and the module's state with the header's values in another. Loading hands
 * the module its state first, so that the effects exist, and then gives the saved values to the
 * panels that match by chain, type and id. In a chain preset those effects also get fresh ids, and
 * their undo records are corrected to suit.
 */
#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "controls/display/PSLabel.h"
#include "effects/PSAddRemoveEffectUndo.h"
#include "effects/PSEffectModule.h"
#include "effects/PSEffectModuleChain.h"
#include "effects/PSFxContainer.h"
#include "effects/PSPresetTitleUndo.h"
#include "gui/GuiManager.h"
#include "support/BoundedValueTree.h"
#include "support/Log.h"
#include "support/Text.h"
#include "support/Threads.h"

namespace
{
constexpr auto childrenType = "fxModuleChildren";
constexpr auto moduleStateType = "fxContainer";
constexpr auto headerStateType = "Fx Container Header";
constexpr auto dirtyKey = "isChainDirty:";
constexpr auto textKey = "chainPresetText:";
constexpr auto chainKey = "effectChainIdx";
constexpr auto idKey = "effectID";
constexpr auto activeChainKey = "activeEffectChain";
constexpr auto sourceChainKey = "sourceEffectChain";
constexpr auto destinationChainKey = "destEffectChain";
constexpr auto editedMark = " *";

/** A chain's label with the mark of an edited chain, or without it; the label of a chain with no preset has none. */
juce::String WithEditedMark (const juce::String& shown, bool isEdited)
{
    // Repeating the call changes nothing: "Warm" becomes "Warm *" when edited and stays so the
    // next time, and goes back to "Warm" once the flag is cleared.
    if (isEdited)
        return shown.endsWith (editedMark) || shown.equalsIgnoreCase (PSFxContainer::defaultPresetLabelText)
                   ? shown
                   : shown + editedMark;

    return shown.endsWith (editedMark) ? shown.substring (0, shown.indexOfIgnoreCase (editedMark)) : shown;
}

/** The dashed form, as the framework writes it. */
juce::String Dashed (const juce::Uuid& id)
{
    return id.toDashedString();
}

juce::Uuid Parsed (const juce::String& text)
{
    // JUCE skips characters that are not hex digits, so the dashes do no harm, and text without
    // such digits becomes the null id, which the loader passes over.
    return juce::Uuid (text);
}

/** The old name with the first ":"-field after the first ":" replaced by the id: prefix:id:rest, or name + id. */
juce::String Renamed (const juce::String& name, const juce::Uuid& id)
{
    const int first = name.indexOfChar (':');

    if (first < 0)
        return name + Dashed (id);

    // Example: in "knob:old:gain" the colons are at 4 and 8, so "knob:" and ":gain" are kept
    // around the new id. "knob:old" has no second colon and ends with the id.
    const int second = name.indexOfChar (first + 1, ':');
    return name.substring (0, first + 1) + Dashed (id) + (second < 0 ? juce::String() : name.substring (second));
}
}

//======================================================================================================================
// Saving

void PSFxContainer::SaveToPresetTree (juce::ValueTree& tree)
{
    auto* module = GetModuleSection();
    int size = 0;
    const auto* state = module != nullptr ? module->GetSectionState (&size) : nullptr;

    if (state == nullptr || size <= 0)
        return;

    SetPresetProperty (tree, 0);
    auto moduleState = ReadValueTree (state, (size_t) size);

    if (! moduleState.isValid())
        return;

    module->OnSectionStateRead();
    juce::ValueTree children (childrenType);
    auto* panel = GetPanel();
    const int numChains = module->GetNumChains();

    for (int chainIndex = 0; chainIndex < numChains; ++chainIndex)
    {
        const auto* chain = GetChain (chainIndex);
        const auto* label = GetPresetLabel (chainIndex);
        // Flags and texts sit on the children tree, which is added below only if it holds an
        // effect. A preset without effects therefore carries none, and loading it resets the
        // labels.
        children.setProperty (dirtyKey + juce::String (chainIndex), chain != nullptr && chain->isChainDirty, nullptr);
        children.setProperty (textKey + juce::String (chainIndex), label != nullptr ? label->getText() : juce::String(),
                              nullptr);

        for (int index = 0, count = module->GetNumEffects (chainIndex); index < count && panel != nullptr; ++index)
        {
            const auto found = panel->GetPSComponent (module->GetEffectHandle (chainIndex, index));
            auto* effect = dynamic_cast<PSEffectModule*> (found.get());

            if (effect == nullptr || ! effect->GetObject())
                continue;

            // The type id serves as the child's type name, by which the loader recognises the
            // effect. Chain and instance id are set after the panel's values, so they win over an
            // equal key.
            juce::ValueTree child (Dashed (effect->GetTypeID()));
            effect->SaveToPresetTree (child);
            child.setProperty (chainKey, chainIndex, nullptr);
            child.setProperty (idKey, Dashed (effect->GetInstanceID()), nullptr);
            children.appendChild (child, nullptr);
        }
    }

    if (children.getNumChildren() > 0)
        tree.appendChild (children, nullptr);

    Log ("PSFxContainer::SaveToPresetTree: about to save header controls");
    juce::ValueTree header (headerStateType);

    if (auto* headerContainer = FindChildContainer (headerName))
        for (auto* control : headerContainer->GetDescendants())
            if (control->ShouldSaveToPresetTree())
                control->SaveToPresetTree (header);

    // The header's values travel inside the module's state, and the loader takes them from there
    // only for a whole preset.
    moduleState.appendChild (header, nullptr);
    Log ("PSFxContainer::SaveToPresetTree: saved header controls");
    tree.appendChild (moduleState, nullptr);
}

//======================================================================================================================
// Loading

void PSFxContainer::LoadFromPresetTree (const juce::ValueTree& tree)
{
    // Their controls took other names when they were cached.
    cachedPanels.clear();

    // Locked effects keep a whole preset out but let a chain preset through.
    if (effectsLocked && ! isLoadingChainPreset)
        return;

    {
        // A plug-in host may restore a preset on its own thread, while the message thread lends parameters.
        const bool locks = ! core->IsStandalone() && ! IsMessageThread();

        if (locks)
            queueLock.enter();

        // Lending requests from before the load are dropped; AddEffect fills the queue again for
        // the effects that now arrive.
        lendingQueue.clear();
        // While this is set, AddEffect asks for no update and DeleteEffect may hold panels back;
        // the one request after the load stands in for them.
        isLoadingPresetTree = true;
        LoadFromPresetTree (tree, -1, -1);
        isLoadingPresetTree = false;

        if (locks)
            queueLock.exit();
    }

    triggerAsyncUpdate();

    for (int chainIndex = 0; chainIndex < GetNumChains(); ++chainIndex)
        UpdatePresetLabelTextDirtyStatus (chainIndex);
}

// Two negative indices load the whole preset. With source 2 and destination 0, only effects saved
// in chain 2 are used, their values go to panels in chain 0, and the header is left alone.
void PSFxContainer::LoadFromPresetTree (const juce::ValueTree& tree, int source, int destination)
{
    auto* module = GetModuleSection();

    if (module == nullptr)
        return;

    // Whatever way this ends, the records that wait for fresh ids are of no more use.
    const juce::ScopeGuard forgetRecords { [this] { chainPresetUndoRecords.clear(); } };

    // A ValueTree is a shared handle, so without the copy the two properties set below would end
    // up in the caller's tree.
    auto moduleState = tree.getChildWithName (moduleStateType).createCopy();

    // A destination without a source uses the chain index stored in the state. If there is none,
    // source stays -1 and no saved chain is filtered out.
    if (source < 0 && destination >= 0)
        source = moduleState.hasProperty (activeChainKey) ? (int) moduleState[activeChainKey] : -1;

    if (! moduleState.isValid())
    {
        module->SetLoadingState (true);
        module->SetSectionState (nullptr, -1);
        module->SetLoadingState (false);
        Log ("PSFxContainer::LoadFromPresetTree: returning, invalid containerTree");
        return;
    }

    moduleState.setProperty (sourceChainKey, source, nullptr);
    moduleState.setProperty (destinationChainKey, destination, nullptr);

    const auto bytes = ValueTreeToBytes (moduleState);
    module->SetLoadingState (true);
    module->SetLoadingIntoOneChain (destination >= 0);
    // The state goes in before any values, because the loop below can only fill panels that exist.
    // The flag for a single chain is up for just this call.
    module->SetSectionState (bytes.getData(), (int) bytes.getSize());
    module->SetLoadingIntoOneChain (false);

    // The module may have freed the section meanwhile.
    const juce::WeakReference<PSComponent> self (this);
    // The returns from here on go through finish, so that the module does not stay in its loading
    // state.
    const auto finish = [&] (const char* line)
    {
        module->SetLoadingState (false);

        if (line != nullptr)
            Log (line);
    };

    if (self == nullptr || FindChildContainer (effectsAreaName) == nullptr)
    {
        finish ("PSFxContainer::LoadFromPresetTree: returning, no fxContainer");
        return;
    }

    if (source < 0 && destination < 0)
        if (const auto header = moduleState.getChildWithName (headerStateType); header.isValid())
            LoadHeaderControlsFromPresetTree (header);

    const auto children = tree.getChildWithName (childrenType);

    if (! children.isValid())
    {
        // A preset without effects: with a destination only that chain is touched.
        for (int chainIndex = 0; chainIndex < GetNumChains(); ++chainIndex)
        {
            if (destination >= 0 && chainIndex != destination)
                continue;

            // Cleared before the label is written, since UpdatePresetLabelText reads the flag to
            // decide on the mark.
            chains[(size_t) chainIndex]->isChainDirty = false;
            UpdatePresetLabelText (chainIndex, {}, false);
        }

        finish ("PSFxContainer::LoadFromPresetTree: returning, vtChildren invalid");
        return;
    }

    auto* panel = GetPanel();

    for (const auto& child : children)
    {
        const auto type = Parsed (child.getType().toString());

        if (type.isNull() || ! child.hasProperty (chainKey))
            continue;

        const int chainIndex = child[chainKey];

        if (source >= 0 && chainIndex != source)
            continue;

        const int target = destination >= 0 ? destination : chainIndex;
        // A child without an id is loaded into every panel of its type in the target chain, as the
        // loop does not stop at a match.
        const auto id = child.hasProperty (idKey) ? Parsed (child[idKey].toString()) : juce::Uuid::null();

        for (int k = 0, count = module->GetNumEffects (target); k < count && panel != nullptr; ++k)
        {
            // The destination is asked first; a negative handle leads to a second lookup in the
            // chain that the child was saved from.
            auto handle = module->GetEffectHandle (destination, k);

            if (handle < 0)
                handle = module->GetEffectHandle (chainIndex, k);

            auto* effect = dynamic_cast<PSEffectModule*> (panel->GetPSComponent (handle).get());

            if (effect == nullptr || effect->GetTypeID().isNull() || effect->GetTypeID() != type
                || (! id.isNull() && effect->GetInstanceID() != id))
                continue;

            // The values must go in before the new id: they are stored under control names that
            // contain the old one, so renaming first would leave them without a match.
            effect->LoadFromPresetTree (child);

            if (isLoadingChainPreset)
            {
                AssignNewUUIDToEffect (*effect);
                UpdateChainPresetUndoRecord (id, *effect);
            }
        }
    }

    if (source < 0 && destination < 0)
    {
        for (int chainIndex = 0; chainIndex < GetNumChains(); ++chainIndex)
        {
            // A missing flag reads as false, so such a chain counts as unedited.
            chains[(size_t) chainIndex]->isChainDirty = children[dirtyKey + juce::String (chainIndex)];

            if (auto* label = GetPresetLabel (chainIndex))
            {
                const auto key = textKey + juce::String (chainIndex);
                label->SetZeText (children.hasProperty (key) ? children[key].toString() : defaultPresetLabelText, true);
            }
        }
    }

    finish (nullptr);
}

void PSFxContainer::UpdateChainPresetUndoRecord (const juce::Uuid& oldID, PSEffectModule& panel)
{
    // The entries are weak, so a record that the history has dropped in the meantime is passed
    // over.
    for (auto entry = chainPresetUndoRecords.begin(); entry != chainPresetUndoRecords.end(); ++entry)
    {
        if (const auto record = entry->lock(); record != nullptr && record->instanceUuid == oldID)
        {
            // The values came in after the record was made, under the old names: redo needs these.
            record->instanceUuid = panel.GetInstanceID();
            // A new tree, so that no values under the old names remain beside the new ones.
            record->effectState = juce::ValueTree ("effectState");
            panel.SaveToPresetTree (record->effectState);
            // Erasing invalidates the iterator, so the method has to return here; a record is
            // corrected once and then forgotten.
            chainPresetUndoRecords.erase (entry);
            return;
        }
    }
}

void PSFxContainer::LoadHeaderControlsFromPresetTree (const juce::ValueTree& header)
{
    if (auto* headerContainer = FindChildContainer (headerName))
        for (auto* control : headerContainer->GetDescendants())
            if (control->ShouldSaveToPresetTree())
                control->LoadFromPresetTree (header);
}

void PSFxContainer::AssignNewUUIDToEffect (PSEffectModule& panel)
{
    int chainIndex = -1, slot = -1;
    auto* module = GetModuleSection();

    if (! GetEffectSlotLocation (chainIndex, slot, panel) || ! panel.GetObject() || module == nullptr)
        return;

    const auto oldID = panel.GetInstanceID();
    // A default-constructed juce::Uuid is random rather than null, so this is already the fresh
    // id.
    const juce::Uuid newID;

    // The module is asked first and may refuse. Slot and control names change only after it has
    // agreed, so that all three carry the same id.
    if (! module->ChangeInstanceID (oldID.getRawData(), newID.getRawData()))
        return;

    if (slot >= 0)
        chains[(size_t) chainIndex]->slotUuids[(size_t) slot] = newID;

    for (auto* control : panel.GetDescendants())
        control->SetName (Renamed (control->GetName(), newID));
}

//======================================================================================================================
// Where an effect is, and the chains' labels

int PSFxContainer::GetLabelSlot (int chain, int numChains)
{
    // Without chains, or with more chains than labels, no label can be assigned and the result is
    // -1.
    if (numChains < 1 || numChains > numPresetLabels)
        return -1;

    // The last chain uses the last label, whatever the number of chains: with three, chains 0 and
    // 1 take labels 0 and 1, and chain 2 takes numPresetLabels - 1. An index out of range gets the
    // last label too, though GetPresetLabel turns those away beforehand.
    return chain == numChains - 1 || chain < 0 || chain >= numChains ? numPresetLabels - 1 : chain;
}

PSLabel* PSFxContainer::GetPresetLabel (int chain) const
{
    if (GetChain (chain) == nullptr)
        return nullptr;

    const int slot = GetLabelSlot (chain, GetNumChains());
    return slot >= 0 ? dynamic_cast<PSLabel*> (presetTextLabels[(size_t) slot].get()) : nullptr;
}

void PSFxContainer::UpdatePresetLabelText (int chainIndex, const juce::String& text, bool recordUndo)
{
    auto* label = GetPresetLabel (chainIndex);

    if (label == nullptr)
        return;

    // Empty text stands for no preset and shows the default label, which takes no edited mark.
    auto shown = text.isEmpty() ? juce::String (defaultPresetLabelText) : text;
    const auto old = label->getText();

    shown = WithEditedMark (shown, chains[(size_t) chainIndex]->isChainDirty);
    label->SetZeText (shown, true);

    // The comparison uses the text with its mark, as it is shown, so setting the same title again
    // leaves no undo record.
    if (auto* gui = GetGui(); recordUndo && old != shown && gui != nullptr)
        gui->undoManager.Record (std::make_unique<PSPresetTitleUndo> (*this, chainIndex, old, shown));
}

void PSFxContainer::UpdatePresetLabelTextDirtyStatus (int chainIndex)
{
    auto* label = GetPresetLabel (chainIndex);

    if (label == nullptr)
        return;

    // A label that shows nothing yet stands for a chain without a preset name.
    auto shown = label->getText().isEmpty() ? juce::String (defaultPresetLabelText) : label->getText();

    // Callers set the chain's flag first; this only brings the text into line with it and records
    // no undo.
    shown = WithEditedMark (shown, chains[(size_t) chainIndex]->isChainDirty);
    label->SetZeText (shown, true);
}
